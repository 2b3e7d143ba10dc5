#pragma once
#include <cstddef>
#include <string>

#include "runtime/level_feature.h"
#include "runtime/sprite_tag.h"

namespace game {

struct ContactRule;

// See-through balconies: decor drawn in front of the player, named "parveke1".."parvekeN"
// by their place in their tag list. A contact event of the player's body (element 1) with
// balcony K, at its start and at its end, gives it alpha 0.5; any contact event of the foot
// sensor, with anything, gives every balcony alpha 1. Nothing else changes them.
struct BalconySpec {
  SpriteTag tag = SpriteTag::DEFAULTOVER;
  std::size_t count = 0;
};

// The build names balconies 1..count; list balconyRule where the level tests them.
FeatureSpec balconyFeature(BalconySpec spec, std::string name = "balcony");
ContactRule balconyRule(std::string name = "balcony");

}  // namespace game
