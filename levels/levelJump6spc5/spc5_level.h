#pragma once
#include <memory>
#include <vector>

#include "runtime/level_config.h"

namespace levels {

// Level 21, the last space level before the final one: `levelJump6spc5` on "spc5" and its
// challenge twin `levelJump6spc5Chal` on "spc5Challenge".
std::shared_ptr<const game::LevelConfig> spc5Config();
std::shared_ptr<const game::LevelConfig> spc5ChalConfig();

// Both variants' contact rules over their own collectibles.
std::vector<game::ContactRule> spc5Rules(const game::LevelConfig& c);

}  // namespace levels
