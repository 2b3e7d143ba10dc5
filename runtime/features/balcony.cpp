/*
 * Names a row of balcony sprites at build and changes their alpha on the player's contacts. build
 * fills the list that contact walks, matching the touched sprite by the name written on it.
 * balconyRule finds the feature by its name, so both factories must be given the same one.
 */
#include "runtime/features/balcony.h"

#include <vector>

#include "engine/physics/physics.h"
#include "runtime/contact_rules.h"
#include "runtime/level_scene.h"
#include "runtime/sprite_change.h"

namespace game {

namespace {

constexpr int kBody = 1;

class Balconies : public LevelFeature {
 public:
  explicit Balconies(BalconySpec spec) : spec_(spec) {}

  void build(LevelScene& level) override {
    for (std::size_t k = 1; k <= spec_.count; ++k) {
      const std::string name = "parveke" + std::to_string(k);
      auto s = spriteAt(level, spec_.tag, k);
      if (s) s->fields().set("myName", name);
      // Added even when the sprite is missing; contact skips an entry whose handle no longer
      // locks.
      balconies_.push_back({name, s});
    }
  }

  void contact(LevelScene&, const engine::physics::ContactEvent& ev, std::string_view) override {
    const std::string other = ev.otherFields().str("myName");
    for (const auto& b : balconies_) {
      auto s = b.sprite.lock();
      if (!s) continue;
      if (ev.selfElement == kBody && other == b.name)
        s->setAlpha(0.5);
      else if (ev.selfElement != kBody)
        s->setAlpha(1);
    }
  }

 private:
  struct Balcony {
    std::string name;
    engine::Handle<engine::DocumentSprite> sprite;
  };
  BalconySpec spec_;
  std::vector<Balcony> balconies_;
};

}  // namespace

FeatureSpec balconyFeature(BalconySpec spec, std::string name) { return feature<Balconies>(std::move(name), spec); }

ContactRule balconyRule(std::string name) { return featureRule(std::move(name)); }

}  // namespace game
