#pragma once
#include "tests/support/autopilot.h"

namespace spc4_routes {

// Level 20's runs: along the pad in the wind, over the first pit on the slow platforms,
// enemy 1 stomped twice, up the ladder and the deck, over the switch and the pit whose bridge
// it sinks, over the roller, up the stair of quick platforms to the high decks, down the
// shaft's slide to the goal; and into the first enemy (twice in normal mode, once on the
// twin's one life).
autopilot::Route clearRun();
autopilot::Route failRun();
autopilot::Route challengeClearRun();
autopilot::Route challengeFailRun();

}  // namespace spc4_routes
