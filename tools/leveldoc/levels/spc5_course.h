// Level 21's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Spc5Look {
  std::string coin = "coinsilver";
  SheetRole coinMark = SheetRole::coinMark;
};

void spc5Course(Map& map, const Spc5Look& look);

}  // namespace leveldoc::levels
