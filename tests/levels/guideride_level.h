#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// The guide's ride, at the map's spot after the game's own (map/later_spots.h).
std::shared_ptr<const game::LevelConfig> guiderideConfig();

}  // namespace levels
