/*
 * Shows, places and turns one splash sprite as the player meets and leaves water triggers. The
 * contact handler and relayout take the position from the same table, so the splash lands in the
 * same place whether it is newly shown or the screen has changed. The sprite is looked up on each
 * call, and without it nothing happens.
 */
#include "runtime/features/high_water.h"

#include "engine/engine.h"
#include "runtime/contact_rules.h"
#include "runtime/level_scene.h"

namespace game {

using engine::physics::ContactPhase;

ScreenPoint highWaterPlacement(PixelSize px) {
  // 45 below where the camera holds the player's centre: at its feet.
  return pickByShape<ScreenPoint>(px, {{ScreenShape::pixels1024x768, {255, 245}},
                                       {ScreenShape::ratioUnder160, {270, 250}},
                                       {ScreenShape::ratioOver177, {270, 210}},
                                       {ScreenShape::ratioUnder170, {270, 235}},
                                       {ScreenShape::ratioOther, {275, 240}}});
}

namespace {

class HighWater : public LevelFeature {
 public:
  explicit HighWater(HighWaterSpec spec) : spec_(std::move(spec)) {}

  void build(LevelScene& level) override {
    if (auto s = spriteAt(level, spec_.splash)) {
      s->setVisible(false);
      s->setRotation(0);
    }
  }

  void contact(LevelScene& level, const engine::physics::ContactEvent& ev, std::string_view) override {
    auto s = spriteAt(level, spec_.splash);
    if (!s) return;
    const std::string other = ev.otherFields().str("myName");
    const AngledTrigger* angled = nullptr;
    // There is no break, so the last entry wins if two share a name.
    for (const auto& a : spec_.angled)
      if (other == a.name) angled = &a;
    // The name is not tested here: the end of a contact with any body hides the splash.
    if (ev.phase == ContactPhase::ended) {
      s->setVisible(false);
      s->setRotation(0);
    } else if (ev.phase == ContactPhase::began && (other == spec_.trigger || angled)) {
      auto& stage = level.engine().stage();
      const ScreenPoint at = highWaterPlacement({stage.pixelWidth(), stage.pixelHeight()});
      s->setPosition(at.x, at.y);
      s->setVisible(true);
    }
    // This must follow the phase branches, as the reset to 0 above would otherwise wipe the angle.
    // A trigger of 20 degrees leaves the rotation at 20 after its end.
    if (angled) s->setRotation(angled->angle);
  }

  void relayout(LevelScene& level) override {
    auto s = spriteAt(level, spec_.splash);
    // A hidden splash needs no move, because the next matching "began" places it before showing
    // it.
    if (!s || !s->visible()) return;
    auto& stage = level.engine().stage();
    const ScreenPoint at = highWaterPlacement({stage.pixelWidth(), stage.pixelHeight()});
    s->setPosition(at.x, at.y);
  }

 private:
  HighWaterSpec spec_;
};

}  // namespace

FeatureSpec highWaterFeature(HighWaterSpec spec, std::string name) {
  return feature<HighWater>(std::move(name), std::move(spec));
}

ContactRule highWaterRule(std::string name) { return featureRule(std::move(name)); }

}  // namespace game
