#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 7's challenge twin: the normal level with one life, gold coins under their own keys,
// no map key written and the key gate on the way to the goal.
std::shared_ptr<const game::LevelConfig> dt2challConfig();

}  // namespace levels
