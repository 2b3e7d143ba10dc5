#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 22, the one-life bonus level `spc6spc` on "spc6": the same scene from the map in
// either mode. Its gold coin writes the keys that open the final level's challenge mode and
// choose its fuller ending.
std::shared_ptr<const game::LevelConfig> spc6spcConfig();

}  // namespace levels
