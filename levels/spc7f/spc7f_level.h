#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// The final level: the boss fight, normal and challenge.
std::shared_ptr<const game::LevelConfig> spc7fConfig();
std::shared_ptr<const game::LevelConfig> spc7f2Config();

}  // namespace levels
