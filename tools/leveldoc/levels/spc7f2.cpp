// The final level, challenge mode: the normal arena with the ball riding higher, in the way
// of a jump from the two steps of platforms at the right wall.
#include "tools/leveldoc/levels/spc7f_arena.h"

namespace leveldoc::levels {

void spc7f2(Map& map) { spc7fArena(map, Spc7fLook{-31, true}); }

}  // namespace leveldoc::levels
