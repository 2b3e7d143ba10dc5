/*
 * Crossing the marker moves one state value from armed to fired, runs a first list of actions
 * inside the contact event and puts the other lists on timers. That value, kept in the level's
 * state, is the gate: writing the armed number back lets the trigger fire again. The build has to
 * precede the first contact, because it names the marker, resolves the guard sprite and arms the
 * state.
 */
#include "runtime/features/path_trigger.h"

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "runtime/contact_rules.h"
#include "runtime/level_scene.h"

namespace game {

void runActions(LevelScene& level, const std::vector<TriggerAction>& actions) {
  auto& st = level.state();
  for (const auto& a : actions) {
    switch (a.kind) {
      case TriggerAction::Kind::sprite: applyChange(level, a.change); break;
      case TriggerAction::Kind::sound: level.playSound(a.name); break;
      // The channel number travels in the double `value`, so it is cast back here.
      case TriggerAction::Kind::pauseChannel: level.engine().audio().pause(static_cast<int>(a.value)); break;
      case TriggerAction::Kind::flag: st.flags[a.name] = a.value != 0; break;
      case TriggerAction::Kind::value: st.values[a.name] = a.value; break;
    }
  }
}

namespace {

class PathTrigger : public LevelFeature {
 public:
  explicit PathTrigger(PathTriggerSpec spec) : spec_(std::move(spec)) {}

  void build(LevelScene& level) override {
    writeNames(level, {spec_.marker}, spec_.alsoName);
    if (spec_.guard) guard_ = spriteAt(level, *spec_.guard);
    runActions(level, spec_.build);
    level.state().values[spec_.state] = spec_.armed;
  }

  void contact(LevelScene& level, const engine::physics::ContactEvent& ev, std::string_view) override {
    auto& st = level.state();
    // A guard that is gone returns before the state is written, so the trigger stays armed.
    if (st.value(spec_.state) != spec_.armed || ev.otherFields().str("myName") != spec_.marker.name || !guardHolds()) return;
    // Written before the actions run, so an action that sets the same state value overrides it,
    // and `next` overrides both. With fired 2 and next 3, the at-once actions start with the state
    // at 2 and the contact ends with it at 3.
    st.values[spec_.state] = spec_.fired;
    runActions(level, spec_.atOnce);
    if (spec_.next) st.values[spec_.state] = *spec_.next;
    for (const auto& f : spec_.followUps) {
      // `f` is captured by reference into spec_, so the feature and its follow-up list must
      // outlive the timers. The guard is tested again when the delay ends, so losing it meanwhile
      // drops the actions.
      auto run = [this, &level, &f] {
        if (guardHolds() && guardActive()) runActions(level, f.actions);
      };
      if (f.handle.empty())
        level.after(f.delayMs, run);
      else
        level.afterUnder(f.handle, f.delayMs, run);
    }
  }

  void pause(LevelScene& level, PauseKind) override {
    // Holding works through the handle's name: a follow-up with heldByPause but an empty handle is
    // not held.
    for (const auto& f : spec_.followUps)
      if (f.heldByPause && !f.handle.empty()) level.handleNamed(f.handle).pause();
  }

  void resume(LevelScene& level) override {
    for (const auto& f : spec_.followUps)
      if (f.heldByPause && !f.handle.empty()) level.handleNamed(f.handle).resume();
  }

  // Covers the at-once and follow-up lists; sprite changes of the build list are not reported.
  std::vector<SpriteChange> laterChanges() const override {
    std::vector<SpriteChange> out;
    auto add = [&out](const std::vector<TriggerAction>& actions) {
      for (const auto& a : actions)
        if (a.kind == TriggerAction::Kind::sprite) out.push_back(a.change);
    };
    add(spec_.atOnce);
    for (const auto& f : spec_.followUps) add(f.actions);
    return out;
  }

 private:
  bool guardHolds() const { return !spec_.guard || static_cast<bool>(guard_); }
  // When followUpsNeedActiveGuard is set, the spec needs a guard too: with no sprite to lock this
  // is false and no follow-up acts.
  bool guardActive() const {
    auto g = guard_.lock();
    return !spec_.followUpsNeedActiveGuard || (g && g->fields().flag("active"));
  }

  PathTriggerSpec spec_;
  engine::Handle<engine::DocumentSprite> guard_;
};

}  // namespace

FeatureSpec pathTriggerFeature(PathTriggerSpec spec, std::string name) {
  return feature<PathTrigger>(std::move(name), std::move(spec));
}

ContactRule pathTriggerRule(std::string name) { return featureRule(std::move(name)); }

}  // namespace game
