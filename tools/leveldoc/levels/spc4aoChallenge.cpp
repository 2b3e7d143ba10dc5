// Level 20, challenge mode: the normal course with gold coins on one life.
#include "tools/leveldoc/levels/spc4ao_course.h"

namespace leveldoc::levels {

void spc4aoChallenge(Map& map) { spc4aoCourse(map, Spc4aoLook{"coingold", SheetRole::goldMark}); }

}  // namespace leveldoc::levels
