#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/sprite_change.h"

namespace engine::physics {
class ContactEvent;
}

namespace game {

class LevelScene;

// Which screen the runtime's pause treatment is putting up.
enum class PauseKind { menu, failed, cleared };

// A mechanic that levels share beyond the runtime (a key gate, a wind zone, a collapsing
// platform ...). The scene makes each of its configuration's features afresh with every
// entry, so whatever a feature keeps lives and dies with the scene. A feature takes part
// only in the steps it overrides, features in the order the configuration lists them. It
// schedules through the scene (LevelScene::after, afterUnder, tween, timers()), so the
// teardown and the stop step end whatever it left pending.
class LevelFeature {
 public:
  virtual ~LevelFeature() = default;

  // After the runtime's build (roster, player, HUD), before the level's afterBuild hook.
  virtual void build(LevelScene&) {}
  // Where featureRule(name, rule) stands in the level's contact rules.
  virtual void contact(LevelScene&, const engine::physics::ContactEvent&, std::string_view /*rule*/) {}
  // At the end of the runtime's pause treatment, before the level's onPause hook.
  virtual void pause(LevelScene&, PauseKind) {}
  // At the end of the runtime's resume, before the level's onResume hook.
  virtual void resume(LevelScene&) {}
  // Quit or restart: before the level's onTeardown hook and before the sprites go.
  virtual void teardown(LevelScene&) {}
  // The scene's stop step, before its document goes.
  virtual void stop(LevelScene&) {}
  // The player defeat sequence struck by enemy K's body or, with byBall, its attack ball;
  // runs in the contact event, before the rules after the hazards.
  virtual void playerDefeated(LevelScene&, int /*enemy*/, bool /*byBall*/) {}
  // The screen changed size: what the feature placed for the screen's shape goes there again.
  virtual void relayout(LevelScene&) {}
  // Once a frame from the build on, for a feature that asks for frames.
  virtual bool wantsFrames() const { return false; }
  virtual void frame(LevelScene&) {}
  // Every change it may make to the document's sprites in play, after its build: a body it
  // frees, moves or turns into a sensor is no floor a fall can count on.
  virtual std::vector<SpriteChange> laterChanges() const { return {}; }
};

// What a configuration lists: the feature's name (rules and levels find it by that) and
// how to make it from the parameters it was given.
struct FeatureSpec {
  std::string name;
  std::function<std::unique_ptr<LevelFeature>()> make;
};

template <class F, class... Params>
FeatureSpec feature(std::string name, Params... params) {
  return {std::move(name), [=] { return std::make_unique<F>(params...); }};
}

}  // namespace game
