// Level 10, challenge mode: the normal course with gold coins on one life, and a second white
// gate (NORMAL 1) behind the first, which the same key opens.
#include "tools/leveldoc/levels/swr1_course.h"

namespace leveldoc::levels {

void swr1challenge(Map& map) { swr1Course(map, Swr1Look{"coingold", SheetRole::goldMark, true, "Parallax2swr1chal"}); }

}  // namespace leveldoc::levels
