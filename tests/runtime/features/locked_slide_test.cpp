#include "runtime/features/locked_slide.h"

#include <gtest/gtest.h>

#include "tests/runtime/features/feature_fixture.h"

namespace {

using namespace level_testing;
using engine::TouchPhase;
using game::SpriteTag;

// Level 7's plain slide rules give way to the locked slide's, in their place; the feature
// names the fixture's slide and the RANDOM2T markers given.
std::shared_ptr<game::LevelConfig> withLockedSlide(game::LockedSlideSpec spec,
                                                   const std::vector<std::pair<std::size_t, std::string>>& markers) {
  auto c = dt2Copy();
  useLockedSlideRule(*c);
  spec.markers = {{SpriteTag::SLIDET, "asdf"}};
  for (const auto& [p, n] : markers) spec.markers.push_back({SpriteTag::RANDOM2T, n, p, p});
  c->features = {game::lockedSlideFeature(std::move(spec))};
  return c;
}

class LockedSlide : public FeatureTest {
 protected:
  LockedSlide() { levelConfig = withLockedSlide({}, {{1, "slidecollision"}, {7, "asdf"}}); }
  void SetUp() override {
    FeatureTest::SetUp();
    enterAt(kSlideX - 300);
  }
  engine::physics::Body* body() { return engine::physics::bodyOf(*player()); }
  void onSlide(double y = kGroundTop - 45) {
    putPlayer(kSlideX - 300, kGroundTop - 45);
    eng.runFrame();
    putPlayer(kSlideX, y);
    eng.runFrame();
    eng.runFrame();
  }
  bool sliding() { return st().slidecoll && st().crateslide; }
};

TEST_F(LockedSlide, AHeldRightStopsAtTheMarkerAndMustBePressedAgainAfterTheEnd) {
  press(st().rightBtn.lock(), TouchPhase::began);
  eng.advanceMs(100);
  onSlide();
  ASSERT_TRUE(sliding());
  EXPECT_EQ(level().crate.move, 0);
  EXPECT_EQ(animation(), "hslide");
  EXPECT_DOUBLE_EQ(player()->xScale(), -0.85);
  EXPECT_DOUBLE_EQ(player()->yScale(), 0.85);
  EXPECT_LT(body()->linearVelocity().x, 0);
  EXPECT_TRUE(visible(st().rightBtn2));  // shown until the finger lifts
  EXPECT_TRUE(visible(st().rightBtn) && visible(st().leftBtn));  // the lock hides nothing

  putPlayer(markerX(1), kGroundTop - 45);  // the end marker
  eng.advanceMs(300);
  EXPECT_FALSE(st().slidecoll);
  EXPECT_FALSE(st().crateslide);
  const double x = player()->x();
  eng.advanceMs(300);
  EXPECT_NEAR(player()->x(), x, 1);  // the held finger moves nothing
  press(st().rightBtn.lock(), TouchPhase::ended);
  press(st().rightBtn.lock(), TouchPhase::began);
  eng.advanceMs(300);
  EXPECT_GT(player()->x(), x + 50);
}

TEST_F(LockedSlide, WhileLockedAPressIsIgnoredAndItsReleasePosesNothing) {
  onSlide();
  press(st().leftBtn.lock(), TouchPhase::began);
  EXPECT_EQ(level().crate.move, 0);
  EXPECT_FALSE(visible(st().leftBtn2));
  EXPECT_FALSE(eng.bus().has("frame", "crateMain"));
  press(st().leftBtn.lock(), TouchPhase::ended);
  EXPECT_EQ(animation(), "hslide");
  EXPECT_DOUBLE_EQ(player()->xScale(), -0.85);
}

TEST_F(LockedSlide, ALandingWhileLockedKeepsTheSlidePose) {
  onSlide(kGroundTop - 80);
  ASSERT_GE(runUntil([&] { return level().crate.canJump == 1; }, 1000), 0);
  eng.runFrame();
  EXPECT_EQ(animation(), "hslide");
}

TEST_F(LockedSlide, OnlyTheFirstJumpTouchOfASlideGivesTheExtraImpulse) {
  onSlide(kGroundTop - 80);  // in the air on the marker: no normal jump
  ASSERT_EQ(level().crate.canJump, 0);
  ASSERT_TRUE(sliding());
  std::vector<double> lifts;
  for (int i = 0; i < 3; ++i) {
    const double before = body()->linearVelocity().y;
    tap(st().jumpBtn.lock());
    lifts.push_back(before - body()->linearVelocity().y);
  }
  EXPECT_GT(lifts[0], 0);
  EXPECT_EQ(lifts[1], 0);
  EXPECT_EQ(lifts[2], 0);
  EXPECT_TRUE(st().slidecoll);  // locked, no longer pushed
  EXPECT_FALSE(st().crateslide);
}

TEST_F(LockedSlide, AJumpOnGroundDuringASlideGetsBothImpulses) {
  press(st().jumpBtn.lock(), TouchPhase::began);
  const double jump = body()->linearVelocity().y;
  press(st().jumpBtn.lock(), TouchPhase::ended);
  ASSERT_LT(jump, 0);
  eng.advanceMs(1500);
  onSlide();
  ASSERT_EQ(level().crate.canJump, 1);
  plays();
  press(st().jumpBtn.lock(), TouchPhase::began);
  EXPECT_NEAR(body()->linearVelocity().y, 2 * jump, 1e-6);
  EXPECT_EQ(count(plays(), "jump.wav"), 1);
}

// The slide's own pose outlasts the window of a jump taken in it: the window's end shows the
// fall only where no slide pose plays.
TEST_F(LockedSlide, TheSlidePoseOutlastsTheWindowOfAJumpTakenInTheSlide) {
  onSlide();
  ASSERT_EQ(level().crate.canJump, 1);
  tap(st().jumpBtn.lock());
  ASSERT_TRUE(st().charinjump);
  eng.advanceMs(567);
  ASSERT_FALSE(st().charinjump);
  ASSERT_EQ(level().crate.canJump, 0);
  EXPECT_EQ(animation(), "hslide");
}

TEST_F(LockedSlide, ABodyContactStartsASlideToo) {
  putPlayer(markerX(7), kAirMarkerY);
  eng.runFrame();
  eng.runFrame();
  EXPECT_TRUE(sliding());
}

TEST_F(LockedSlide, APauseInMidSlideKeepsTheFlagsAndTheVelocity) {
  onSlide(kGroundTop - 80);
  const auto v = body()->linearVelocity();
  tap(st().pause2sBtn.lock());
  eng.advanceMs(500);
  tap(st().resumeBtn.lock());
  EXPECT_TRUE(sliding());
  EXPECT_DOUBLE_EQ(body()->linearVelocity().x, v.x);
  EXPECT_DOUBLE_EQ(body()->linearVelocity().y, v.y);
  EXPECT_TRUE(player()->animationPlaying());
  EXPECT_EQ(animation(), "hslide");
}

// Later levels' options: a rightward "asdf2", a lock without a push, an end that clears the
// lock alone, a clearer of another feature, the foot sensor only, a sounding impulse, a
// pause that unlocks and an idle choice without the lock test.
class LockedSlideOptions : public LockedSlide {
 protected:
  LockedSlideOptions() {
    game::LockedSlideSpec spec;
    spec.slides = {{"asdf", -1}, {"asdf2", 1}};
    spec.lockName = "asdf3";
    spec.endClearsPush = false;
    spec.footOnly = true;
    spec.impulseSound = "jump.wav";
    spec.clearers = {{"highwaterStop", false}};
    spec.pauseClearsLock = true;
    spec.idleWhileLocked = true;
    spec.body = {{SpriteTag::LS2REMOVE, 1}, 1, 0.2, 0};
    levelConfig = withLockedSlide(spec, {{1, "slidecollision"}, {2, "asdf2"}, {3, "asdf3"}, {4, "highwaterStop"}, {7, "asdf"}});
  }
};

TEST_F(LockedSlideOptions, TheBuildNamesTheMarkersAndGivesTheBodyAsked) {
  auto slide = sprite(SpriteTag::SLIDET, 1);
  EXPECT_EQ(slide->fields().str("name"), "asdf");
  EXPECT_EQ(sprite(SpriteTag::RANDOM2T, 1)->fields().str("collType"), "passthru");
  EXPECT_EQ(sprite(SpriteTag::RANDOM2T, 1)->fields().str("objType"), "jumplft");
  auto* body = engine::physics::bodyOf(*sprite(SpriteTag::LS2REMOVE, 1));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->type(), engine::physics::BodyType::staticBody);
}

