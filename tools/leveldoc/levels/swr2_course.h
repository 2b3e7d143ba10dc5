// Level 11's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Swr2Look {
  std::string coin = "coinsilver";
  SheetRole coinMark = SheetRole::coinMark;
  bool twin = false;  // BG3: the white gate first and the key last
};

void swr2Course(Map& map, const Swr2Look& look);

}  // namespace leveldoc::levels
