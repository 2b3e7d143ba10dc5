// Level 15, challenge mode: the normal course with gold coins, played on one life; the heart
// stays where it is, out of play.
#include "tools/leveldoc/levels/sky2_course.h"

namespace leveldoc::levels {

void sky2Challenge(Map& map) { sky2Course(map, Sky2Look{"coingold", SheetRole::goldMark}); }

}  // namespace leveldoc::levels
