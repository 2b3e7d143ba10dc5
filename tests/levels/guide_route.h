#pragma once
// The routes of the guide's level (tests/levels/guide_level.h) for the autopilot.
#include "tests/support/autopilot.h"

namespace guide_routes {

autopilot::Route clearRun();  // over the enemy's head and the pit to the goal, with the coins
autopilot::Route failRun();   // into the enemy, then on into the pit

}  // namespace guide_routes
