#pragma once
#include <string>

#include "runtime/level_config.h"

namespace game {

// A heart pickup ("cheart") or an extra heart ("cheart2" .. "cheart5"): taken while the
// second life icon is hidden and the player is still in the run; gives back the second life.
ContactRule heartRule(const CollectSpec& heart);

}  // namespace game
