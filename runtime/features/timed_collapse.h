#pragma once
#include <string>
#include <vector>

#include "runtime/feature_sprites.h"
#include "runtime/level_feature.h"
#include "runtime/sprite_change.h"

namespace engine::physics {
class ContactEvent;
}

namespace game {

struct ContactRule;

// The timed collapse: a marker that, touched, schedules steps of sprite changes (bodies
// made dynamic, sensors, pictures shown or hidden, animations) and sounds. The pause menu
// holds the steps like every step of the level; they run on behind the failed and clear
// screens (the physics pause keeps the bodies still meanwhile) and end with the teardown.
// A step on a sprite that is gone is skipped.
struct CollapseStep {
  double delayMs = 0;  // from the contact; 0 acts within the contact event
  std::vector<SpriteChange> changes;
  std::string sound;  // from the level's sound table, played once on `channel`
  int channel = 0;
};

struct CollapseTrigger {
  std::string name;       // the touched sprite's myName
  bool footOnly = true;   // the player's foot sensor only; false: either element
  bool onBegan = true, onEnded = true;
  // Armed (true) by the build and spent by the first contact that fires; empty: every
  // contact fires again, each with a schedule of its own.
  std::string oneShotFlag;
  std::vector<CollapseStep> steps;
};

struct TimedCollapseSpec {
  std::vector<SpriteName> names;  // written by the build on myName and name
  std::vector<CollapseTrigger> triggers;
};

// Collapsing platforms: `triples` triples of consecutive sprites of `tag`, the third of
// triple K named "movepK" (ground names the level lists, tripleGroundNames); the roster
// gives every piece its one-way role. Every foot event
// on a third piece schedules piece 1 dynamic and solid at +500 ms, piece 2 at +600, piece 3
// at +850 (solid too unless it is triple 1's and `firstThirdKeepsSensor`), and all three
// sensors at +1150.
TimedCollapseSpec collapsingTriples(int triples, bool firstThirdKeepsSensor = true, SpriteTag tag = SpriteTag::MOVEP);
std::vector<std::string> tripleGroundNames(int triples);

// The trigger's test of one contact event (its name, element and phase; not the one-shot
// flag) and one step's changes and sound, for features built over the collapse.
bool collapseTouches(const CollapseTrigger& trigger, const engine::physics::ContactEvent& ev);
void runCollapseStep(LevelScene& level, const CollapseStep& step);

FeatureSpec timedCollapseFeature(TimedCollapseSpec spec, std::string name = "timedCollapse");
// Every trigger of the instance, in its order.
ContactRule timedCollapseRule(std::string name = "timedCollapse");

}  // namespace game
