/*
 * Contact events drive this code: the other side's `myName` is compared with the names of each
 * pair, and a match switches the shared flag, the audio channel and that pair's overlay together.
 * The build has to come first, since it writes the names that contact looks for. pause silences
 * the channel but leaves the flag alone, and that is how resume knows whether the wind was on.
 */
#include "runtime/features/wind_zone.h"

#include "engine/engine.h"
#include "runtime/contact_rules.h"
#include "runtime/level_scene.h"

namespace game {

namespace {

class WindZone : public LevelFeature {
 public:
  explicit WindZone(WindZoneSpec spec) : spec_(std::move(spec)) {}

  void build(LevelScene& level) override {
    level.state().flags[spec_.flag] = false;
    std::vector<SpriteName> names;
    for (const auto& p : spec_.pairs) {
      if (auto s = spriteAt(level, p.overlay)) s->setAlpha(0);
      for (auto pos : p.on) names.push_back({{spec_.markerTag, pos}, p.onName});
      for (auto pos : p.off) names.push_back({{spec_.markerTag, pos}, p.offName});
    }
    writeNames(level, names);
  }

  void contact(LevelScene& level, const engine::physics::ContactEvent& ev, std::string_view) override {
    const std::string other = ev.otherFields().str("myName");
    // The loop does not stop at a match, so pairs that share a marker name each fade their own
    // overlay.
    for (const auto& p : spec_.pairs) {
      if (other == p.onName) {
        level.state().flags[spec_.flag] = true;
        const auto loops = spec_.looped ? engine::Loops::endless() : engine::Loops::once();
        if (spec_.onReplays) {
          // The channel may still be paused by an off marker or by pause, so starting the sound is
          // followed by a resume.
          level.playSoundOn(spec_.sound, spec_.channel, loops);
          level.engine().audio().resume(spec_.channel);
        } else {
          level.makeHeard(spec_.sound, spec_.channel, loops);
        }
        fader_.fade(level, p.overlay, spec_.onAlpha, spec_.fadeMs);
        if (spec_.overlayAnimation)
          if (auto s = spriteAt(level, p.overlay)) s->continueAnimation();
      } else if (other == p.offName) {
        level.state().flags[spec_.flag] = false;
        level.engine().audio().pause(spec_.channel);
        fader_.fade(level, p.overlay, 0, spec_.fadeMs);
        if (spec_.overlayAnimation)
          if (auto s = spriteAt(level, p.overlay)) s->holdAnimation();
      }
    }
  }

  void pause(LevelScene& level, PauseKind) override { level.engine().audio().pause(spec_.channel); }

  void resume(LevelScene& level) override {
    // Without this test, closing the menu would bring back wind that an off marker had already
    // ended.
    if (level.state().flag(spec_.flag)) level.engine().audio().resume(spec_.channel);
  }

 private:
  WindZoneSpec spec_;
  Fader fader_;
};

}  // namespace

FeatureSpec windZoneFeature(WindZoneSpec spec, std::string name) { return feature<WindZone>(std::move(name), std::move(spec)); }

ContactRule windZoneRule(std::string name) { return featureRule(std::move(name)); }

}  // namespace game
