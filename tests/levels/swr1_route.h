#pragma once
#include "tests/support/autopilot.h"

namespace swr1_routes {

// Level 10's runs: past the white key and its gate, over the plinths and through the green
// gate, up the scaffold to the windy walkway, down the ramp into the high water and on to the
// goal; and into the first enemy (twice in normal mode, once on the twin's one life).
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace swr1_routes
