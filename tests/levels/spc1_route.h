#pragma once
#include "tests/support/autopilot.h"

namespace spc1_routes {

// Level 17's runs: up the boards to the high decks, down the shaft's four slides, through the
// meteo corridor in two dashes while the rollers are up, over the bottom's rollers and pit to
// the goal; and into the first enemy (twice in normal mode, once on the twin's one life).
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace spc1_routes
