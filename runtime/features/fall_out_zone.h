#pragma once
#include <string>

#include "runtime/level_config.h"

namespace game {

// The fall-out zone: a contact with a marker of this name ends the run at once (any
// phase, either element): the player falls on out of sight and the failed screen follows.
ContactRule fallOutRule(const std::string& marker = "out");

}  // namespace game
