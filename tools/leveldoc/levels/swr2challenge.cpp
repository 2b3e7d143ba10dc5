// Level 11, challenge mode: the normal course with gold coins on one life, and a white gate
// before the first slide that the key behind the pit opens.
#include "tools/leveldoc/levels/swr2_course.h"

namespace leveldoc::levels {

void swr2challenge(Map& map) { swr2Course(map, Swr2Look{"coingold", SheetRole::goldMark, true}); }

}  // namespace leveldoc::levels