TEST_F(LockedSlideOptions, EachMarkerKind) {
  putPlayer(markerX(2), kGroundTop - 45);  // "asdf2"
  eng.runFrame();
  eng.runFrame();
  EXPECT_TRUE(sliding());
  EXPECT_GT(body()->linearVelocity().x, 0);
  EXPECT_DOUBLE_EQ(player()->xScale(), 0.85);

  putPlayer(markerX(1), kGroundTop - 45);  // the end clears the lock alone: pushed
  eng.advanceMs(100);
  EXPECT_FALSE(st().slidecoll);
  EXPECT_TRUE(st().crateslide);
  const double before = body()->linearVelocity().y;
  putPlayer(markerX(1), kGroundTop - 80);
  eng.runFrame();
  tap(st().jumpBtn.lock());  // pushed but not locked: no extra impulse
  EXPECT_GE(body()->linearVelocity().y, before - 1);

  putPlayer(markerX(4), kGroundTop - 45);  // another feature's stop marker
  eng.advanceMs(100);
  EXPECT_FALSE(st().crateslide);

  putPlayer(markerX(3), kGroundTop - 45);  // a lock without a push
  eng.advanceMs(100);
  EXPECT_TRUE(st().slidecoll);
  EXPECT_FALSE(st().crateslide);
}

