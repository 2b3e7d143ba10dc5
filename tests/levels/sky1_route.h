#pragma once
#include "tests/support/autopilot.h"

namespace sky1_routes {

// Level 14's runs: up the rafts, over the sofas, up the stair, across the bridge, up the
// zigzag and over the blocks to the goal, every coin on the way; and (one life in the twin)
// into the first enemy.
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace sky1_routes
