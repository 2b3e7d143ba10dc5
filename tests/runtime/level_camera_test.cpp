/*
 * Runs the camera alone, with an engine, a view holding a plain rectangle as the player, and one
 * parallax layer, but no level. make() builds a camera and registers it for the frame event, so
 * each runFrame() lets it read the player and move the view and, if configured, the layer.
 * Expected values follow from the view's position being the wanted screen point minus the player's
 * position, times the view's scale where the placement asks for it.
 */
#include "runtime/level_camera.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

class LevelCameraTest : public ::testing::Test {
 protected:
  LevelCameraTest() {
    view = std::make_shared<engine::Group>();
    player = std::make_shared<engine::RectShape>(31, 90, engine::Color{});
    // The player is a child of the view, so its position is in the view's coordinates and moving
    // the view moves it on the screen.
    view->insert(player);
    layer = std::make_shared<engine::ParallaxLayer>("Parallax_1", 0.5, 0.5);
  }
  // An empty place leaves the camera on the default offsets. The camera keeps a raw pointer to the
  // view and lambdas over this fixture, so it must not outlive the test body.
  std::unique_ptr<game::LevelCamera> make(bool stopRule, game::PixelSize px = {1136, 640}, game::CameraPlace place = {},
                                          bool moveParallax = true) {
    game::CameraConfig c;
    c.moveParallax = moveParallax;
    c.offsets = game::defaultCameraOffsets();
    c.place = std::move(place);
    c.stopRule = stopRule;
    game::LevelCamera::Inputs in;
    in.player = [this] { return engine::Handle<engine::DisplayObject>(player); };
    // Passed as a function so that a test can change the flag after the camera is made.
    in.playEnabled = [this] { return playEnabled; };
    in.view = view.get();
    in.parallax = layer;
    in.contentW = 480;
    in.contentH = 320;
    auto cam = std::make_unique<game::LevelCamera>(eng.bus(), c, px, in);
    cam->registerOnFrame();
    return cam;
  }
  engine::Engine eng;
  std::shared_ptr<engine::Group> view;
  std::shared_ptr<engine::RectShape> player;
  std::shared_ptr<engine::ParallaxLayer> layer;
  bool playEnabled = true;
};

TEST_F(LevelCameraTest, FollowsInsideTheRectangleAndMovesTheParallaxByTheViewsChange) {
  auto cam = make(false);
  player->setPosition(-183, 184);
  eng.runFrame();
  EXPECT_EQ(view->x(), 270 + 183);  // 1136 by 640: above 1.77
  EXPECT_EQ(view->y(), 175 - 184);
  // The layer takes the full change of 453, not half of it, despite the 0.5 it was made with.
  EXPECT_EQ(layer->x(), view->x());  // the first frame's whole jump
  player->setPosition(100, 184);
  eng.runFrame();
  EXPECT_EQ(layer->x(), 270 - 100);
  // On a bound counts as outside: the view stays.
  player->setPosition(17000, 184);
  eng.runFrame();
  EXPECT_EQ(view->x(), 170);
  // Back inside: level 7's camera follows again.
  player->setPosition(200, 184);
  eng.runFrame();
  EXPECT_EQ(view->x(), 70);
  // Without the stop rule a closed gate only holds the view; the listener stays registered.
  playEnabled = false;
  player->setPosition(300, 184);
  eng.runFrame();
  EXPECT_EQ(view->x(), 70);
  EXPECT_TRUE(cam->registered());
}

TEST_F(LevelCameraTest, AHeldParallaxStaysWhereTheDocumentDrewItWhileTheViewFollows) {
  auto cam = make(false, {1136, 640}, {}, false);
  for (double x : {-183.0, 100.0, 2000.0}) {
    player->setPosition(x, 184);
    eng.runFrame();
    EXPECT_EQ(view->x(), 270 - x);
  }
  EXPECT_EQ(layer->x(), 0);
  EXPECT_EQ(layer->y(), 0);
}

