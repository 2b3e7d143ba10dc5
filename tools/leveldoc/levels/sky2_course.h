// Level 15's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Sky2Look {
  std::string coin = "coinsilver";           // the coins' animation
  SheetRole coinMark = SheetRole::coinMark;  // the image of the clear screen's marks 21 to 23
};

void sky2Course(Map& map, const Sky2Look& look);

// Where the route's floors lie: the clouds' left and right ends and tops, in route order.
struct Sky2Cloud {
  double left, right, top;
};
// The start cloud reaches past the view's left edge on the widest screens, where the left wall
// stands out of sight.
inline constexpr Sky2Cloud kSky2Start{-6400, -5620, 235};
inline constexpr Sky2Cloud kSky2Enemy1Cloud{-4540, -3140, 115};
inline constexpr Sky2Cloud kSky2Enemy2Cloud{-3020, -1620, -890};
inline constexpr Sky2Cloud kSky2Enemy3Cloud{-1500, -300, -1530};
inline constexpr Sky2Cloud kSky2Enemy4Cloud{60, 1260, -1720};
inline constexpr Sky2Cloud kSky2Landing{3420, 4100, -1442};
inline constexpr Sky2Cloud kSky2LastCloud{5180, 7200, -1402};
// Crumbling floor K (1 to 13): 240 wide in two halves, its left end and top.
Sky2Cloud sky2Floor(int k);
// The lifts' centres across: from the first enemy's cloud up to the second's, and on to the third's.
inline constexpr double kSky2Lift1X = -3080, kSky2Lift2X = -1560;

}  // namespace leveldoc::levels
