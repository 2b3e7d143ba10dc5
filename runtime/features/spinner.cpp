/*
 * Gives each configured sprite a repeating timer whose ticks start a new full turn. The named
 * handles are the link between build and stop, while the sprite handles kept by the build serve
 * the teardown.
 */
#include "runtime/features/spinner.h"

#include "runtime/level_scene.h"
#include "runtime/sprite_change.h"

namespace game {

namespace {

// A turn outlasts the period: 300 / 50 means about six turns are under way at once.
constexpr double kPeriodMs = 50, kTurnMs = 300;

class Spinner : public LevelFeature {
 public:
  explicit Spinner(SpinnerSpec spec) : spec_(std::move(spec)) {}

  void build(LevelScene& level) override {
    for (const auto& spin : spec_.spins) {
      engine::Handle<engine::DocumentSprite> sprite = spriteAt(level, SpriteTag::TESTBG, spin.position);
      sprites_.push_back(sprite);
      level.handleNamed(spin.handle).add(level.decorTimers().every(kPeriodMs, [&level, sprite] {
        // The target is taken from the angle at this tick, so a sprite at 90 heads for 450. Once
        // the sprite is gone the ticks do nothing, but the timer runs until stop cancels it.
        if (auto s = sprite.lock()) level.decorTween(s, {.rotation = s->rotation() + 360, .timeMs = kTurnMs});
      }));
    }
  }

  void teardown(LevelScene&) override {
    for (const auto& s : sprites_)
      if (auto p = s.lock()) p->removeSelf();
  }

  void stop(LevelScene& level) override {
    for (const auto& spin : spec_.spins) level.handleNamed(spin.handle).cancel();
  }

 private:
  SpinnerSpec spec_;
  std::vector<engine::Handle<engine::DocumentSprite>> sprites_;
};

}  // namespace

FeatureSpec spinnerFeature(SpinnerSpec spec, std::string name) { return feature<Spinner>(std::move(name), std::move(spec)); }

}  // namespace game
