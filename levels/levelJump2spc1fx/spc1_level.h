#pragma once
#include <memory>
#include <vector>

#include "runtime/level_config.h"

namespace levels {

// Level 17, the first space level: `levelJump2spc1fx` on "spc1" and its challenge twin
// `levelJump2spc1fxChal` on "spc1Challenge".
std::shared_ptr<const game::LevelConfig> spc1Config();
std::shared_ptr<const game::LevelConfig> spc1ChalConfig();

// Both variants' contact rules over their own collectibles; the twin tests its key after the
// zoom markers and has no roller switch.
std::vector<game::ContactRule> spc1Rules(const game::LevelConfig& c, bool challenge);

}  // namespace levels
