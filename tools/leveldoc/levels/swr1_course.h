// Level 10's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Swr1Look {
  std::string coin = "coinsilver";
  SheetRole coinMark = SheetRole::coinMark;
  bool twin = false;  // the white key's second gate (NORMAL 1) and the two screen overlays
  std::string parallax = "Parallax2swr1a";
};

void swr1Course(Map& map, const Swr1Look& look);

}  // namespace leveldoc::levels
