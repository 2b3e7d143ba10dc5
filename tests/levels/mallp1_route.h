#pragma once
#include "tests/support/autopilot.h"

namespace mallp1_routes {

// Level 3's first part: over the two stages, up the stair to the mezzanine and its coin,
// down into the hall past the runners and over the third stage to the goal; and (one life
// in the twin) into the first enemy.
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace mallp1_routes
