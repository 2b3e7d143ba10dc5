/*
 * Collapses floors in timed stages after the player's foot touches them. The three spec builders
 * only produce data: names, flags and stages with delays counted from the touch. The feature owns
 * that data; its build writes the names that later contacts are compared with and resets the
 * flags, so it has to run before the first contact. A matching contact goes through trigger, which
 * raises the pending flags and starts or schedules the stages, and run then applies one stage and
 * settles the sound and pending flags.
 */
#include "runtime/features/crumbling_floor.h"

#include "engine/engine.h"
#include "runtime/contact_rules.h"
#include "runtime/level_scene.h"

namespace game {

namespace {

// The builders use this one form for both the trigger name and the name written on the sprites, so
// the two match: floor 3 is "car3".
std::string carName(int k) { return "car" + std::to_string(k); }

class CrumblingFloors : public LevelFeature {
 public:
  explicit CrumblingFloors(CrumblingFloorSpec spec) : spec_(std::move(spec)) {}

  void build(LevelScene& level) override {
    std::vector<SpriteName> names;
    for (const auto& f : spec_.floors) {
      for (const auto& ref : f.named) names.push_back({ref, f.name});
      if (!f.soundFlag.empty()) level.state().flags[f.soundFlag] = true;
      if (!f.pendingFlag.empty()) level.state().flags[f.pendingFlag] = false;
    }
    writeNames(level, names, true);
    if (!spec_.sharedFlag.empty()) level.state().flags[spec_.sharedFlag] = false;
  }

  void contact(LevelScene& level, const engine::physics::ContactEvent& ev, std::string_view) override {
    if (ev.selfElement != 2) return;
    const std::string other = ev.otherFields().str("myName");
    // The loop does not stop at a match, so floors that share a name all collapse on one touch.
    for (const auto& f : spec_.floors)
      if (other == f.name) trigger(level, f);
  }

  // Stages with delay 0 are listed too, although they run within the contact itself.
  std::vector<SpriteChange> laterChanges() const override {
    std::vector<SpriteChange> out;
    for (const auto& f : spec_.floors)
      for (const auto& stage : f.stages) out.insert(out.end(), stage.step.changes.begin(), stage.step.changes.end());
    return out;
  }

 private:
  void trigger(LevelScene& level, const CrumblingFloor& f) {
    auto& flags = level.state().flags;
    // The pending flags go up before the stages start. Set after the loop, they would undo the
    // clearing done by an ending stage with no delay and stay true.
    if (!spec_.sharedFlag.empty()) flags[spec_.sharedFlag] = true;
    if (!f.pendingFlag.empty()) flags[f.pendingFlag] = true;
    for (const auto& stage : f.stages) {
      if (stage.step.delayMs <= 0) {
        run(level, f, stage);
        continue;
      }
      // The timer keeps references to the floor and the stage inside spec_, not copies. The floors
      // and stages vectors must therefore not be changed while a stage is waiting.
      level.after(stage.step.delayMs, [this, &level, &f, &stage] { run(level, f, stage); });
    }
  }

  void run(LevelScene& level, const CrumblingFloor& f, const FloorStage& stage) {
    // Tested when the stage runs, not at the touch, so a sprite that goes between two stages stops
    // only the later ones.
    if (f.tested.position && !spriteAt(level, f.tested)) return;
    auto& flags = level.state().flags;
    // The step runs unchanged if it has no sound, if the floor does not limit its sound, or if the
    // sound flag is still unspent. Only a step that has a sound spends the flag, so silent stages
    // before it leave it armed.
    if (stage.step.sound.empty() || f.soundFlag.empty() || flags[f.soundFlag]) {
      if (!stage.step.sound.empty() && !f.soundFlag.empty()) flags[f.soundFlag] = false;
      runCollapseStep(level, stage.step);
    } else {
      // The sound is cleared on a copy: the changes still happen, and the stored stage is left as
      // it was.
      CollapseStep silent = stage.step;
      silent.sound.clear();
      runCollapseStep(level, silent);
    }
    if (!stage.endsPending) return;
    if (!spec_.sharedFlag.empty()) flags[spec_.sharedFlag] = false;
    if (!f.pendingFlag.empty()) flags[f.pendingFlag] = false;
  }

