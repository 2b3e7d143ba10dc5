#pragma once
#include "tests/support/autopilot.h"

namespace urb1_routes {

// Level 1's runs: the whole street to the goal, and (one life in the twin) into enemies.
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace urb1_routes
