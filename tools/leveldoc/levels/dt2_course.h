// Level 7's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Dt2Look {
  std::string coin = "coinsilver";  // the coins' animation
  SheetRole coinMark = SheetRole::coinMark;  // the image of the clear screen's marks 21 to 23
};

// What a variant builds on: the top storey's floors and the floor tops.
struct Dt2Course {
  Object* top1 = nullptr;      // the top storey left of the last pit
  Object* topLedge = nullptr;  // the ledge over the last pit
  Object* top2 = nullptr;      // the top storey right of it, with the goal
  double street = 250, roofs = -1652, terrace = -2558, top = -3562;
};

Dt2Course dt2Course(Map& map, const Dt2Look& look);

}  // namespace leveldoc::levels
