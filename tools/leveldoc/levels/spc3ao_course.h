// Level 19's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Spc3aoLook {
  std::string coin = "coinsilver";
  SheetRole coinMark = SheetRole::coinMark;
};

void spc3aoCourse(Map& map, const Spc3aoLook& look);

}  // namespace leveldoc::levels
