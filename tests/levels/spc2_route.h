#pragma once
#include "tests/support/autopilot.h"

namespace spc2_routes {

// Level 18's runs: along each deck past its enemy, through the key's doors and up the ladder
// of boards to the next deck, from the summit down the ramp to the last key, door and the
// goal (normal mode: then the clear screen's quit into the story the first clear armed); and
// into the first enemy (twice in normal mode, once on the twin's one life).
autopilot::Route clearRun();
autopilot::Route clearIntoTheStoryRun();
autopilot::Route failRun(int lives);

}  // namespace spc2_routes
