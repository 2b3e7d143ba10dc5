// Level 3's second part: the course its normal document and its challenge document share.
#pragma once
#include <string>
#include <vector>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Mallp2Look {
  std::string coin = "coinsilver";           // the coins' animation
  SheetRole coinMark = SheetRole::coinMark;  // the image of the clear screen's marks 21 to 23
  std::vector<Point> coins;                  // COLLECT 2 on, in order, after the heart
  bool secondZoomIn = true;                  // SPAWN 10, a second marker that brings the music back
};

void mallp2Course(Map& map, const Mallp2Look& look);

// The ledges over the two cars and the one over the last floor, where the coins lie.
inline constexpr Point kMallp2CarLedgeCoin1{3780, -740};
inline constexpr Point kMallp2CarLedgeCoin2{12180, -720};
inline constexpr Point kMallp2LastLedgeCoin{15660, -255};

}  // namespace leveldoc::levels
