#pragma once
#include "tests/support/autopilot.h"

namespace dt1_routes {

// Level 6's runs: along the street, up the stair to the roofs, over both bridges (in the
// twin down through each as it gives way and up out of its canal), down the ramps and on to
// the goal; and into the first enemy (twice in normal mode, once on the twin's one life).
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace dt1_routes
