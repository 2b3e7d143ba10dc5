#pragma once
#include "tests/support/autopilot.h"

namespace urb2_routes {

// Level 2's runs: the burning street, the slide, the stairs and the roofs to the goal, and
// (one life in the twin) into the first enemy.
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace urb2_routes
