#pragma once
#include "tests/support/autopilot.h"

namespace mallp2_routes {

// Level 3's second part: five collapsing runs over the atrium with the landings between,
// rollers jumped as they come, the slide down to the atrium floor and the last run to the
// goal; and (one life in the twin) off the first run's falling floor.
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace mallp2_routes
