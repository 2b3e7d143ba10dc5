/*
 * Moves groups of platforms up and down by setting body velocities from one frame listener per
 * group. The build collects the sprites and then registers the listeners; from then on a step
 * advances a count and a direction and turns the result into a signed speed for the platforms.
 * groups_ and running_ are read with the same index, so the build has to fill running_ before a
 * listener can fire.
 */
#include "levels/sky1/bobbing_platforms.h"

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "runtime/level_scene.h"

namespace levels {

namespace {

// Speeds by position: `base` everywhere, then the rows' exceptions.
std::vector<double> speeds(std::size_t count, double base, std::vector<std::pair<double, std::vector<std::size_t>>> rows) {
  // Positions start at 1 and must not pass count, as p - 1 indexes the vector directly. speeds(7,
  // 10, {{20, {1, 2}}, {15, {4}}, {5, {5}}}) gives 20, 20, 10, 15, 5, 10, 10.
  std::vector<double> s(count, base);
  for (const auto& [speed, positions] : rows)
    for (std::size_t p : positions) s[p - 1] = speed;
  return s;
}

class BobbingPlatforms : public game::LevelFeature {
 public:
  explicit BobbingPlatforms(std::vector<BobGroup> groups) : groups_(std::move(groups)) {}

  void build(game::LevelScene& level) override {
    for (const auto& g : groups_) {
      // Pushed even without a document, then with an empty list, so the indexes keep matching
      // groups_.
      Running r;
      if (auto* doc = level.document()) r.list = doc->spritesByTag(std::string(game::tagName(g.tag)));
      running_.push_back(std::move(r));
    }
    for (std::size_t i = 0; i < groups_.size(); ++i) level.state().values[groups_[i].counter] = 0;
    listen(level, true);
  }
  // The count and the direction stay in running_, so a resume carries on in mid-bob.
  void pause(game::LevelScene& level, game::PauseKind) override { listen(level, false); }
  void resume(game::LevelScene& level) override { listen(level, true); }
  void teardown(game::LevelScene& level) override { listen(level, false); }
  void stop(game::LevelScene& level) override { listen(level, false); }

 private:
  struct Running {
    engine::SpriteList list;
    int count = 0;
    bool rising = true;
  };

  void listen(game::LevelScene& level, bool on) {
    auto& bus = level.engine().bus();
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      if (!on) {
        bus.remove("frame", groups_[i].loop);
        continue;
      }
      // The listener holds this and level by address, so it has to come off before either goes.
      bus.add("frame", groups_[i].loop, [this, &level, i](const engine::BusEvent&) { step(level, i); });
    }
  }

  void step(game::LevelScene& level, std::size_t i) {
    const auto& g = groups_[i];
    auto& r = running_[i];
    const int sign = bobStep(r.count, r.rising, g.upper, g.lower);
    level.state().values[g.counter] = r.count;
    // A position without a sprite, or a sprite without a body, is skipped.
    for (std::size_t p = 1; p <= g.speeds.size(); ++p)
      if (auto s = r.list.at(p))
        if (auto* b = engine::physics::bodyOf(*s)) b->setLinearVelocity(0, sign * g.speeds[p - 1]);
  }

  std::vector<BobGroup> groups_;
  std::vector<Running> running_;
};

}  // namespace

// With limits 25 and -25 the count climbs from 0 to 25 returning -1, then falls from 24 to -25
// returning 1. The next call reaches -26, puts -25 back and returns -1.
int bobStep(int& count, bool& rising, int upper, int lower) {
  if (rising && count < upper) {
    ++count;
    return -1;
  }
  --count;
  rising = false;
  if (count < lower) {
    ++count;
    rising = true;
    return -1;
  }
  return 1;
}

std::vector<BobGroup> sky1BobGroups(const std::string& carLoop, const std::string& bg3Loop, const std::string& fg2Loop) {
  using game::SpriteTag;
  return {
      {SpriteTag::CAR, carLoop, "carBobCount", 25, -25, speeds(39, 25, {{15, {37}}, {10, {39}}, {5, {38}}})},
      {SpriteTag::BG3, bg3Loop, "bg3BobCount", 15, -45,
       speeds(49, 15, {{25, {40, 43, 47}}, {20, {29, 44, 48}}, {10, {35, 38, 45, 49}}, {5, {27, 30, 33, 42, 46}}})},
      {SpriteTag::FG2, fg2Loop, "fg2BobCount", 35, -5, speeds(7, 10, {{20, {1, 2}}, {15, {4}}, {5, {5}}})},
  };
}

game::FeatureSpec bobbingPlatformsFeature(std::vector<BobGroup> groups, std::string name) {
  return game::feature<BobbingPlatforms>(std::move(name), std::move(groups));
}

}  // namespace levels
