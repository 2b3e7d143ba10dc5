#pragma once
// Level 22's runs for the autopilot.
#include "tests/support/autopilot.h"

namespace spc6_routes {

// Across the six low bridges without a stop, up the staircase, across the seven high ones,
// a jump on the end deck for the gold coin, down the slide to the goal. The fail run goes
// back up onto the shelf behind the start, into enemy 2.
autopilot::Route clearRun();
autopilot::Route failRun();

}  // namespace spc6_routes
