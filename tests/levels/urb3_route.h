#pragma once
#include "tests/support/autopilot.h"

namespace urb3_routes {

// Level 4's runs: the street over two bridges, up the balconies to the roofs and over three
// more bridges to the goal, every coin of both sets on the way; and (one life in the twin)
// into the first enemy.
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace urb3_routes
