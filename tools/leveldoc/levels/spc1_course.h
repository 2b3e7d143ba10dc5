// Level 17's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Spc1Look {
  std::string coin = "coinsilver";
  SheetRole coinMark = SheetRole::coinMark;
  bool twin = false;  // the key on the high deck, no BGG2 decor
};

void spc1Course(Map& map, const Spc1Look& look);

}  // namespace leveldoc::levels
