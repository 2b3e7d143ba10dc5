/*
 * Blinks a set of sprites by handing a BlinkCycle the callbacks that hide and show them. Build
 * gathers the sprites, opens the gate and starts the cycle; pause and resume then move the gate,
 * and stop ends the cycle.
 */
#include "runtime/features/highlight_blink.h"

#include <memory>

#include "runtime/features/blink_cycle.h"
#include "runtime/level_scene.h"

namespace game {

namespace {

class HighlightBlink : public LevelFeature {
 public:
  explicit HighlightBlink(HighlightBlinkSpec spec) : spec_(std::move(spec)) {}

  void build(LevelScene& level) override {
    auto* doc = level.document();
    // Without a document no cycle is made, which is why stop and setGate test the pointer.
    if (!doc) return;
    sprites_ = doc->spritesByTag(std::string(tagName(spec_.tag)));
    for (const auto& ref : spec_.others) others_.push_back(spriteAt(level, ref));
    level.state().flags[spec_.gate] = true;
    BlinkCycle::Spec cycle;
    cycle.tickMs = spec_.tickMs;
    cycle.offDelayMs = spec_.offDelayMs;
    cycle.onDelayMs = spec_.onDelayMs;
    cycle.startDelayMs = spec_.startDelayMs;
    cycle.groupSize = [this] { return sprites_.size(); };
    // The callbacks ignore the index they get, so every action sets the whole list and repeating
    // one within a group changes nothing more.
    cycle.off = [this](std::size_t) { show(spec_.offHides, false); };
    cycle.on = [this](std::size_t) { show(spec_.onShows, true); };
    cycle_ = std::make_unique<BlinkCycle>(level.decorTimers(), level.handleNamed(spec_.tickHandle),
                                          level.handleNamed(spec_.actionHandle), std::move(cycle));
    cycle_->start();
  }

  void pause(LevelScene& level, PauseKind) override { setGate(level, false); }
  void resume(LevelScene& level) override { setGate(level, true); }

  void stop(LevelScene&) override {
    if (cycle_) cycle_->stop();
  }

 private:
  // The level flag and the cycle's own gate have to change together.
  void setGate(LevelScene& level, bool open) {
    level.state().flags[spec_.gate] = open;
    if (cycle_) cycle_->setGate(open);
  }

  void show(const std::vector<std::size_t>& positions, bool visible) {
    for (std::size_t p : positions)
      if (auto s = sprites_.at(p)) s->setVisible(visible);
    // These handles are locked at each use, so a sprite that is gone is skipped.
    for (const auto& o : others_)
      if (auto s = o.lock()) s->setVisible(visible);
  }

  HighlightBlinkSpec spec_;
  engine::SpriteList sprites_;
  std::vector<engine::Handle<engine::DocumentSprite>> others_;
  // Declared last and so destroyed first, while the sprite lists its callbacks read still exist.
  std::unique_ptr<BlinkCycle> cycle_;
};

}  // namespace

FeatureSpec highlightBlinkFeature(HighlightBlinkSpec spec, std::string name) {
  return feature<HighlightBlink>(std::move(name), std::move(spec));
}

}  // namespace game
