#pragma once
// Level 15's routes for the autopilot, and what the tests of its course need to know of it.
#include "tests/support/autopilot.h"

namespace sky2_routes {

// Patrol spans of the document's enemies (their centre's walk), by enemy number.
extern const autopilot::Patrol kPatrols[14];

// Over floors 1 and 2, up two lifts past enemies 1 to 8, down the crumbling run (floors 3 to
// 11, no jump) and over floors 12 and 13 past enemies 9 to 13 to the goal; the twin plays the
// same way on its one life. The fail runs cross floors 1 and 2 and walk into enemy 1 until
// the lives are gone.
autopilot::Route clearRun();
autopilot::Route failRun(int lives);

}  // namespace sky2_routes
