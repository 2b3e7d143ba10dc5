#pragma once
// The final level's arena, which its normal and its challenge document share.
#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Spc7fLook {
  double ballShowY = 111;  // where the fight shows the ball: across the player's jump
  bool raisedPlatforms = false;
};

void spc7fArena(Map& map, const Spc7fLook& look);

}  // namespace leveldoc::levels
