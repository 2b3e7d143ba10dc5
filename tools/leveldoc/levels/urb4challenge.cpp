// Level 5, challenge mode: the normal course with gold coins, played on one life (the level
// keeps both hearts out of play).
#include "tools/leveldoc/levels/urb4_course.h"

namespace leveldoc::levels {

void urb4Challenge(Map& map) { urb4Course(map, Urb4Look{"coingold", SheetRole::goldMark}); }

}  // namespace leveldoc::levels
