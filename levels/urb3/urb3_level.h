#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 4, the street that climbs to the roofs, with collapsing bridges, see-through
// balconies, star flashes with two lights and two spinners: normal mode, and its challenge
// twin on the same document.
std::shared_ptr<const game::LevelConfig> urb3Config();
std::shared_ptr<const game::LevelConfig> urb3ChalConfig();

}  // namespace levels
