/*
 * Applies sprite changes when the player touches a key marker, then opens the gates whose keys
 * have all been taken. Build names the markers and resets the flags in the level state; contact
 * reads and updates those flags, which are the only link between keys and gates.
 */
#include "runtime/features/key_gate.h"

#include "runtime/contact_rules.h"
#include "runtime/level_scene.h"

namespace game {

namespace {

void apply(LevelScene& level, const std::vector<SpriteChange>& changes) {
  for (const auto& c : changes) applyChange(level, c);
}

class KeyGate : public LevelFeature {
 public:
  explicit KeyGate(KeyGateSpec spec) : spec_(std::move(spec)) {}

  void build(LevelScene& level) override {
    auto& flags = level.state().flags;
    for (const auto& k : spec_.keys)
      if (auto s = spriteAt(level, k.markerTag, k.markerPosition))
        s->fields().set("myName", k.marker);
      else
        level.noSpriteFor(k.marker, k.markerTag, k.markerPosition);
    for (const auto& k : spec_.keys)
      if (!k.soundFlag.empty()) flags[k.soundFlag] = true;
    for (const auto& k : spec_.keys)
      if (!k.gateFlag.empty()) flags[k.gateFlag] = true;
    for (const auto& g : spec_.gates)
      if (!g.gateFlag.empty()) flags[g.gateFlag] = true;
    for (const auto& k : spec_.keys)
      if (!k.takenFlag.empty()) flags[k.takenFlag] = false;
  }

  void contact(LevelScene& level, const engine::physics::ContactEvent& ev, std::string_view) override {
    auto& st = level.state();
    const std::string other = ev.otherFields().str("myName");
    for (const auto& k : spec_.keys) {
      if (other != k.marker) continue;
      if (!k.gateFlag.empty() && !st.flag(k.gateFlag)) continue;
      apply(level, k.changes);
      if (!k.gateFlag.empty()) st.flags[k.gateFlag] = false;
      if (!k.takenFlag.empty()) st.flags[k.takenFlag] = true;
      // The sound has a flag separate from the key's gate flag. Two keys naming the same sound
      // flag give one sound between them: the first one taken plays it.
      if (!k.soundFlag.empty() && st.flag(k.soundFlag)) {
        st.flags[k.soundFlag] = false;
        level.playSound(spec_.sound);
      }
    }
    // Gates come after the keys so that a flag set just above counts at once. With needs a and b,
    // taking a leaves the gate shut, and taking b opens it in that same event.
    for (const auto& g : spec_.gates) {
      if (!g.gateFlag.empty() && !st.flag(g.gateFlag)) continue;
      // A gate with no needs passes this test at the first contact event of any kind.
      bool all = true;
      for (const auto& n : g.needs) all = all && st.flag(n);
      if (!all) continue;
      apply(level, g.changes);
      // Without a gate flag, the changes are applied again on every later contact event.
      if (!g.gateFlag.empty()) st.flags[g.gateFlag] = false;
    }
  }

  std::vector<SpriteChange> laterChanges() const override {
    std::vector<SpriteChange> out;
    for (const auto& k : spec_.keys) out.insert(out.end(), k.changes.begin(), k.changes.end());
    for (const auto& g : spec_.gates) out.insert(out.end(), g.changes.begin(), g.changes.end());
    return out;
  }

 private:
  KeyGateSpec spec_;
};

}  // namespace

FeatureSpec keyGateFeature(KeyGateSpec spec, std::string name) { return feature<KeyGate>(std::move(name), std::move(spec)); }

ContactRule keyGateRule(std::string name) { return featureRule(std::move(name)); }

}  // namespace game
