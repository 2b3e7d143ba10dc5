// Level 16's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Spc0Look {
  std::string coin = "coinsilver";           // the coins' animation
  SheetRole coinMark = SheetRole::coinMark;  // the image of the clear screen's marks
  bool challenge = false;                    // the rising floor up to a raised goal
};

void spc0conCourse(Map& map, const Spc0Look& look);

// Where the route runs: the rock islands' ends and tops, in route order.
struct Spc0Span {
  double left, right, top;
};
inline constexpr Spc0Span kSpc0Start{60, 1500, 300};
inline constexpr Spc0Span kSpc0Islands[6] = {{3440, 3940, 260}, {5900, 6400, 240}, {8360, 8860, 240},
                                             {9160, 9700, 440}, {10740, 11240, 400}, {14780, 15480, 400}};
// The ramp from the third island down to the fourth, whose top is the slide's marker.
inline constexpr double kSpc0RampLeft = 8860, kSpc0RampRight = 9160;
// Floor K (1 to 46): its left and right ends and top.
Spc0Span spc0Floor(int k);
// The twin's rising floor at the last island's end, and the raised ledge with the goal.
inline constexpr Spc0Span kSpc0Rising{15480, 15640, 400};
inline constexpr Spc0Span kSpc0GoalLedge{15700, 16100, 40};

}  // namespace leveldoc::levels
