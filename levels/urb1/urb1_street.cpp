/*
 * Runs the street's two cars and hides the crowd of front walkers. A contact with a car starts a
 * timed run with animation, looping horn and blinking lamps, until a named timer puts the car back
 * at rest, ready for another. What differs between the cars sits in one table that the methods
 * loop over. Flags in the level state tell pause and resume which cars are running and record
 * whether the lamps' blinking has begun.
 */
#include "levels/urb1/urb1_street.h"

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "runtime/level_scene.h"

namespace levels {

namespace {

using game::LevelScene;
using game::PauseKind;

constexpr double kRunMs = 12000;
constexpr std::size_t kFrontFirst = 2, kFrontLast = 13;  // LEVELSWITCH: the front walkers

struct Car {
  const char* name;       // the CAR sprite's myName
  std::size_t position;   // in the CAR list
  const char* animation;
  const char* flag;       // true while it runs
  const char* horn;
  int channel;
  std::size_t lamps[2];   // MOVEP positions
  // Paired with lamps by index: for car1, lamp 6 rises to 0.85 and lamp 5 to 0.9.
  double lampAlpha[2];
  const char* chainSwitch;  // true until the lamps' blink chains have started
  const char* handle;
};

// Timer callbacks keep references to these entries, so the table has to outlive the runs; at
// namespace scope it does.
const Car kCars[2] = {
    {"car1", 1, "carwhtu", "car1anim", "torvi2b.wav", 3, {6, 5}, {0.85, 0.9}, "blink2wht", "car1time"},
    {"car2", 2, "carbl", "car2anim", "torvi1b.wav", 2, {2, 1}, {0.85, 0.9}, "blink", "car2time"},
};

// Looks the sprite up on each call and gives null without a document, so callers check the result.
std::shared_ptr<engine::DocumentSprite> sprite(LevelScene& level, game::SpriteTag tag, std::size_t position) {
  auto* doc = level.document();
  return doc ? doc->spritesByTag(std::string(game::tagName(tag))).at(position) : nullptr;
}

class Street : public game::LevelFeature {
 public:
  void build(LevelScene& level) override {
    auto& flags = level.state().flags;
    for (const Car& car : kCars) {
      if (auto s = sprite(level, game::SpriteTag::CAR, car.position)) {
        s->fields().set("myName", car.name);
        s->fields().set("collType", car.name);
        // Lets the first contact start a run; startRun() sets it for the run's length.
        s->fields().set("active", false);
        s->selectAnimation(car.animation, 1);
      }
      flags[car.flag] = false;
      flags[car.chainSwitch] = true;
    }
    flags["fronthahmot"] = true;
    if (auto marker = sprite(level, game::SpriteTag::LEVELSWITCH, 1)) marker->fields().set("myName", "lvhahmot");
  }

  void contact(LevelScene& level, const engine::physics::ContactEvent& ev, std::string_view rule) override {
    const std::string other = ev.otherFields().str("myName");
    if (rule == "crowd") {
      if (other == "lvhahmot") hideCrowd(level);
      return;
    }
    for (const Car& car : kCars)
      if (other == car.name) startRun(level, car);
  }

  void pause(LevelScene& level, PauseKind) override {
    for (const Car& car : kCars)
      if (level.state().flag(car.flag)) {
        if (auto s = sprite(level, game::SpriteTag::CAR, car.position)) s->holdAnimation();
        level.engine().audio().pause(car.channel);
      }
  }

  void resume(LevelScene& level) override {
    // Cars at rest are skipped, so a resume does not bring back the horn of a run that has ended.
    for (const Car& car : kCars)
      if (level.state().flag(car.flag)) {
        if (auto s = sprite(level, game::SpriteTag::CAR, car.position)) s->continueAnimation();
        level.engine().audio().resume(car.channel);
      }
  }

  // Each car goes with the joints that hold it.
  void teardown(LevelScene& level) override {
    auto* doc = level.document();
    if (!doc) return;
    for (const Car& car : kCars) {
      auto s = sprite(level, game::SpriteTag::CAR, car.position);
      if (!s) continue;
      for (const auto& j : doc->joints())
        if (j.made && (j.a.lock() == s || j.b.lock() == s)) level.world().removeJoint(j.name);
      s->removeSelf();
    }
  }

 private:
  void startRun(LevelScene& level, const Car& car) {
    auto s = sprite(level, game::SpriteTag::CAR, car.position);
    // A contact during a run is ignored, since active stays true until the 12 second timer clears
    // it.
    if (!s || s->fields().flag("active")) return;
    auto& flags = level.state().flags;
    flags[car.flag] = true;
    s->runAnimation(car.animation);
    s->fields().set("active", true);
    level.playLooped(car.horn);
    for (std::size_t lamp : car.lamps)
      if (auto l = sprite(level, game::SpriteTag::MOVEP, lamp)) l->setVisible(true);
    // The blink chains restart themselves and go on while the lamps are hidden between runs. A
    // second chain would put two tweens on one lamp's alpha, so the switch lets them start in the
    // first run only.
    if (flags[car.chainSwitch]) {
      flags[car.chainSwitch] = false;
      for (int i = 0; i < 2; ++i) blink(level, car.lamps[i], car.lampAlpha[i]);
    }
    level.afterUnder(car.handle, kRunMs, [&level, &car] {
      if (auto c = sprite(level, game::SpriteTag::CAR, car.position)) {
        c->selectAnimation(car.animation, 1);
        c->fields().set("active", false);
      }
      for (std::size_t lamp : car.lamps)
        if (auto l = sprite(level, game::SpriteTag::MOVEP, lamp)) l->setVisible(false);
      level.state().flags[car.flag] = false;
      level.engine().audio().pause(car.channel);
    });
  }

  // Down to 0 in 450 ms, up to its alpha in 350 ms, for as long as the scene lives.
  static void blink(LevelScene& level, std::size_t lamp, double alpha) {
    // One cycle takes 450 + 350 = 800 ms. The lamp is looked up again before each half, and the
    // chain ends once it is not found.
    auto l = sprite(level, game::SpriteTag::MOVEP, lamp);
    if (!l) return;
    level.tween(l, {.alpha = 0.0, .timeMs = 450, .onComplete = [&level, lamp, alpha] {
                      if (auto s = sprite(level, game::SpriteTag::MOVEP, lamp))
                        level.tween(s, {.alpha = alpha, .timeMs = 350,
                                        .onComplete = [&level, lamp, alpha] { blink(level, lamp, alpha); }});
                    }});
  }

  // No once-guard: a second contact changes nothing.
  static void hideCrowd(LevelScene& level) {
    level.state().flags["fronthahmot"] = false;
    for (std::size_t i = kFrontFirst; i <= kFrontLast; ++i)
      if (auto s = sprite(level, game::SpriteTag::LEVELSWITCH, i)) {
        // Alpha 0 alone would leave the walkers' paths and animations running unseen.
        s->holdPath();
        s->holdAnimation();
        s->setAlpha(0);
      }
  }
};

}  // namespace

// The level's contact rules address the feature by this name.
game::FeatureSpec urb1Street() { return game::feature<Street>("street"); }

}  // namespace levels
