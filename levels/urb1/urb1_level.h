#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 1, the street level after the opening story: normal mode, and its challenge twin
// on the same document.
std::shared_ptr<const game::LevelConfig> urb1Config();
std::shared_ptr<const game::LevelConfig> urb1ChalConfig();

}  // namespace levels
