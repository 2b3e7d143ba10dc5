#pragma once
#include "tests/support/autopilot.h"

namespace spc3_routes {

// Level 19's runs: along the pad for the first key, through its gate and up three towers of
// boards to the top deck's key and gate, down the shaft's two slides, through the final gate,
// over the pit, through the switched wall to the goal; and into the first enemy (twice in
// normal mode, once on the twin's one life).
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace spc3_routes
