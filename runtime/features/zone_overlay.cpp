/*
 * Marker contacts become overlay fades here, gated by a number kept in the level's state. A
 * contact passes the name test, then the flag test; only then are the flag, the optional loop and
 * the targets changed, in that order. The build gives the flag its starting 1 and writes the
 * marker names, so it must precede any contact. The loop's own sound flag is separate and serves
 * pause and resume.
 */
#include "runtime/features/zone_overlay.h"

#include "engine/engine.h"
#include "runtime/contact_rules.h"
#include "runtime/level_scene.h"

namespace game {

std::vector<SpriteName> alternatingNames(SpriteTag tag, std::size_t first, std::size_t last, const std::string& odd,
                                         const std::string& even) {
  std::vector<SpriteName> names;
  // Parity counts from `first`, not from the position itself: 4 to 7 gives 4 and 6 `odd`, 5 and 7
  // `even`. With `last` below `first` the result is empty.
  for (std::size_t p = first; p <= last; ++p) names.push_back({{tag, p}, (p - first) % 2 == 0 ? odd : even});
  return names;
}

namespace {

void animate(const std::shared_ptr<engine::DocumentSprite>& s, OverlayTarget::Animation a) {
  if (s && a == OverlayTarget::Animation::continued) s->continueAnimation();
  if (s && a == OverlayTarget::Animation::held) s->holdAnimation();
}

class ZoneOverlay : public LevelFeature {
 public:
  explicit ZoneOverlay(ZoneOverlaySpec spec) : spec_(std::move(spec)) {}

  void build(LevelScene& level) override {
    level.state().values[spec_.flag] = 1;
    if (flaggedLoop()) level.state().flags[spec_.loop->soundFlag] = false;
    for (const auto& t : spec_.initial)
      if (auto s = spriteAt(level, t.sprite)) {
        s->setAlpha(t.alpha);
        animate(s, t.animation);
      }
    writeNames(level, spec_.markerNames);
  }

  void contact(LevelScene& level, const engine::physics::ContactEvent& ev, std::string_view) override {
    const std::string other = ev.otherFields().str("myName");
    auto& st = level.state();
    for (const auto& m : spec_.markers) {
      if (other != m.name) continue;
      // Read afresh for each marker, so a rule sees what an earlier one did in the same event. Of
      // two atOne rules with the same name, the first sets 0 and the second is skipped.
      const double flag = st.value(spec_.flag);
      using A = ZoneMarker::Acts;
      if ((m.acts == A::atOne && flag != 1) || (m.acts == A::atZero && flag != 0)) continue;
      st.values[spec_.flag] = m.acts == A::atZero ? 1 : 0;
      if (spec_.loop && m.loop == ZoneMarker::Loop::pause) {
        level.engine().audio().pause(spec_.loop->channel);
        if (flaggedLoop()) st.flags[spec_.loop->soundFlag] = false;
      } else if (spec_.loop && m.loop == ZoneMarker::Loop::start) {
        if (flaggedLoop()) st.flags[spec_.loop->soundFlag] = true;
        level.makeHeard(spec_.loop->file, spec_.loop->channel);
      }
      for (const auto& t : m.targets) {
        fader_.fade(level, t.sprite, t.alpha, t.ms);
        animate(spriteAt(level, t.sprite), t.animation);
      }
    }
  }

  void pause(LevelScene& level, PauseKind) override {
    if (flaggedLoop()) level.engine().audio().pause(spec_.loop->channel);
  }

  void resume(LevelScene& level) override {
    if (flaggedLoop() && level.state().flag(spec_.loop->soundFlag)) level.engine().audio().resume(spec_.loop->channel);
  }

 private:
  // The optional is tested first, because callers dereference spec_.loop on the strength of this
  // answer.
  bool flaggedLoop() const { return spec_.loop && !spec_.loop->soundFlag.empty(); }
  ZoneOverlaySpec spec_;
  Fader fader_;
};

}  // namespace

FeatureSpec zoneOverlayFeature(ZoneOverlaySpec spec, std::string name) {
  return feature<ZoneOverlay>(std::move(name), std::move(spec));
}

ContactRule zoneOverlayRule(std::string name) { return featureRule(std::move(name)); }

}  // namespace game
