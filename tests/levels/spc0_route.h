#pragma once
// Level 16's routes for the autopilot, and what the tests of its course need to know of it.
#include "tests/support/autopilot.h"

namespace spc0_routes {

// Patrol spans of the document's enemies (their centre's walk), by enemy number.
extern const autopilot::Patrol kPatrols[7];

// Over the runs of sinking floors from island to island, stomping the six enemies, down the
// slide and over the slow floors one jump at a time to the goal; the twin rides its rising
// floor up to the goal's ledge. The fail runs cross to the first island and walk into enemy
// 1 until the lives are gone.
autopilot::Route clearRun();
autopilot::Route challengeClearRun();
autopilot::Route failRun(int lives);

}  // namespace spc0_routes
