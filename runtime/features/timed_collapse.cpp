/*
 * A touch on a named marker plays a schedule of steps, each a set of sprite changes with an
 * optional sound. The test of a contact and the running of a step are free functions, so that
 * other features can use them; the class adds the one-shot flags and the timers. collapsingTriples
 * fills a spec for rows of three-piece platforms.
 */
#include "runtime/features/timed_collapse.h"

#include "runtime/contact_rules.h"
#include "runtime/level_scene.h"

namespace game {

using engine::physics::ContactPhase;

TimedCollapseSpec collapsingTriples(int triples, bool firstThirdKeepsSensor, SpriteTag tag) {
  TimedCollapseSpec spec;
  for (int k = 1; k <= triples; ++k) {
    // Triple k covers positions 3k - 2 to 3k: triple 2 is sprites 4, 5 and 6, and sprite 6 carries
    // the name "movep2".
    const auto third = static_cast<std::size_t>(3 * k);
    const std::string name = "movep" + std::to_string(k);
    spec.names.push_back({{tag, third}, name});
    auto drop = [&](std::size_t p, bool solid) {
      std::vector<SpriteChange> c = {SpriteChange::makeDynamic(tag, p)};
      if (solid) c.push_back(SpriteChange::makeSolid(tag, p));
      return c;
    };
    // The other trigger fields keep their defaults, so landing on the third piece and leaving it
    // each start a schedule.
    CollapseTrigger t;
    t.name = name;
    t.steps = {{500, drop(third - 2, true)},
               {600, drop(third - 1, true)},
               {850, drop(third, !(k == 1 && firstThirdKeepsSensor))},
               {1150, {SpriteChange::makeSensor(tag, third - 2).through(third)}}};
    spec.triggers.push_back(std::move(t));
  }
  return spec;
}

// Must build the same names as collapsingTriples, or the ground list and the markers no longer
// match.
std::vector<std::string> tripleGroundNames(int triples) {
  std::vector<std::string> names;
  for (int k = 1; k <= triples; ++k) names.push_back("movep" + std::to_string(k));
  return names;
}

bool collapseTouches(const CollapseTrigger& t, const engine::physics::ContactEvent& ev) {
  if (ev.otherFields().str("myName") != t.name || (t.footOnly && ev.selfElement != 2)) return false;
  // Any phase other than began is judged by onEnded.
  return ev.phase == ContactPhase::began ? t.onBegan : t.onEnded;
}

void runCollapseStep(LevelScene& level, const CollapseStep& step) {
  for (const auto& c : step.changes) applyChange(level, c);
  if (!step.sound.empty()) level.playSoundOn(step.sound, step.channel);
}

namespace {

class TimedCollapse : public LevelFeature {
 public:
  explicit TimedCollapse(TimedCollapseSpec spec) : spec_(std::move(spec)) {}

  void build(LevelScene& level) override {
    writeNames(level, spec_.names, true);
    for (const auto& t : spec_.triggers)
      if (!t.oneShotFlag.empty()) level.state().flags[t.oneShotFlag] = true;
  }

  void contact(LevelScene& level, const engine::physics::ContactEvent& ev, std::string_view) override {
    for (const auto& t : spec_.triggers) {
      if (!collapseTouches(t, ev)) continue;
      // The flag is spent before any step runs. Triggers that share a flag share the one shot: the
      // first match in list order takes it, and later ones are passed over.
      if (!t.oneShotFlag.empty()) {
        if (!level.state().flag(t.oneShotFlag)) continue;
        level.state().flags[t.oneShotFlag] = false;
      }
      for (const auto& step : t.steps) {
        if (step.delayMs <= 0) {
          runCollapseStep(level, step);
        } else {
          // The step is copied into the timer, while the level is held by reference and must still
          // exist when the delay ends.
          level.after(step.delayMs, [&level, step] { runCollapseStep(level, step); });
        }
      }
    }
  }

  // Includes the steps that act at once, and keeps repeats when several steps change the same
  // sprite.
  std::vector<SpriteChange> laterChanges() const override {
    std::vector<SpriteChange> out;
    for (const auto& t : spec_.triggers)
      for (const auto& step : t.steps) out.insert(out.end(), step.changes.begin(), step.changes.end());
    return out;
  }

 private:
  TimedCollapseSpec spec_;
};

}  // namespace

FeatureSpec timedCollapseFeature(TimedCollapseSpec spec, std::string name) {
  return feature<TimedCollapse>(std::move(name), std::move(spec));
}

ContactRule timedCollapseRule(std::string name) { return featureRule(std::move(name)); }

}  // namespace game
