#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 3, second part: the collapsing course over the mall's atrium, fire and smoke zones,
// wind, a zoom-out that switches between two music streams, a running enemy and rollers.
// Entered from the first part's goal; its first normal clear reveals map location 4.
std::shared_ptr<const game::LevelConfig> mallp2Config();
std::shared_ptr<const game::LevelConfig> mallp2ChalConfig();

}  // namespace levels
