#pragma once
#include "tests/support/autopilot.h"

namespace spc5_routes {

// Level 21's runs: over the first two-piece floor, up the boards to the high decks, down the
// right slide and the left one, over the other two floors to the goal; and into the first
// enemy (twice in normal mode, once on the twin's one life).
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace spc5_routes
