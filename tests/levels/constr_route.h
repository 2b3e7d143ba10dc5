#pragma once
#include "tests/support/autopilot.h"

namespace constr_routes {

// Level 8's runs: the first yard, up the scaffold to the windy decks, down the chute into the
// second yard and on to the goal (in the twin taking the key on the way to its gate), and
// into the first enemy (twice in normal mode, once on the twin's one life).
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace constr_routes
