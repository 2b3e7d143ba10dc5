#pragma once
#include "tests/support/autopilot.h"

namespace urb4_routes {

// Level 5's runs: the street, the first roof and its slide, the pigeons' street, the second
// roofs and their slide, then the roof tops through the wind and the clouds to the goal; and
// (one life in the twin) into the first enemy.
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace urb4_routes
