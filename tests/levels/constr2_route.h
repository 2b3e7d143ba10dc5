#pragma once
#include "tests/support/autopilot.h"

namespace constr2_routes {

// Level 9's runs: the yard, up the five scaffolds from slab to slab, the white key, over the
// bridge it brings and on to the goal (in the twin taking the red key on slab 3 on the way
// to its gates), and into the first enemy (twice in normal mode, once on the twin's one life).
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace constr2_routes
