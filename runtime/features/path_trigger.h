#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runtime/feature_sprites.h"
#include "runtime/level_feature.h"
#include "runtime/sprite_change.h"
#include "runtime/sprite_tag.h"

namespace game {

struct ContactRule;

// The path trigger: a marker the player crosses that, the first time it is touched while
// its state value reads armed, sets a fixed set of sprites going (paths, animations, path
// times, facing), may play a sound once and schedules timed follow-ups. Its state value in
// LevelState::values records that it has fired, so it fires once per entry.
//
// The pause menu holds the set while it moves and its resume lets it go on; what the failed
// and clear screens hold of it are the level's decor rows.

// One step of a trigger: a sprite change, a sound from the level's table on its channel, a
// channel paused (a sound cut short when what it belongs to goes), or a LevelState flag or
// value set.
struct TriggerAction {
  enum class Kind { sprite, sound, pauseChannel, flag, value };
  Kind kind = Kind::sprite;
  SpriteChange change;
  std::string name;  // the sound's file, the flag's or the value's name
  double value = 0;  // the flag (0 or 1) or the value

  TriggerAction(SpriteChange c) : change(std::move(c)) {}  // NOLINT: lists read as changes
  static TriggerAction sound(std::string file) { return {Kind::sound, std::move(file), 0}; }
  static TriggerAction pauseChannel(int channel) { return {Kind::pauseChannel, "", static_cast<double>(channel)}; }
  static TriggerAction setFlag(std::string flag, bool on) { return {Kind::flag, std::move(flag), on ? 1.0 : 0.0}; }
  static TriggerAction setValue(std::string name, double v) { return {Kind::value, std::move(name), v}; }

 private:
  TriggerAction(Kind k, std::string n, double v) : kind(k), name(std::move(n)), value(v) {}
};

// Actions run once, a delay after the contact that fired the trigger.
struct TriggerFollowUp {
  double delayMs = 0;
  std::vector<TriggerAction> actions;
  // Optional: the timer's named handle.
  std::string handle;
  // The pause treatment pauses the handle and resume resumes it, so the delay counts play
  // time only; otherwise the follow-up runs on through menus and result screens.
  bool heldByPause = false;
};

struct PathTriggerSpec {
  // The marker: the sprite the build names, and the myName the rule compares; alsoName
  // writes the name field as well.
  SpriteName marker;
  bool alsoName = false;
  // The state value: armed from the build, fired by the contact; `next`, when set, follows
  // at once after the at-once actions.
  std::string state;
  double armed = 1, fired = 2;
  std::optional<double> next;
  // Optional: a sprite that must still be there for the trigger to fire and for each
  // follow-up to act.
  std::optional<SpriteRef> guard;
  // The follow-ups also need the guard active: an enemy being defeated is left to its end.
  bool followUpsNeedActiveGuard = false;
  // At the build (prepared paths, held animations), at the contact, and later.
  std::vector<TriggerAction> build, atOnce;
  std::vector<TriggerFollowUp> followUps;
};

FeatureSpec pathTriggerFeature(PathTriggerSpec spec, std::string name = "pathTrigger");
// Tests the marker on every contact event of the player, either phase and either element.
ContactRule pathTriggerRule(std::string name = "pathTrigger");

// Runs the actions in order.
void runActions(LevelScene& level, const std::vector<TriggerAction>& actions);

}  // namespace game
