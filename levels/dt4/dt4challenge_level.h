#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 13's challenge twin: the normal level on one life with gold coins under their own
// keys, tested after the wind markers; no heart can be taken, no map key written, and a
// defeat pauses the document and the loops at once.
std::shared_ptr<const game::LevelConfig> dt4challengeConfig();

}  // namespace levels
