#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 7, normal mode: the runtime's reference level, as data.
std::shared_ptr<const game::LevelConfig> dt2Config();

}  // namespace levels
