#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 11, the second sewer level: a path trigger that sets two movers going, two wind
// zones sharing one loop, the high water with four angled triggers, slides to the right and
// to the left and markers that only lock the buttons, three spinners, three hearts and
// fourteen enemies, the first four with balls and companions. Normal mode on "swr2", and
// its challenge twin on "swr2challenge" with a white key and its gate.
std::shared_ptr<const game::LevelConfig> swr2Config();
std::shared_ptr<const game::LevelConfig> swr2ChalConfig();

}  // namespace levels
