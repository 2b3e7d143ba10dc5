// Level 14's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

void sky1Course(Map& map, const std::string& coin);

}  // namespace leveldoc::levels
