/*
 * Drives two lists of star sprites through two blink cycles, which call back into this class to
 * move, hide, animate and show one star at a time. Companion sprites are switched along with their
 * group. The gate is held twice, as a flag in the level's state and inside each cycle, and setGate
 * keeps the two in step. Group B's cycle is built with group A's but started later by a timer.
 */
#include "runtime/features/star_flashes.h"

#include <array>
#include <memory>

#include "engine/engine.h"
#include "runtime/features/blink_cycle.h"
#include "runtime/level_scene.h"

namespace game {

namespace {

constexpr const char* kAnimation = "starflash3Final";
constexpr double kGroupBStartMs = 650;

class StarFlashes : public LevelFeature {
 public:
  explicit StarFlashes(StarFlashesSpec spec) : spec_(std::move(spec)) {}

  void build(LevelScene& level) override {
    auto* doc = level.document();
    if (!doc) return;
    level.state().meteo1active = true;
    const StarGroup* groups[2] = {&spec_.a, &spec_.b};
    const char* handles[2][2] = {{"timer5b1", "meteotime"}, {"timer5b2", "meteotime2"}};
    for (int g = 0; g < 2; ++g) {
      stars_[g] = doc->spritesByTag(std::string(tagName(groups[g]->tag)));
      BlinkCycle::Spec cycle;
      // The callbacks copy `g`, since the loop variable is gone when a cycle calls them, and reach
      // the lists through `this`, so the feature must outlive its running cycles.
      cycle.groupSize = [this, g] { return stars_[g].size(); };
      cycle.off = [this, &level, g](std::size_t k) { off(level, g, k); };
      cycle.on = [this, g](std::size_t k) { on(g, k); };
      // The flash animation starts from here, not from on(), which just makes the star visible.
      cycle.scheduled = [this, g](std::size_t k, bool lighting) {
        if (!lighting) return;
        if (auto s = stars_[g].at(k)) s->runAnimation(kAnimation);
      };
      cycles_[g] = std::make_unique<BlinkCycle>(level.decorTimers(), level.handleNamed(handles[g][0]),
                                                level.handleNamed(handles[g][1]), std::move(cycle));
    }
    for (const auto& c : spec_.companions) companions_.push_back(doc->spritesByTag(std::string(tagName(c.tag))));
    cycles_[0]->start();
    level.handleNamed("time2xz").add(level.decorTimers().after(kGroupBStartMs, [this, &level] {
      cycles_[1]->start();
      // A pause before the start has closed the gate already.
      cycles_[1]->setGate(level.state().meteo1active);
    }));
  }

  void pause(LevelScene& level, PauseKind) override {
    setGate(level, false);
    eachStar([](engine::DocumentSprite& s) { s.holdAnimation(); });
  }

  void resume(LevelScene& level) override {
    setGate(level, true);
    // Reaches hidden stars too, including those whose animation off() had held.
    eachStar([](engine::DocumentSprite& s) { s.continueAnimation(); });
  }

  void teardown(LevelScene&) override {
    eachStar([](engine::DocumentSprite& s) { s.removeSelf(); });
    // Entry c of companions_ belongs to entry c of the spec, as the build pushes one list per
    // entry in order. If the build found no document, companions_ is empty and nothing is indexed.
    // Only the listed positions are removed, not the whole tag list.
    for (std::size_t c = 0; c < companions_.size(); ++c)
      for (std::size_t p : spec_.companions[c].positions)
        if (auto s = companions_[c].at(p)) s->removeSelf();
  }

  void stop(LevelScene&) override {
    for (auto& c : cycles_)
      if (c) c->stop();
  }

 private:
  template <class F>
  void eachStar(F&& f) {
    // List positions start at 1, hence the inclusive bound; a position without a sprite is
    // skipped.
    for (const auto& list : stars_)
      for (std::size_t k = 1; k <= list.size(); ++k)
        if (auto s = list.at(k)) f(*s);
  }

  void setGate(LevelScene& level, bool open) {
    level.state().meteo1active = open;
    for (auto& c : cycles_)
      if (c) c->setGate(open);
  }

  // The star is moved in the same call that hides it, so it is already at its new point when on()
  // shows it. The companions follow even if the star itself is gone.
  void off(LevelScene& level, int g, std::size_t k) {
    if (auto s = stars_[g].at(k)) {
      const StarGroup& r = g == 0 ? spec_.a : spec_.b;
      auto& random = level.engine().random();
      const int x = random.uniform(r.left, r.right);
      const int y = random.uniform(r.top, r.bottom);
      s->setPosition(x, y);
      s->setVisible(false);
      s->holdAnimation();
    }
    follow(g, false);
  }

  void on(int g, std::size_t k) {
    if (auto s = stars_[g].at(k)) s->setVisible(true);
    follow(g, true);
  }

  // Companions go by group, not by star: the latest off or on of any star in the group decides. If
  // star 1 lights and star 2 then goes dark, the companions are dark although star 1 is still lit.
  void follow(int g, bool lit) {
    for (std::size_t c = 0; c < companions_.size(); ++c) {
      const auto& spec = spec_.companions[c];
      if (spec.group != g) continue;
      for (std::size_t p : spec.positions) {
        auto s = companions_[c].at(p);
        if (!s) continue;
        if (spec.by == StarCompanions::By::alpha)
          s->setAlpha(lit ? 1 : 0);
        else
          s->setVisible(lit);
      }
    }
  }

  StarFlashesSpec spec_;
  std::array<engine::SpriteList, 2> stars_;
  // Null until a build with a document, so stop and setGate test each entry.
  std::array<std::unique_ptr<BlinkCycle>, 2> cycles_;
  std::vector<engine::SpriteList> companions_;
};

}  // namespace

FeatureSpec starFlashesFeature(StarFlashesSpec spec, std::string name) {
  return feature<StarFlashes>(std::move(name), std::move(spec));
}

}  // namespace game
