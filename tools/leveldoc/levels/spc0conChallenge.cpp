// Level 16, challenge mode: the normal course with gold coins, played on one life, and at
// its end a floor that rises to the goal on a ledge above the last island.
#include "tools/leveldoc/levels/spc0con_course.h"

namespace leveldoc::levels {

void spc0conChallenge(Map& map) { spc0conCourse(map, Spc0Look{"coingold", SheetRole::goldMark, true}); }

}  // namespace leveldoc::levels
