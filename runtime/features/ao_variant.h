#pragma once
#include "runtime/level_config.h"

namespace game {

// The second animation set and attack timing that the space levels played as the ao
// character share: their own player and enemy animations, a later ball window, a player
// body with more grip and no scaling, no backdrop and a camera that lets go sooner below.
// The music stays in each level's sound table, and a level that makes an enemy idle names
// that animation itself.
void useAoVariant(LevelConfig& c);

}  // namespace game
