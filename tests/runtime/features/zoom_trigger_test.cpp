/*
 * Checks that markers tween the scale of the level's view and switch the camera between two
 * placements. A "zoomout" marker raises the "scale" flag and tweens toward 0.9; while the flag is
 * up the camera uses the spec's zoomed rows, otherwise the configuration's own. In each frame the
 * camera places the view from the player's position and the current scale before the tween moves
 * that scale on, so a placement reflects the scale left by the frame before. Hooks count the
 * contacts, which repeat even when the view has nothing left to do.
 */
#include "runtime/features/zoom_trigger.h"

#include <gtest/gtest.h>

#include "tests/runtime/features/feature_fixture.h"

namespace {

using namespace level_testing;
using game::ScreenShape;
using game::SpriteTag;

// Level 3's placements: unzoomed the player stands at half the content width and 170 down;
// zoomed both offsets are fractions of the content width, W / 2.4 above 1.77.
std::vector<game::PlaceRow> unzoomedRows() { return {{ScreenShape::ratioOther, {0.5}, {0, 0, 170, false}}}; }
std::vector<game::PlaceRow> zoomedRows() {
  return {{ScreenShape::pixels1024x768, {0.5}, {1 / 2.2}},
          {ScreenShape::ratioOver177, {0.5}, {1 / 2.4}},
          {ScreenShape::ratioOther, {0.5}, {1 / 2.2}}};
}

// RANDOM2T 1 is "zoomout", 2 "zoomin"; the hooks count their runs.
class ZoomTrigger : public FeatureTest {
 protected:
  // The zoom-out scale is left at its default, which the tests expect to be 0.9. The 0.8 and 300
  // ms of the zoom-in take effect only with zoomsBack set.
  explicit ZoomTrigger(bool zoomsBack = false) {
    game::ZoomTriggerSpec spec;
    spec.zoomsBack = zoomsBack;
    spec.nearScale = 0.8;
    spec.inMs = 300;
    spec.zoomedPlace = zoomedRows();
    spec.onZoomOut = [this](game::LevelScene&) { ++outs; };
    spec.onZoomIn = [this](game::LevelScene&) { ++ins; };
    auto c = dt2With(game::zoomTriggerFeature(spec), game::zoomTriggerRule());
    c->camera.place = game::placeByShape(unzoomedRows());
    levelConfig = c;
  }
  void SetUp() override {
    FeatureTest::SetUp();
    enterAt(markerX(1) - 150);
    // The spec is given no marker names, so they are written on the sprites, which are there once
    // enterAt has run.
    sprite(SpriteTag::RANDOM2T, 1)->fields().set("myName", "zoomout");
    sprite(SpriteTag::RANDOM2T, 2)->fields().set("myName", "zoomin");
  }
  engine::Group& view() { return *level().sceneView(); }
  bool zoomed() { return st().flag("scale"); }
  double W() { return eng.stage().contentWidth(); }
  int outs = 0, ins = 0;
};

TEST_F(ZoomTrigger, ZoomOutTweensTheViewAndTheCameraAndParallaxFollowItFrameByFrame) {
  EXPECT_FALSE(zoomed());
  EXPECT_DOUBLE_EQ(view().y(), 170 - player()->y());
  putPlayer(markerX(1), kGroundTop - 45);
  ASSERT_GE(runUntil([&] { return zoomed(); }, 300), 0);
  bool midTween = false;
  for (int i = 0; i < 40; ++i) {
    // The camera runs on the frame event, before the step and the tweens of that frame.
    const double sx = view().xScale(), sy = view().yScale(), px = player()->x(), py = player()->y();
    // Shows that the scale passes between 1 and 0.9 instead of jumping; the 1e-9 margins keep both
    // end values out.
    midTween = midTween || (sx > 0.9 + 1e-9 && sx < 1 - 1e-9);
    eng.runFrame();
    // The distance to the player is scaled too: with the player 100 left of half the content width
    // and a scale of 0.9, x is 90.
    EXPECT_NEAR(view().x(), (W() / 2 - px) * sx, 1e-6);
    EXPECT_NEAR(view().y(), (W() / 2.4 - py) * sy, 1e-6);  // 1136 by 640: above 1.77
    EXPECT_DOUBLE_EQ(level().parallax->x(), view().x());
    EXPECT_DOUBLE_EQ(level().parallax->y(), view().y());
  }
  EXPECT_TRUE(midTween);
  EXPECT_DOUBLE_EQ(view().xScale(), 0.9);
  EXPECT_DOUBLE_EQ(view().yScale(), 0.9);
  EXPECT_GE(outs, 1);
}

TEST_F(ZoomTrigger, OnlyTheViewScalesTheHudKeepsItsSize) {
  const double pause = button(10)->xScale(), jump = button(2)->xScale();
  cross(1);
  eng.advanceMs(600);
  EXPECT_DOUBLE_EQ(view().xScale(), 0.9);
  EXPECT_DOUBLE_EQ(button(10)->xScale(), pause);
  EXPECT_DOUBLE_EQ(button(2)->xScale(), jump);
  EXPECT_NE(button(2)->parent(), &view());
}

TEST_F(ZoomTrigger, EveryContactActsAgainAndAZoomInWithoutZoomBackRunsOnlyItsHook) {
  cross(1);
  // Taken from a real crossing because it depends on how many elements meet the marker; the later
  // crossings are held to the same count.
  const int perCrossing = outs;  // both phases, each element that meets the marker
  EXPECT_GE(perCrossing, 2);
  eng.advanceMs(600);
  cross(2);
  EXPECT_EQ(ins, perCrossing);
  eng.advanceMs(600);
  EXPECT_TRUE(zoomed());
  EXPECT_DOUBLE_EQ(view().xScale(), 0.9);
  EXPECT_NEAR(view().y(), (W() / 2.4 - player()->y()) * 0.9, 1e-6);  // still the zoomed placement
  cross(1);
  EXPECT_EQ(outs, 2 * perCrossing);
  EXPECT_DOUBLE_EQ(view().xScale(), 0.9);  // a repeat toward the scale held changes nothing
}

TEST_F(ZoomTrigger, AZoomInBeforeAnyZoomOutLeavesTheViewAlone) {
  cross(2);
  eng.advanceMs(600);
  EXPECT_GE(ins, 2);
  EXPECT_FALSE(zoomed());
  EXPECT_DOUBLE_EQ(view().xScale(), 1);
}

TEST_F(ZoomTrigger, AFreshEntryStartsUnzoomed) {
  cross(1);
  eng.advanceMs(600);
  reenterAt(markerX(1) - 150);
  EXPECT_FALSE(zoomed());
  EXPECT_DOUBLE_EQ(view().xScale(), 1);
  eng.runFrame();
  EXPECT_DOUBLE_EQ(view().y(), 170 - player()->y());
}

// A zoom under way waits behind the pause menu and ends as late as the menu stayed.
TEST_F(ZoomTrigger, ThePauseMenuHoldsAZoomUnderWay) {
  putPlayer(markerX(1), kGroundTop - 45);
  ASSERT_GE(runUntil([&] { return zoomed(); }, 300), 0);
  eng.runFrames(3);
  tap(st().pause2sBtn.lock());
  const double scale = view().xScale();
  ASSERT_GT(scale, 0.9);
  eng.advanceMs(600);
  EXPECT_DOUBLE_EQ(view().xScale(), scale);
  tap(st().resumeBtn.lock());
  eng.advanceMs(300);
  // Paused time does not count: 900 ms after the menu opened the zoom is still short of 0.9 and
  // needs the second 300 ms.
  EXPECT_GT(view().xScale(), 0.9);
  eng.advanceMs(300);
  EXPECT_DOUBLE_EQ(view().xScale(), 0.9);
}

class ZoomBack : public ZoomTrigger {
 protected:
  ZoomBack() : ZoomTrigger(true) {}
};

TEST_F(ZoomBack, AZoomInTweensToTheNearScaleAndGivesTheCameraItsOwnPlacementBack) {
  cross(1);
  eng.advanceMs(600);
  cross(2);
  EXPECT_FALSE(zoomed());
  eng.advanceMs(300);
  EXPECT_DOUBLE_EQ(view().xScale(), 0.8);
  // The camera runs before the tweens within a frame, so it takes one more frame to place the view
  // with the final 0.8.
  eng.runFrame();
  EXPECT_NEAR(view().x(), (W() / 2 - player()->x()) * 0.8, 1e-6);
  // Unlike x, the unzoomed y is not multiplied by the scale: at 0.8 it is still 170 minus the
  // player's y.
  EXPECT_NEAR(view().y(), 170 - player()->y(), 1e-6);
  cross(1);
  eng.advanceMs(600);
  EXPECT_TRUE(zoomed());
  EXPECT_DOUBLE_EQ(view().xScale(), 0.9);
}

// Zoomed placement on the other screens: W / 2.2 wherever the shape is not above 1.77.
struct ShapeCase {
  const char* name;
  int w, h;
  double ofWidth;
};
// PrintToStringParamName builds the test names from this output, so each name must be unique and
// hold only letters, digits and underscores.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ZoomShapes : public ZoomTrigger, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  ZoomShapes() {
    // The size has to be set in the constructor, since SetUp already enters the level.
    pixelW = GetParam().w;
    pixelH = GetParam().h;
  }
};

TEST_P(ZoomShapes, TheZoomedVerticalOffsetIsAFractionOfTheContentWidth) {
  eng.runFrame();
  EXPECT_DOUBLE_EQ(view().y(), 170 - player()->y());  // unzoomed: 170 on every screen
  cross(1);
  eng.advanceMs(600);
  eng.runFrame();
  EXPECT_NEAR(view().y(), (W() * GetParam().ofWidth - player()->y()) * 0.9, 1e-6);
}

// 1136 by 640 is 1.775, just above 1.77; 1024 by 768 has a row of its own; 960 by 640 is 1.5 and
// falls to ratioOther.
INSTANTIATE_TEST_SUITE_P(Screens, ZoomShapes,
                         ::testing::Values(ShapeCase{"above177", 1136, 640, 1 / 2.4}, ShapeCase{"px1024x768", 1024, 768, 1 / 2.2},
                                           ShapeCase{"under160", 960, 640, 1 / 2.2}),
                         ::testing::PrintToStringParamName());

}  // namespace
