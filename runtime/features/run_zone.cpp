/*
 * Turns contacts with two lists of marker names into one flag in the level's state. The build
 * clears the flag and hands its name to the level, so later writes here need no further call to
 * reach the level's gate.
 */
#include "runtime/features/run_zone.h"

#include <algorithm>

#include "runtime/contact_rules.h"
#include "runtime/level_scene.h"

namespace game {

namespace {

bool listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

class RunZone : public LevelFeature {
 public:
  explicit RunZone(RunZoneSpec spec) : spec_(std::move(spec)) {}

  void build(LevelScene& level) override {
    level.state().flags[spec_.flag] = false;
    level.runZone = {spec_.flag, spec_.blocksJump};
  }

  void contact(LevelScene& level, const engine::physics::ContactEvent& ev, std::string_view) override {
    const std::string other = ev.otherFields().str("myName");
    if (listed(spec_.onNames, other)) {
      // Set before the pose call, because the pose choice reads this flag.
      level.state().flags[spec_.flag] = true;
      level.pose({LevelScene::PoseCause::Kind::runZone, 0, spec_.entryAnimation});
    }
    // A separate test, not an else: a name in both lists sets the flag, poses, and ends with the
    // flag false.
    if (listed(spec_.offNames, other)) level.state().flags[spec_.flag] = false;
  }

 private:
  RunZoneSpec spec_;
};

}  // namespace

FeatureSpec runZoneFeature(RunZoneSpec spec, std::string name) { return feature<RunZone>(std::move(name), std::move(spec)); }

ContactRule runZoneRule(std::string name) { return featureRule(std::move(name)); }

}  // namespace game
