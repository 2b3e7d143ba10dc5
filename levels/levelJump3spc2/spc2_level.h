#pragma once
#include <memory>
#include <vector>

#include "runtime/level_config.h"

namespace levels {

// Level 18, a closed space course of five coloured keys and the nine doors they open:
// `levelJump3spc2` on "spc2b" and its challenge twin `levelJump3spc2Chal` on "spc2bChallenge".
std::shared_ptr<const game::LevelConfig> spc2Config();
std::shared_ptr<const game::LevelConfig> spc2ChalConfig();

// Both variants' contact rules over their own collectibles.
std::vector<game::ContactRule> spc2Rules(const game::LevelConfig& c);

}  // namespace levels
