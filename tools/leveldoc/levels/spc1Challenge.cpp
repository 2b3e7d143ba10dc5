// Level 17, challenge mode: the normal course with gold coins on one life, and a key over the
// high deck that opens nothing.
#include "tools/leveldoc/levels/spc1_course.h"

namespace leveldoc::levels {

void spc1Challenge(Map& map) { spc1Course(map, Spc1Look{"coingold", SheetRole::goldMark, true}); }

}  // namespace leveldoc::levels
