#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 10, the first sewer level: white and green key gates, a wind zone, the high water,
// a rightward locked slide, two spinners and fifteen enemies, the first with its bat.
// Normal mode on "swr1", and its challenge twin on "swr1challenge".
std::shared_ptr<const game::LevelConfig> swr1Config();
std::shared_ptr<const game::LevelConfig> swr1ChalConfig();

}  // namespace levels
