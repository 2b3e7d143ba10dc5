#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 15, the second sky level: thirteen crumbling floors, a zoom camera, a run zone, an
// inside/outside overlay and a pulsing decor sprite.
std::shared_ptr<const game::LevelConfig> sky2Config();
// Its challenge twin: one life, gold coins, slower zooms, the camera's higher line always.
std::shared_ptr<const game::LevelConfig> sky2ChalConfig();

}  // namespace levels
