#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 8, the building site with a wind zone, a locked slide to the left and star flashes:
// normal mode on "constr1", and its challenge twin on "constr1challenge" with a key gate.
std::shared_ptr<const game::LevelConfig> constrConfig();
std::shared_ptr<const game::LevelConfig> constr1ChallengeConfig();

}  // namespace levels
