// Level 14's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

// `coin` is the coins' animation, `coinMark` the role whose image the clear panel's marks take.
void sky1Course(Map& map, const std::string& coin, SheetRole coinMark);

}  // namespace leveldoc::levels
