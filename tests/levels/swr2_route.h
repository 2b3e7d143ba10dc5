#pragma once
#include "tests/support/autopilot.h"

namespace swr2_routes {

// Level 11's runs: over the pit past the trigger and enemy 1, down the right ramp in the
// first wind, along the channel, down the shaft, back left through the second wind, down
// the left ramp and the two drops to the goal (the twin takes the white key past enemy 1
// and passes its gate); and hurt by enemy 5 into the pit's fall-out zone (the twin's one
// life into enemy 5).
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace swr2_routes
