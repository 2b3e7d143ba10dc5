#pragma once
#include "tests/support/autopilot.h"

namespace dt3_routes {

// Level 12's runs: along the street, up the two fire escapes to the high deck in the cloud,
// down the chute onto the last roof and left to the goal (the twin the same on its one
// life), and into the first enemy (twice in normal mode, once in the twin).
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace dt3_routes
