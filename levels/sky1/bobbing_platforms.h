#pragma once
// Level 14's bobbing platforms: groups of kinematic platforms whose loops give every
// platform its vertical velocity on every frame, turning at a counter's limits.
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/level_feature.h"
#include "runtime/sprite_tag.h"

namespace levels {

struct BobGroup {
  game::SpriteTag tag = game::SpriteTag::CAR;
  std::string loop;     // the frame listener's name ("mainloop2sky1a")
  std::string counter;  // its counter's name in LevelState::values
  int upper = 0, lower = 0;
  std::vector<double> speeds;  // units per second, by list position from 1
};

// The three groups of both variants; the loops carry the variant's names.
std::vector<BobGroup> sky1BobGroups(const std::string& carLoop, const std::string& bg3Loop, const std::string& fg2Loop);

// One loop's step: up while rising below the upper limit, else down, turning up again in
// the frame that would pass the lower limit. Returns the sign of the velocity (-1 up).
int bobStep(int& count, bool& rising, int upper, int lower);

// The loops run from the build, the fade included; every pause screen and the teardown
// take them off, resume puts them back, and the stop step takes them off for good.
game::FeatureSpec bobbingPlatformsFeature(std::vector<BobGroup> groups, std::string name = "bobbing");

}  // namespace levels