TEST_F(LevelCameraTest, WithTheStopRuleItLeavesForGoodOnceTheGateFails) {
  auto cam = make(true);
  player->setPosition(0, 0);
  eng.runFrame();
  // With the stop rule, one frame outside removes the listener, so coming back inside no longer
  // moves the view.
  player->setPosition(0, 3400);  // fell out of the rectangle
  eng.runFrame();
  EXPECT_FALSE(cam->registered());
  EXPECT_FALSE(eng.bus().has("frame", game::LevelCamera::kListenerName));
  player->setPosition(0, 0);
  eng.runFrame();
  EXPECT_EQ(view->y(), 175);  // where it stopped
}

TEST_F(LevelCameraTest, EndsItselfOnceThePlayerIsGone) {
  auto cam = make(false, {768, 1024});
  player->setPosition(0, 0);
  eng.runFrame();
  EXPECT_EQ(view->x(), 255);  // 1024 by 768 is tested first
  // The fixture still owns the rectangle, so the camera has to notice the removal itself and not
  // the object's destruction.
  player->removeSelf();
  eng.runFrame();
  EXPECT_FALSE(cam->registered());
}

// Level 3's placements: x follows the view's scale, y is 170 above the player unzoomed and
// a fraction of the content width zoomed, with its own case on screens above 1.77.
game::CameraPlace unzoomed() {
  // The first number is a fraction of the content width, the third a fixed distance, and the flag
  // says whether the view's scale applies. At scale 0.5, x is (240 - 100) * 0.5 = 70, but y stays
  // 170 - 50 = 120.
  return game::placeByShape({{game::ScreenShape::ratioOther, {0.5, 0, 0, true}, {0, 0, 170, false}}});
}
game::CameraPlace zoomed() {
  // The first row whose shape holds wins, so ratioOther has to come last.
  return game::placeByShape({{game::ScreenShape::pixels1024x768, {0.5}, {1 / 2.2}},
                             {game::ScreenShape::ratioOver177, {0.5}, {1 / 2.4}},
                             {game::ScreenShape::ratioOther, {0.5}, {1 / 2.2}}});
}

struct PlaceCase {
  // Also becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  game::PixelSize px;
  bool zoomed;
  double scale;
  double x, y;  // the view for the player at (100, 50)
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class CameraPlacement : public LevelCameraTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(CameraPlacement, PlacesByTheViewsCurrentScaleAndTheFirstShapeThatHolds) {
  const auto& c = GetParam();
  auto cam = make(false, c.px, c.zoomed ? zoomed() : unzoomed());
  // Scaled after the camera is made, which shows that the scale is read in the frame.
  view->setScale(c.scale, c.scale);
  player->setPosition(100, 50);
  eng.runFrame();
  EXPECT_DOUBLE_EQ(view->x(), c.x);
  EXPECT_DOUBLE_EQ(view->y(), c.y);
  EXPECT_DOUBLE_EQ(layer->x(), c.x);  // the parallax moves by the view's change
}

// Above 1.77, y is (480 / 2.4 - 50) * 0.9 = 135.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CameraPlacement,
    ::testing::Values(PlaceCase{"unzoomed", {1136, 640}, false, 1, 140, 120},
                      PlaceCase{"unzoomedKeepsYUnscaled", {1024, 768}, false, 0.5, 70, 120},
                      PlaceCase{"zoomedAbove177", {1136, 640}, true, 0.9, 126, (480 / 2.4 - 50) * 0.9},
                      PlaceCase{"zoomed1024x768", {1024, 768}, true, 0.9, 126, (480 / 2.2 - 50) * 0.9},
                      PlaceCase{"zoomedOther", {960, 640}, true, 0.95, 133, (480 / 2.2 - 50) * 0.95}),
    ::testing::PrintToStringParamName());

TEST_F(LevelCameraTest, APlacementSetAtRunTimeTakesOverUntilCleared) {
  auto cam = make(false, {1136, 640}, unzoomed());
  player->setPosition(100, 50);
  cam->usePlace(zoomed());
  eng.runFrame();
  EXPECT_DOUBLE_EQ(view->y(), 480 / 2.4 - 50);
  // An empty place brings back the configured placement, not the default offsets: y returns from
  // 150 to 120.
  cam->usePlace({});
  eng.runFrame();
  EXPECT_DOUBLE_EQ(view->y(), 120);
}

}  // namespace
