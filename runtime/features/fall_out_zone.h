#pragma once
#include <string>
#include <vector>

#include "runtime/level_config.h"

namespace game {

// The fall-out zone: a contact with a marker of this name ends the run at once (any
// phase, either element): the player falls on out of sight and the failed screen follows.
ContactRule fallOutRule(const std::string& marker = "out");
// The markers the fall-out rules among `rules` end a run on.
std::vector<std::string> fallOutMarkers(const std::vector<ContactRule>& rules);

}  // namespace game
