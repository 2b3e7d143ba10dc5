#pragma once
#include "runtime/level_feature.h"

namespace levels {

// Level 1's street life: two parked cars that honk and blink their lamps for 12 s when
// touched, and the crowd in front of the scene that the "lvhahmot" marker sends away.
// Contact rules: featureRule("street", "car") and featureRule("street", "crowd").
game::FeatureSpec urb1Street();

}  // namespace levels
