// Level 9's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Constr2Look {
  std::string coin = "coinsilver";  // the coins' animation
  SheetRole coinMark = SheetRole::coinMark;  // the image of the clear screen's marks 21 to 23
};

// What the twin builds on: the slabs it puts its key and its gates on.
struct Constr2Course {
  double slabLeft[7] = {};  // slabs 1 to 6 (0 unused)
  double slabTop[7] = {};
  double goalX = 0;
};

Constr2Course constr2Course(Map& map, const Constr2Look& look);

}  // namespace leveldoc::levels
