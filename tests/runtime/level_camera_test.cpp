#include "runtime/level_camera.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

class LevelCameraTest : public ::testing::Test {
 protected:
  LevelCameraTest() {
    view = std::make_shared<engine::Group>();
    player = std::make_shared<engine::RectShape>(31, 90, engine::Color{});
    view->insert(player);
    layer = std::make_shared<engine::ParallaxLayer>("Parallax_1", 0.5, 0.5);
  }
  std::unique_ptr<game::LevelCamera> make(bool stopRule, game::PixelSize px = {1136, 640}) {
    game::CameraConfig c;
    c.offsets = game::defaultCameraOffsets();
    c.stopRule = stopRule;
    game::LevelCamera::Inputs in;
    in.player = [this] { return engine::Handle<engine::DisplayObject>(player); };
    in.playEnabled = [this] { return playEnabled; };
    in.view = view.get();
    in.parallax = layer;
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
  playEnabled = false;
  player->setPosition(300, 184);
  eng.runFrame();
  EXPECT_EQ(view->x(), 70);
  EXPECT_TRUE(cam->registered());
}

TEST_F(LevelCameraTest, WithTheStopRuleItLeavesForGoodOnceTheGateFails) {
  auto cam = make(true);
  player->setPosition(0, 0);
  eng.runFrame();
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
  player->removeSelf();
  eng.runFrame();
  EXPECT_FALSE(cam->registered());
}

}  // namespace
