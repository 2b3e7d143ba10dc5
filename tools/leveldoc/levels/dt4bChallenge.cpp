// Level 13, challenge mode: the normal course with gold coins where the silver ones lie,
// played on one life (the hearts stay in the document, out of play).
#include "tools/leveldoc/levels/dt4_course.h"

namespace leveldoc::levels {

void dt4bChallenge(Map& map) { dt4Course(map, Dt4Look{"coingold", SheetRole::goldMark}); }

}  // namespace leveldoc::levels
