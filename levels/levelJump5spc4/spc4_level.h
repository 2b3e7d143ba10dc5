#pragma once
#include <memory>
#include <vector>

#include "runtime/level_config.h"

namespace levels {

// Level 20, the second level played as the ao character: `levelJump5spc4` on "spc4ao" and its
// challenge twin `levelJump5spc4Challenge` on "spc4aoChallenge".
std::shared_ptr<const game::LevelConfig> spc4Config();
std::shared_ptr<const game::LevelConfig> spc4ChallengeConfig();

}  // namespace levels