TEST_F(LockedSlideOptions, ALandingWhileLockedIdles) {
  onSlide(kGroundTop - 80);
  ASSERT_GE(runUntil([&] { return level().crate.canJump == 1; }, 1000), 0);
  eng.runFrame();
  EXPECT_EQ(animation(), "hahmoidle");
}

TEST_F(LockedSlideOptions, AFootOnlyMarkerIgnoresABodyContact) {
  putPlayer(markerX(7), kAirMarkerY);
  eng.runFrame();
  eng.runFrame();
  EXPECT_FALSE(st().slidecoll);
}

TEST_F(LockedSlideOptions, TheImpulseSoundsAndAPauseUnlocksButKeepsThePush) {
  onSlide(kGroundTop - 80);
  ASSERT_TRUE(sliding());
  plays();
  tap(st().jumpBtn.lock());
  EXPECT_EQ(count(plays(), "jump.wav"), 1);
  onSlide(kGroundTop - 80);
  tap(st().pause2sBtn.lock());
  EXPECT_FALSE(st().slidecoll);
  EXPECT_TRUE(st().crateslide);
  tap(st().resumeBtn.lock());
  press(st().leftBtn.lock(), TouchPhase::began);
  EXPECT_EQ(level().crate.move, -1);
}

// A right release that ends in the idle pose keeps the facing where a level says so; with the
// fall it turns right in every level.
class RightRelease : public FeatureTest {};

TEST_F(RightRelease, TurnsRightOnlyWithTheFallWhereTheLevelSaysSo) {
  struct Case {
    bool facesRight;
    bool inAir;
    double xScale;
  };
  for (const Case c : {Case{true, false, 0.85}, Case{false, false, -0.85}, Case{false, true, 0.85}}) {
    SCOPED_TRACE(::testing::Message() << c.facesRight << c.inAir);
    auto config = dt2Copy();
    config->rightReleaseFacesRight = c.facesRight;
    levelConfig = config;
    eng.scenes().registerScene(config->scene, [config](engine::Engine& e) { return std::make_unique<game::LevelScene>(e, config); });
    reenterAt(0);
    press(st().rightBtn.lock(), TouchPhase::began, 1);
    level().face(-1);  // turned by the level while right is held
    if (c.inAir) {
      putPlayer(0, kGroundTop - 200);
      eng.runFrame();
      eng.runFrame();
    }
    ASSERT_DOUBLE_EQ(player()->xScale(), -0.85);
    press(st().rightBtn.lock(), TouchPhase::ended, 1);
    EXPECT_EQ(animation(), c.inAir ? "hfall" : "hahmoidle");
    EXPECT_DOUBLE_EQ(player()->xScale(), c.xScale);
  }
}

}  // namespace
