#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 6, the first downtown level: a street, a stair up to the roofs, two bridges, two
// ramps down to the goal. Normal mode, closing the chapter into its story; and the challenge
// twin on the same document, with wind over the second roof and bridges that give way.
std::shared_ptr<const game::LevelConfig> dt1Config();
std::shared_ptr<const game::LevelConfig> dt1challengeConfig();

}  // namespace levels