  CrumblingFloorSpec spec_;
};

}  // namespace

CrumblingFloorSpec sixPieceFloors(const SixPieceFloors& o) {
  constexpr SpriteTag C = SpriteTag::CAR, S = SpriteTag::SWRBG;
  CrumblingFloorSpec spec;
  if (o.sharedPending) spec.sharedFlag = "platform";
  for (int k = 1; k <= o.floors; ++k) {
    // Positions count from 1, and these are the last ones of the floor's groups. Floor 2 has car 6
    // and part 12: bodies CAR 4 and 5, support CAR 6, falling pieces SWRBG 7 and 8.
    const auto car = static_cast<std::size_t>(3 * k), part = static_cast<std::size_t>(6 * k);
    const auto pieces = SpriteChange::makeSolid(S, part - 5).through(part - 4);
    const auto support = SpriteChange::makeSolid(C, car);
    CrumblingFloor f;
    f.name = carName(k);
    f.named = {{C, car - 2}, {C, car - 1}};
    if (!o.sharedPending) f.pendingFlag = "cartime" + std::to_string(k);
    FloorStage atOnce{{0, {}, "", 0}};
    if (k == 1 && o.firstFloorSolidPieces) atOnce.step.changes = {pieces};
    if (k >= 5) atOnce.step.changes = {support, pieces};
    // The channel wraps round: with first channel 22 and 8 channels, floor 8 uses 29 and floor 9
    // uses 22 again. The channel count is a divisor, so it must not be 0.
    FloorStage crumble{{250, {SpriteChange::continueAnimation(S, part - 1).through(part)}, o.sound,
                        o.firstChannel + (k - 1) % o.channels}};
    FloorStage fall{{850,
                     {SpriteChange::makeDynamic(C, car - 2).through(car - 1), SpriteChange::makeDynamic(S, part - 5).through(part - 4),
                      SpriteChange::hide(S, part - 3).through(part)},
                     "",
                     0}};
    FloorStage letGo{{950, {SpriteChange::makeSensor(C, car)}, "", 0}};
    FloorStage through{{1150, {SpriteChange::makeSensor(C, car - 2).through(car - 1)}, "", 0}, true};
    (k >= 6 ? letGo : through).step.changes.push_back(SpriteChange::makeSensor(S, part - 5).through(part - 4));
    // The list copies the stages, so the pieces' sensor change has to be added to its stage before
    // this line.
    f.stages = {atOnce, crumble, fall, letGo, through};
    spec.floors.push_back(std::move(f));
  }
  return spec;
}

// A delay of 0 makes the body fall within the contact event, and an empty list gives no floors.
CrumblingFloorSpec singleFloors(const std::vector<double>& delaysMs, SpriteTag tag) {
  CrumblingFloorSpec spec;
  for (std::size_t k = 1; k <= delaysMs.size(); ++k) {
    CrumblingFloor f;
    f.name = carName(static_cast<int>(k));
    f.named = {{tag, k}};
    f.stages = {{{delaysMs[k - 1], {SpriteChange::makeDynamic(tag, k)}, "", 0}}};
    spec.floors.push_back(std::move(f));
  }
  return spec;
}

// The support outlasts the start of the fall by 100 ms. For floor 2, CAR 6 turns solid at once,
// CAR 4 and 5 dynamic at 850 ms, CAR 6 a sensor at 950 ms, and CAR 4 and 5 sensors at 1150 ms.
CrumblingFloorSpec supportedPairs(int floors, SpriteTag tag) {
  CrumblingFloorSpec spec;
  for (int k = 1; k <= floors; ++k) {
    const auto car = static_cast<std::size_t>(3 * k);
    CrumblingFloor f;
    f.name = carName(k);
    f.named = {{tag, car - 2}, {tag, car - 1}};
    f.stages = {{{0, {SpriteChange::makeSolid(tag, car)}, "", 0}},
                {{850, {SpriteChange::makeDynamic(tag, car - 2).through(car - 1)}, "", 0}},
                {{950, {SpriteChange::makeSensor(tag, car)}, "", 0}},
                {{1150, {SpriteChange::makeSensor(tag, car - 2).through(car - 1)}, "", 0}}};
    spec.floors.push_back(std::move(f));
  }
  return spec;
}

FeatureSpec crumblingFloorFeature(CrumblingFloorSpec spec, std::string name) {
  return feature<CrumblingFloors>(std::move(name), std::move(spec));
}

ContactRule crumblingFloorRule(std::string name) { return featureRule(std::move(name)); }

}  // namespace game
