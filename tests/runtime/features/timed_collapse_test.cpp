#include "runtime/features/timed_collapse.h"

#include <gtest/gtest.h>

#include "tests/runtime/features/feature_fixture.h"

namespace {

using namespace level_testing;
using engine::physics::BodyType;
using game::LevelPhase;
using game::SpriteChange;
using game::SpriteTag;

class Triples : public FeatureTest {
 protected:
  Triples() {
    auto c = dt2Copy();
    for (const auto& n : game::tripleGroundNames(2)) c->groundNames.push_back(n);
    c->features = {game::timedCollapseFeature(game::collapsingTriples(2))};
    c->rules.insert(c->rules.begin(), game::timedCollapseRule());
    levelConfig = c;
  }
  void SetUp() override {
    FeatureTest::SetUp();
    enterAt(0);
  }
  engine::physics::Body* body(int p) { return engine::physics::bodyOf(*sprite(SpriteTag::MOVEP, static_cast<std::size_t>(p))); }
  bool dynamic(int p) { return body(p)->type() == BodyType::dynamicBody; }
  bool sensor(int p) { return body(p)->sensorSwitch(); }
  // Drops the player onto piece p; the time its foot lands.
  double land(int p) {
    putPlayer(pieceX(p), kPieceY - 8 - 45 - 10);
    runUntil([&] { return level().crate.canJump == 0; }, 200);  // off the ground it stood on
    return runUntil([&] { return level().crate.canJump > 0 || dynamic(p); }, 500);
  }
  void leave() { putPlayer(0, kGroundTop - 45); }
  // For each piece of triple k, the times from `t0` at which it turned dynamic, sensor and
  // solid, in order of happening, as "1d500" and so on.
  // The player leaves piece 3 at `leaveMs` where given.
  std::vector<std::string> timeline(int k, double t0, double untilMs, double leaveMs = -1) {
    std::vector<std::string> out;
    bool d[3] = {}, s[3] = {};
    while (now() < t0 + untilMs) {
      if (leaveMs >= 0 && now() >= t0 + leaveMs) {
        leave();
        leaveMs = -1;
      }
      for (int i = 0; i < 3; ++i) {
        const int p = 3 * k - 2 + i;
        const auto at = std::to_string(static_cast<int>(std::lround((now() - t0) / 50) * 50));
        if (dynamic(p) && !d[i]) out.push_back(std::to_string(i + 1) + "d" + at);
        if (sensor(p) != s[i]) out.push_back(std::to_string(i + 1) + (sensor(p) ? "s" : "o") + at);
        d[i] = dynamic(p);
        s[i] = sensor(p);
      }
      eng.runFrame();
    }
    return out;
  }
};

TEST_F(Triples, StandingOnTheThirdPieceDropsTheTripleAndLetsThePlayerThrough) {
  const double t0 = land(3);
  ASSERT_GE(t0, 0);
  EXPECT_EQ(level().crate.canJump, 1);  // "movep1" is ground
  EXPECT_EQ(timeline(1, t0, 1300), (std::vector<std::string>{"1d500", "2d600", "3d850", "1s1150", "2s1150", "3s1150"}));
  eng.advanceMs(500);
  EXPECT_GT(player()->y(), kPieceY + 50);  // fell through
}

TEST_F(Triples, LeavingSchedulesTheCollapseAgainFromItsOwnEvent) {
  struct Case {
    int triple;
    double leaveMs;
    std::vector<std::string> timeline;
  };
  const Case cases[] = {
      {2, 250, {"1d500", "2d600", "3d850", "1s1150", "2s1150", "3s1150"}},
      // Piece 3 turning dynamic under the player at 850 ms keeps the foot on it; the leave's
      // own schedule makes the pieces solid again at 1400, 1500 and 1750 ms.
      {2, 900,
       {"1d500", "2d600", "3d850", "1s1150", "2s1150", "3s1150", "1o1400", "2o1500", "3o1750", "1s2050", "2s2050", "3s2050"}},
      // Triple 1's third piece is only made dynamic by its 850 ms steps.
      {1, 900, {"1d500", "2d600", "3d850", "1s1150", "2s1150", "3s1150", "1o1400", "2o1500", "1s2050", "2s2050"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "triple " << c.triple << " left at " << c.leaveMs);
    reenterAt(0);
    const double t0 = land(3 * c.triple);
    ASSERT_GE(t0, 0);
    EXPECT_EQ(timeline(c.triple, t0, 2200, c.leaveMs), c.timeline);
  }
}

TEST_F(Triples, TheOtherPiecesAloneStartNothingAndGiveNoJump) {
  for (int p : {1, 2}) {
    ASSERT_GE(land(p), -1);
    eng.advanceMs(1500);
    EXPECT_FALSE(dynamic(1));
    EXPECT_FALSE(dynamic(2));
    EXPECT_EQ(level().crate.canJump, 0);
  }
}

// Paused between its steps, the triple waits: the steps to come arrive as late as the pause
// lasted, and the pieces fall through after.
TEST_F(Triples, StepsWaitUnderThePauseMenuAndComeWithTheTimeTheyHadLeft) {
  const double t0 = land(6);
  runUntil([&] { return now() >= t0 + 700; }, 1000);
  const double y1 = sprite(SpriteTag::MOVEP, 4)->y(), y2 = sprite(SpriteTag::MOVEP, 5)->y();
  tap(st().pause2sBtn.lock());
  const double paused = now();
  eng.advanceMs(5000);
  EXPECT_EQ(sprite(SpriteTag::MOVEP, 4)->y(), y1);
  EXPECT_EQ(sprite(SpriteTag::MOVEP, 5)->y(), y2);
  EXPECT_FALSE(dynamic(6));
  for (int p = 4; p <= 6; ++p) EXPECT_FALSE(sensor(p)) << p;
  tap(st().resumeBtn.lock());
  const double late = now() - paused;
  EXPECT_EQ(timeline(2, t0 + late, 1300), (std::vector<std::string>{"1d700", "2d700", "3d850", "1s1150", "2s1150", "3s1150"}));
  EXPECT_GT(sprite(SpriteTag::MOVEP, 4)->y(), y1 + 20);
}

// The general form: a one-shot marker (RANDOM2T 1, either element) whose steps change a
// range of sprites and sound on a channel of their own.
class Collapse : public FeatureTest {
 protected:
  Collapse() {
    auto c = dt2Copy();
    c->sounds.push_back({"expls.wav", 16, 0.18, false});
    game::TimedCollapseSpec spec;
    spec.names = {{{SpriteTag::RANDOM2T, 1}, "testbg1"}};
    game::CollapseTrigger t;
    t.name = "testbg1";
    t.footOnly = false;
    t.oneShotFlag = "rocks1";
    t.steps = {{50, {SpriteChange::hide(SpriteTag::HIGH, 1)}, "expls.wav", 17},
               {150, {SpriteChange::makeDynamic(SpriteTag::MOVEP, 1).through(2)}}};
    spec.triggers = {t};
    c->features = {game::timedCollapseFeature(spec)};
    c->rules.insert(c->rules.begin(), game::timedCollapseRule());
    levelConfig = c;
  }
  void SetUp() override {
    FeatureTest::SetUp();
    std::filesystem::copy_file(std::filesystem::path(TEST_FIXTURES_DIR) / "sounds" / "tone.wav", root / "sounds" / "expls.wav");
    enterAt(markerX(1) - 150);
    plays();
  }
  bool dynamic(int p) {
    return engine::physics::bodyOf(*sprite(SpriteTag::MOVEP, static_cast<std::size_t>(p)))->type() == BodyType::dynamicBody;
  }
};

TEST_F(Collapse, AOneShotMarkerFiresOnceWithItsSoundOnItsChannel) {
  EXPECT_TRUE(st().flag("rocks1"));
  cross(1);
  cross(1);
  EXPECT_FALSE(st().flag("rocks1"));
  const auto p = plays();
  ASSERT_EQ(count(p, "expls.wav"), 1);
  for (const auto& r : p) {
    if (r.file == "expls.wav") {
      EXPECT_EQ(r.channel, 17);
    }
  }
  EXPECT_FALSE(high(1)->visible());
  EXPECT_TRUE(dynamic(1) && dynamic(2));
  EXPECT_FALSE(dynamic(3));
}

TEST_F(Collapse, ItsStepsWaitUnderThePauseMenuAndEndWithTheTeardown) {
  auto touch = [&] {
    putPlayer(markerX(1), kGroundTop - 45);
    ASSERT_GE(runUntil([&] { return !st().flag("rocks1"); }, 200), 0);
    tap(st().pause2sBtn.lock());
  };
  touch();
  eng.advanceMs(1000);
  EXPECT_TRUE(high(1)->visible());
  EXPECT_FALSE(dynamic(1));
  EXPECT_EQ(count(plays(), "expls.wav"), 0);
  tap(st().resumeBtn.lock());
  eng.advanceMs(200);
  EXPECT_FALSE(high(1)->visible());
  EXPECT_TRUE(dynamic(1));
  EXPECT_EQ(count(plays(), "expls.wav"), 1);
  reenterAt(markerX(1) - 150);
  EXPECT_TRUE(st().flag("rocks1"));  // armed again
  touch();
  tap(st().restartBtn.lock());
  EXPECT_EQ(level().timers().pendingCount(), 1u);  // only the way to the reload scene
}

}  // namespace
