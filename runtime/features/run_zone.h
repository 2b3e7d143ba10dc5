#pragma once
#include <string>
#include <vector>

#include "runtime/level_feature.h"

namespace game {

struct ContactRule;

// The run zone: an on marker sets the zone's flag and an off marker clears it, on any phase
// and either element, so stepping off an on marker keeps the zone: only an off marker ends
// it. While the flag holds, the player's pose is the run, in the air too, from the on
// marker's contact on (LevelScene::pose reads the gate, LevelScene::runZone): no idle, jump or
// fall, and a direction's release poses nothing; the hurt and defeat poses show as anywhere,
// and the hurt's first step gives the run back. The build writes no names: the roster names
// the markers.
struct RunZoneSpec {
  std::vector<std::string> onNames = {"runner"};
  std::vector<std::string> offNames = {"notrunner"};
  bool blocksJump = true;      // the jump button starts no jump inside the zone
  // Run from its first frame on every on-marker contact ("hrun"); none: the zone's pose.
  std::string entryAnimation;
  std::string flag = "craterun";
};

FeatureSpec runZoneFeature(RunZoneSpec spec, std::string name = "runZone");
// The on markers, then the off markers.
ContactRule runZoneRule(std::string name = "runZone");

}  // namespace game
