#pragma once
// The autopilot's routes of every level, by scene: "clear" reaches the goal, "fail" loses
// every life. The recorder plays them into tests/scenarios/<scene>-<run>.json.
#include <string>

#include "tests/support/autopilot.h"

namespace level_routes {

// Null when the level has no such route.
const autopilot::Route* routeFor(const std::string& scene, const std::string& run);

}  // namespace level_routes
