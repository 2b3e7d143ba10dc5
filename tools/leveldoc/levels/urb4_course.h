// Level 5's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Urb4Look {
  std::string coin = "coinsilver";  // the coins' animation
  SheetRole coinMark = SheetRole::coinMark;  // the image of the clear screen's marks 21 to 23
};

void urb4Course(Map& map, const Urb4Look& look);

}  // namespace leveldoc::levels
