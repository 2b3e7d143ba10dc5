/*
 * Brings the player's body onto a rolling hazard and checks what the contact costs: a hurt at two
 * lives, a shielded spell after it, then a defeat. The fixture sets the hit under test in the
 * level's rules, parks the first roller at x 800 and lets the player start at 0. touch() joins the
 * two and hands back the time of the hit, from which the tests measure their windows. Recorded
 * sounds are drained by plays(), so a test empties the record before the contact it wants to hear.
 */
#include "runtime/features/roller_hazard.h"

#include <gtest/gtest.h>

#include "tests/runtime/features/feature_fixture.h"

namespace {

using namespace level_testing;
using game::LevelPhase;

// The ABALL sprites are rollers, not attack balls: no ball table, no enemy's ball. The level
// sounds its body hits in the window, as level 3 does, so only the roller's own sound plays.
struct RollerCase {
  const char* name;
  game::PlayerHit hit;
};

// gtest finds this overload by argument lookup and prints the case's name in a failure instead of
// its raw bytes.
void PrintTo(const RollerCase& c, std::ostream* os) { *os << c.name; }

class RollerHazard : public FeatureTest, public ::testing::WithParamInterface<RollerCase> {
 protected:
  RollerHazard() {
    game::RollerHazardSpec spec;
    spec.hit = GetParam().hit;
    auto c = dt2With(game::rollerHazardFeature(spec), game::rollerHazardRule());
    c->balls.clear();
    for (auto& e : c->enemies) e.ball = 0;
    c->hurtSoundInWindow = true;
    levelConfig = c;
  }
  void SetUp() override {
    FeatureTest::SetUp();
    enterAt(0);
    // The roller is moved only after the level is entered, since its sprite comes from the built
    // level.
    roller()->setPosition(800, kGroundTop - 45);
    plays();
  }
  std::shared_ptr<engine::DocumentSprite> roller() { return ball(1); }
  // Onto the roller with the body, until the hit; the time of it.
  double touch() {
    putPlayer(800, kGroundTop - 45);
    // Ends on a hurt or on a defeat. If cvisible is still set from an earlier hurt it returns at
    // once, so a second touch() has to wait until the window is over.
    return runUntil([&] { return st().cvisible || !st().alive; }, 500);
  }
  // A contact begins only after the bodies have parted, so the player must leave before touching
  // again; the 100 ms give the physics frames to see it.
  void stepAside() {
    putPlayer(0, kGroundTop - 45);
    eng.advanceMs(100);
  }
  int sounds(const std::vector<engine::PlayRecord>& p) {
    int n = 0;
    // File and channel must both match; each match adds 1.
    for (const auto& r : p) n += r.file == GetParam().hit.sound && r.channel == GetParam().hit.channel;
    return n;
  }
};

TEST_P(RollerHazard, TheBuildNamesEveryRollerAndMakesItABullet) {
  for (int k = 1; k <= 5; ++k) {
    ASSERT_TRUE(ball(k));
    EXPECT_EQ(ball(k)->fields().str("myName"), "roller");
    EXPECT_TRUE(engine::physics::bodyOf(*ball(k))->bullet());
  }
}

TEST_P(RollerHazard, AtTwoLivesItHurtsWithItsOwnSoundAndLeavesEnemycollAndTheRollerAlone) {
  const auto& hit = GetParam().hit;
  const double t = touch();
  ASSERT_GE(t, 0);
  EXPECT_EQ(st().clife, 1);
  EXPECT_FALSE(st().enemycoll);
  EXPECT_EQ(animation(), hit.hurtAnimation);
  EXPECT_EQ(sounds(plays()), 1);
  EXPECT_FALSE(visible(st().jumpBtn));
  EXPECT_FALSE(visible(st().heart2));
  EXPECT_EQ(level().phase(), LevelPhase::phaseHurt);
  EXPECT_TRUE(roller()->visible());
  EXPECT_FALSE(engine::physics::bodyOf(*roller())->sensorSwitch());
  runUntil([&] { return now() >= t + 460; });
  EXPECT_TRUE(visible(st().jumpBtn));
  runUntil([&] { return !st().cvisible; }, 2000);
  EXPECT_NEAR(now(), t + 2250, 20);
  EXPECT_EQ(level().phase(), LevelPhase::phasePlaying);
}

TEST_P(RollerHazard, InvulnerabilityShieldsAndTheNextContactAfterItDefeats) {
  const auto& hit = GetParam().hit;
  const double t = touch();
  stepAside();
  putPlayer(800, kGroundTop - 45);  // inside the 2250 ms
  eng.advanceMs(200);
  EXPECT_TRUE(st().alive);
  EXPECT_EQ(st().clife, 1);
  stepAside();
  // 50 ms past the 2250 ms window, so cvisible is clear and touch() waits for a real hit.
  runUntil([&] { return now() >= t + 2300; });
  plays();
  const double d = touch();
  ASSERT_GE(d, 0);
  EXPECT_FALSE(st().alive);
  EXPECT_EQ(level().phase(), LevelPhase::phaseDefeated);
  const auto p = plays();
  EXPECT_EQ(count(p, "defeat1.wav"), 1);
  EXPECT_EQ(sounds(p), 0);
  EXPECT_FALSE(visible(st().heart1));
  runUntil([&] { return st().hdefeat; }, 200);
  EXPECT_NEAR(now(), d + 50, 20);
  EXPECT_EQ(st().clife, 0);
  EXPECT_EQ(animation(), hit.defeatAnimation);
  // A timeout gives a negative time, which fails this bound too.
  EXPECT_GE(runUntil([&] { return level().phase() == LevelPhase::phaseFailed; }, 2000), d + 1790);
  EXPECT_EQ(roller()->fields().str("myName"), "roller");  // a roller is never spent
}

// The second set differs from the defaults, so a feature that ignored its spec would fail there.
INSTANTIATE_TEST_SUITE_P(Hits, RollerHazard,
                         ::testing::Values(RollerCase{"standard", game::RollerHazardSpec{}.hit},
                                           RollerCase{"ownSet", {"collision1.wav", 17, "hslide", "hjump"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
