// Level 19, challenge mode: the normal course with gold coins on one life.
#include "tools/leveldoc/levels/spc3ao_course.h"

namespace leveldoc::levels {

void spc3aoChallenge(Map& map) { spc3aoCourse(map, Spc3aoLook{"coingold", SheetRole::goldMark}); }

}  // namespace leveldoc::levels
