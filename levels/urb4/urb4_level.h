#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 5, from the street over the roofs into the clouds: pigeons that take off at a
// marker, zone, cloud and wind overlays, a rightward locked slide, blinking lamps. Normal
// mode on "urb4", and its challenge twin on "urb4Challenge".
std::shared_ptr<const game::LevelConfig> urb4Config();
std::shared_ptr<const game::LevelConfig> urb4ChallConfig();

}  // namespace levels
