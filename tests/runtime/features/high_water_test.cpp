#include "runtime/features/high_water.h"

#include <gtest/gtest.h>

#include "tests/runtime/features/feature_fixture.h"

namespace {

using namespace level_testing;
using engine::TouchPhase;
using game::SpriteTag;

// The triggers are HIGH sprites on the ground, kept out of the scrolling view as the
// splash is: HIGH 5 plain, 6 angled (18°), 7 the slide's stop marker; RANDOM2T 1 is
// something else the player meets.
constexpr double kPlainX = 2200, kAngledX = 2500, kStopX = 2800;

class HighWater : public FeatureTest {
 protected:
  HighWater() {
    game::HighWaterSpec spec;
    spec.angled = {{"highwater3", 18}};
    auto c = dt2With(game::highWaterFeature(spec), game::highWaterRule());
    for (auto& step : c->roster)
      if (step.tag == SpriteTag::HIGH) step.roles = {game::namePositions({{5, "highwater"}, {6, "highwater3"}, {7, "highwaterStop"}})};
    levelConfig = c;
  }
  void SetUp() override {
    FeatureTest::SetUp();
    editDocument(root, [](json& objects, DocumentWriter& w) {
      for (double x : {kPlainX, kAngledX, kStopX})
        objects.push_back(w.rect("HIGH", x, kGroundTop - 40, 20, 80, DocumentWriter::staticBody(true)));
    });
    enterAt(0);
  }
  std::shared_ptr<engine::DocumentSprite> splash() { return high(1); }
  void standAt(double x) {
    putPlayer(x, kGroundTop - 45);
    eng.advanceMs(100);
  }
};

TEST_F(HighWater, OutOfViewTriggersMeetThePlayerWhileTheCameraScrolls) {
  ASSERT_FALSE(splash()->visible());
  ASSERT_NE(high(5)->parent(), level().sceneView());
  const double viewX = level().sceneView()->x();
  standAt(kPlainX - 300);
  standAt(kPlainX);
  EXPECT_NE(level().sceneView()->x(), viewX);  // the camera followed
  EXPECT_TRUE(splash()->visible());
  EXPECT_DOUBLE_EQ(splash()->x(), 270);  // 1136 by 640: over 1.77
  EXPECT_DOUBLE_EQ(splash()->y(), 210);
  EXPECT_DOUBLE_EQ(splash()->rotation(), 0);
  standAt(kPlainX - 300);
  EXPECT_FALSE(splash()->visible());
}

TEST_F(HighWater, AnAngledTriggerTurnsTheSplashInEitherPhaseAndAnyOtherEndResetsIt) {
  standAt(kAngledX);
  EXPECT_TRUE(splash()->visible());
  EXPECT_DOUBLE_EQ(splash()->rotation(), 18);
  standAt(kAngledX - 150);  // its end hides the splash but turns it again
  EXPECT_FALSE(splash()->visible());
  EXPECT_DOUBLE_EQ(splash()->rotation(), 18);
  standAt(kPlainX);
  EXPECT_TRUE(splash()->visible());
  EXPECT_DOUBLE_EQ(splash()->rotation(), 18);
  standAt(kPlainX - 150);
  EXPECT_DOUBLE_EQ(splash()->rotation(), 0);
}

TEST_F(HighWater, AnOtherSpritesBeganDoesNothingAndItsEndHides) {
  standAt(markerX(1));
  EXPECT_FALSE(splash()->visible());
  standAt(kPlainX - 300);
  standAt(kPlainX);
  ASSERT_TRUE(splash()->visible());
  putPlayer(kPlainX, kGroundTop - 200);  // the foot leaves the ground inside the stretch
  eng.advanceMs(50);
  EXPECT_FALSE(splash()->visible());
}

TEST(HighWaterPlacement, OneTableForEveryScreenShapeInItsOrder) {
  struct Case {
    game::PixelSize px;
    double x, y;
  };
  for (const Case& c : {Case{{1024, 768}, 255, 245}, Case{{960, 640}, 270, 250}, Case{{1136, 640}, 270, 210},
                        Case{{1280, 768}, 270, 235}, Case{{1280, 740}, 275, 240}}) {
    SCOPED_TRACE(::testing::Message() << c.px.width << "x" << c.px.height);
    const auto at = game::highWaterPlacement(c.px);
    EXPECT_DOUBLE_EQ(at.x, c.x);
    EXPECT_DOUBLE_EQ(at.y, c.y);
  }
}

// With the locked slide: the stop marker ends the push and the extra impulse, never the lock.
class HighWaterStop : public HighWater {
 protected:
  HighWaterStop() {
    auto c = std::make_shared<game::LevelConfig>(*levelConfig);
    useLockedSlideRule(*c);
    game::LockedSlideSpec spec;
    spec.markers = {{SpriteTag::SLIDET, "asdf"}, {SpriteTag::RANDOM2T, "slidecollision", 1, 1}};
    spec.slides = {{"asdf", 1}};
    spec.clearers = {{"highwaterStop", false}};
    c->features.push_back(game::lockedSlideFeature(spec));
    levelConfig = c;
  }
};

TEST_F(HighWaterStop, TheStopMarkerEndsThePushAndTheImpulseButKeepsTheLock) {
  standAt(kSlideX);
  ASSERT_TRUE(st().slidecoll && st().crateslide);
  standAt(kStopX);
  EXPECT_TRUE(st().slidecoll);
  EXPECT_FALSE(st().crateslide);
  standAt(kStopX - 150);  // its end changes nothing
  EXPECT_TRUE(st().slidecoll);
  putPlayer(kStopX - 150, kGroundTop - 120);
  eng.runFrame();
  auto* body = engine::physics::bodyOf(*player());
  const double before = body->linearVelocity().y;
  tap(st().jumpBtn.lock());
  EXPECT_NEAR(body->linearVelocity().y, before, 1e-6);  // no extra impulse
  press(st().leftBtn.lock(), TouchPhase::began);
  EXPECT_EQ(level().crate.move, 0);  // still locked
}

}  // namespace
