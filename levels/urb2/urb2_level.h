#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 2, the street with fire and wind zones, a locked slide and collapsing platforms:
// normal mode, and its challenge twin on the same document.
std::shared_ptr<const game::LevelConfig> urb2Config();
std::shared_ptr<const game::LevelConfig> urb2ChalConfig();

}  // namespace levels
