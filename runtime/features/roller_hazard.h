#pragma once
#include <cstddef>
#include <string>

#include "runtime/level_config.h"
#include "runtime/level_feature.h"

namespace game {

// The roller hazard: sprites on their own paths that hurt like an enemy's body and are
// never stomped, never made inactive and never removed. The player's body on a roller's
// first shape, in any phase: at two lives the hurt sequence (no enemycoll, no sensor, the
// roller unchanged), at one life the player defeat sequence; during the 2250 ms after a hurt
// nothing happens, and the next contact event after them hurts again. No roller stops for a
// defeat; the fail check of the same event starts the fail flow.
struct RollerHazardSpec {
  // The build names sprites first..last of the tag (last 0: to the end of the list) and makes
  // each body a bullet.
  SpriteTag tag = SpriteTag::ABALL;
  std::size_t first = 1, last = 0;
  std::string name = "roller";
  // The hurt's sound, channel and animations (the alternative set has its own).
  PlayerHit hit{"charcollision.wav", 15, "hcoll", "hdefeat"};
};

FeatureSpec rollerHazardFeature(RollerHazardSpec spec, std::string name = "rollerHazard");
// Acts only while the player sprite exists; stands after the enemies' hazards.
ContactRule rollerHazardRule(std::string name = "rollerHazard");

}  // namespace game
