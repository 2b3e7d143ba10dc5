#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 19, the first level played as the ao character: `levelJump4spc3ao1` on "spc3ao" and
// its challenge twin `levelJump4spc3ao1Chal` on "spc3aoChallenge".
std::shared_ptr<const game::LevelConfig> spc3Config();
std::shared_ptr<const game::LevelConfig> spc3ChalConfig();

}  // namespace levels
