#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 12, the downtown climb into the clouds: normal mode and its challenge twin on the one
// document "dt3", with zone markers, a cloud zone and a plain slide.
std::shared_ptr<const game::LevelConfig> dt3Config();
std::shared_ptr<const game::LevelConfig> dt3challengeConfig();

}  // namespace levels
