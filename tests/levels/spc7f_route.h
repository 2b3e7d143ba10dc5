#pragma once
// The final level's routes for the autopilot.
#include "tests/support/autopilot.h"

namespace spc7f_routes {

// The boss's walk (its centre), for the stomp's aim.
inline constexpr autopilot::Patrol kBossWalk{420, 1080};

// Through the trigger, then stomp after stomp from alternate sides, each once the boss walks
// again, until the last one wins. The fail run walks into the boss until the lives are gone.
autopilot::Route clearRun(int stomps);
autopilot::Route failRun(int lives);

}  // namespace spc7f_routes
