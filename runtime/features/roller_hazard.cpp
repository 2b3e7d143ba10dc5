/*
 * Gives a range of tagged sprites a common name, then hurts or defeats the player when a contact
 * event carries that name. The build must come first, since the name it writes is all that tells a
 * roller from other sprites. The outcome depends on the level's live state, and the feature itself
 * remembers nothing between contacts.
 */
#include "runtime/features/roller_hazard.h"

#include "engine/physics/physics.h"
#include "runtime/contact_rules.h"
#include "runtime/level_scene.h"

namespace game {

namespace {

class RollerHazard : public LevelFeature {
 public:
  explicit RollerHazard(RollerHazardSpec spec) : spec_(std::move(spec)) {}

  void build(LevelScene& level) override {
    const auto list = level.document()->spritesByTag(std::string(tagName(spec_.tag)));
    // Positions count from 1 and `last` is included: first 1, last 0 and a list of 4 gives 1 to 4.
    // An empty list gives no pass.
    const std::size_t last = spec_.last ? spec_.last : list.size();
    for (std::size_t p = spec_.first; p <= last; ++p) {
      auto s = list.at(p);
      if (!s) continue;
      s->fields().set("myName", spec_.name);
      if (auto* b = engine::physics::bodyOf(*s)) b->setBullet(true);
    }
  }

  void contact(LevelScene& level, const engine::physics::ContactEvent& ev, std::string_view) override {
    if (!level.player() || ev.selfElement != 1 || ev.otherElement != 1) return;
    if (ev.otherFields().str("myName") != spec_.name) return;
    auto& st = level.state();
    // Both tests read the live state, so the second sees what hurtBy wrote.
    if (st.clife == 2 && !st.cvisible) level.hurtBy(spec_.hit);
    if (st.clife == 1 && !st.cvisible) level.defeatBy(spec_.hit);
  }

 private:
  RollerHazardSpec spec_;
};

}  // namespace

FeatureSpec rollerHazardFeature(RollerHazardSpec spec, std::string name) {
  return feature<RollerHazard>(std::move(name), std::move(spec));
}

ContactRule rollerHazardRule(std::string name) { return featureRule(std::move(name)); }

}  // namespace game
