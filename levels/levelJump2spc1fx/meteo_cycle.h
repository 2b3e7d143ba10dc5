#pragma once
// Level 17's meteo cycle: the corridor's beacons and its rollers switched together for as
// long as the scene lives, and the rollers' switch of body type after a hurt.
#include "runtime/contact_rules.h"
#include "runtime/level_feature.h"

namespace levels {

// DEFAULTOVER 1 to 4 and 11 to 14 are the beacons, 5 to 8 the rollers that drop into the
// corridor while the beacons are lit and rise while they are dark, 9 and 10 fixed rollers.
// The cycle starts 650 ms after the build; its tick (224 ms, `timer5b2`) schedules, once per
// DEFAULTOVER member, the action of the phase it finds, 1800 ms later (`meteotime2`); no pause
// screen holds it, and its phase is the value `meteo2` (1 dark, 0 lit).
game::FeatureSpec meteoCycleFeature();

// The player's body on a roller's body at two lives and not invulnerable: 450 ms later every
// roller, 5 to 10, swaps static and kinematic. Stands before the roller hazard, which hurts.
game::ContactRule rollerSwitchRule();

}  // namespace levels
