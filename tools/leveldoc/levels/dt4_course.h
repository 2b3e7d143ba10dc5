// Level 13's course, shared by both modes; each mode passes its coin look.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Dt4Look {
  std::string coin = "coinsilver";
  SheetRole coinMark = SheetRole::coinMark;
};

void dt4Course(Map& map, const Dt4Look& look);

}  // namespace leveldoc::levels
