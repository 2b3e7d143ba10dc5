/*
 * Overwrites part of a level's config with one shared set of values and leaves the rest as it was.
 */
#include "runtime/features/ao_variant.h"

namespace game {

// Assigns unconditionally, so a level's own values must be set after this call.
void useAoVariant(LevelConfig& c) {
  c.playerAnimations = {"hahmoaoidle", "hahmoaorun",  "hahmoaojump",  "hahmoaofall",
                        "hahmoaoslide", "hahmoaocoll", "hahmoaodefeat"};
  c.enemyAnimations = {"eaoattack", "eaorun", "eaodefeat"};
  c.attack = {1550, 4500, 5100};
  c.playerFriction = 1;
  c.playerScale = 1;
  c.backdrop = {};
  c.camera.follow.bottom = 3000;
}

}  // namespace game
