// Level 18, challenge mode: the normal course with gold coins, played on one life.
#include "tools/leveldoc/levels/spc2b_course.h"

namespace leveldoc::levels {

void spc2bChallenge(Map& map) { spc2bCourse(map, Spc2Look{"coingold", SheetRole::goldMark}); }

}  // namespace leveldoc::levels
