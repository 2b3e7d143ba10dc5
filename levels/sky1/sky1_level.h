#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 14, the first sky level: "sky1" and its challenge twin "sky1Chal".
std::shared_ptr<const game::LevelConfig> sky1Config();
std::shared_ptr<const game::LevelConfig> sky1ChalConfig();

}  // namespace levels
