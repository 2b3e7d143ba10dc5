// Level 20's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Spc4aoLook {
  std::string coin = "coinsilver";
  SheetRole coinMark = SheetRole::coinMark;
};

void spc4aoCourse(Map& map, const Spc4aoLook& look);

}  // namespace leveldoc::levels
