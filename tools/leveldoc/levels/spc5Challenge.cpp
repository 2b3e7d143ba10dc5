// Level 21, challenge mode: the normal course with gold coins on one life.
#include "tools/leveldoc/levels/spc5_course.h"

namespace leveldoc::levels {

void spc5Challenge(Map& map) { spc5Course(map, Spc5Look{"coingold", SheetRole::goldMark}); }

}  // namespace leveldoc::levels
