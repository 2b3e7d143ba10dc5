// Level 14, challenge mode: the normal course with gold coins and gold marks.
#include "tools/leveldoc/levels/sky1_course.h"

namespace leveldoc::levels {

void sky1Challenge(Map& map) { sky1Course(map, "coingold", SheetRole::goldMark); }

}  // namespace leveldoc::levels
