#pragma once
#include "tests/support/autopilot.h"

namespace dt4_routes {

// Level 13's runs: along the street, the hall, the roof and the windy gallery, down the
// slide to the lower town, up the fire escape (zoomed out) to the high roof garden and over
// the last gap to the far roof's goal (the twin the same on its one life); and off the
// street's end into the pit.
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace dt4_routes
