/*
 * Runs a two-phase cycle over one group of sprites: in one phase the beacons are visible and four
 * rollers low, in the other the beacons are invisible and the rollers high. Building fetches the
 * group and starts the timer, whose callbacks both go through setPhase(). Separately, a contact
 * may schedule a swap of the rollers' body types. The feature and its rule are joined by one
 * shared name.
 */
#include "levels/levelJump2spc1fx/meteo_cycle.h"

#include <memory>
#include <string>

#include "engine/physics/physics.h"
#include "runtime/features/blink_cycle.h"
#include "runtime/level_scene.h"

namespace levels {

namespace {

constexpr const char* kName = "meteoCycle";
constexpr double kRollerDown = 2858, kRollerUp = 2355;
constexpr std::size_t kFirstRoller = 5, kLastMoving = 8, kLastRoller = 10;
constexpr std::size_t kBeacons[8] = {1, 2, 3, 4, 11, 12, 13, 14};

class MeteoCycle : public game::LevelFeature {
 public:
  void build(game::LevelScene& level) override {
    auto* doc = level.document();
    if (!doc) return;
    group_ = doc->spritesByTag(std::string(game::tagName(game::SpriteTag::DEFAULTOVER)));
    level.state().meteo1active = true;
    level.state().values["meteo2"] = 1;
    game::BlinkCycle::Spec spec;
    spec.tickMs = 224;
    spec.startDelayMs = 650;
    spec.offDelayMs = spec.onDelayMs = 1800;
    // Read through the member when the cycle asks, so group_ has to be filled before start().
    spec.groupSize = [this] { return group_.size(); };
    spec.off = [this, &level](std::size_t) { setPhase(level, 0); };
    spec.on = [this, &level](std::size_t) { setPhase(level, 1); };
    cycle_ = std::make_unique<game::BlinkCycle>(level.timers(), level.handleNamed("timer5b2"), level.handleNamed("meteotime2"),
                                                std::move(spec));
    cycle_->start();
  }

  void stop(game::LevelScene&) override {
    if (cycle_) cycle_->stop();
  }

  std::vector<game::SpriteChange> laterChanges() const override {
    return {game::SpriteChange::moveY(game::SpriteTag::DEFAULTOVER, kFirstRoller, kRollerDown).through(kLastMoving)};
  }

  void contact(game::LevelScene& level, const engine::physics::ContactEvent& ev, std::string_view) override {
    if (!level.player() || ev.selfElement != 1 || ev.otherElement != 1) return;
    if (ev.otherFields().str("myName") != "roller") return;
    const auto& st = level.state();
    // Passes at exactly two lives with cvisible unset; one or three lives do nothing.
    if (st.clife != 2 || st.cvisible) return;
    // The delay leaves the body types unchanged while the remaining rules handle this contact.
    level.after(450, [this] { swapRollers(); });
  }

 private:
  // Phase 0 lights the beacons and drops the rollers into the corridor; phase 1 the reverse.
  void setPhase(game::LevelScene& level, int phase) {
    const bool lit = phase == 0;
    for (std::size_t p : kBeacons)
      if (auto s = group_.at(p)) s->setAlpha(lit ? 1 : 0);
    for (std::size_t p = kFirstRoller; p <= kLastMoving; ++p)
      if (auto s = group_.at(p)) s->setPosition(s->x(), lit ? kRollerDown : kRollerUp);
    level.state().values["meteo2"] = phase;
  }

  void swapRollers() {
    using engine::physics::BodyType;
    // Covers the fixed rollers 9 and 10 too, unlike setPhase(), which stops at 8. The swap depends
    // on the current type, so a second one restores the first state; dynamic bodies are left
    // alone, and absent sprites or bodies are skipped.
    for (std::size_t p = kFirstRoller; p <= kLastRoller; ++p) {
      auto s = group_.at(p);
      auto* body = s ? engine::physics::bodyOf(*s) : nullptr;
      if (!body) continue;
      if (body->type() == BodyType::staticBody)
        body->setType(BodyType::kinematicBody);
      else if (body->type() == BodyType::kinematicBody)
        body->setType(BodyType::staticBody);
    }
  }

  engine::SpriteList group_;
  std::unique_ptr<game::BlinkCycle> cycle_;
};

}  // namespace

game::FeatureSpec meteoCycleFeature() { return game::feature<MeteoCycle>(kName); }

game::ContactRule rollerSwitchRule() { return game::featureRule(kName); }

}  // namespace levels
