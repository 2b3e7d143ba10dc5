/*
 * Checks the level inspector against a running game: that its report agrees with the live scene,
 * and that its player moves take effect there. The fixture writes a course to disk, enters it
 * through its loading scene and waits for the level. Tests then compare a newly taken report with
 * the scene's own objects, or tap and move first and look at the report or the saved values
 * afterwards. The last one leaves the level and expects no inspector.
 */
#include "runtime/level_report.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "tests/runtime/level_fixture.h"
#include "tests/support/game_test.h"

namespace {

// The whole game on the level fixture's course, entered as the map enters dt2.
class LevelInspect : public game_testing::GameTest {
 protected:
  void SetUp() override {
    // A folder per test: ctest runs them side by side.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    options.assetsRoot = level_testing::writeFixture(std::filesystem::path(TEST_BINARY_DIR) / ("level_report_" + name));
    game().enterScene("dt2load");
    ASSERT_TRUE(game().waitForScene("dt2", 5000));
  }
  // Usable only while a level is the current scene: elsewhere the cast gives null, so the test
  // that leaves the level does not call it.
  game::LevelScene& level() { return *dynamic_cast<game::LevelScene*>(game().engine().scenes().currentScene()); }
  // Takes a new report at each call; a copy held from before a tap or a move does not follow it.
  nlohmann::ordered_json described() { return game().inspector()->describe().at("level"); }
};

TEST_F(LevelInspect, DescribesTheLevelsStateAndTheButtonsOnShow) {
  auto in = game().inspector();
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->inspectedDocument(), level().document());
  auto d = described();
  EXPECT_EQ(d["phase"], "phasePlaying");
  EXPECT_EQ(d["clife"], 2);
  EXPECT_EQ(d["alive"], true);
  EXPECT_EQ(d["playEnabled"], true);
  EXPECT_EQ(d["hdefeat"], false);
  EXPECT_EQ(d["cvisible"], false);
  EXPECT_EQ(d["canJump"], level().crate.canJump);
  auto p = level().player().lock();
  ASSERT_TRUE(p);
  EXPECT_NEAR(d["player"]["x"].get<double>(), p->x(), 0.01);
  EXPECT_NEAR(d["player"]["y"].get<double>(), p->y(), 0.01);
  // The scale is reported to two decimals: 0.456 becomes 45.6, rounds to 46 and is expected as
  // 0.46.
  EXPECT_EQ(d["player"]["xScale"].get<double>(), std::round(p->xScale() * 100) / 100);
  EXPECT_EQ(d["player"]["animation"], p->animationName());
  std::vector<std::size_t> shown;
  // Button numbers start at 1 and a slot can be empty, hence the null test before the visibility.
  for (std::size_t i = 1; i <= level().buttonList.list.size(); ++i)
    if (auto b = level().buttonList.list.at(i); b && b->visibleInTree()) shown.push_back(i);
  // Two empty lists would also compare equal below and prove nothing.
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(d["visibleButtons"].get<std::vector<std::size_t>>(), shown);
}

TEST_F(LevelInspect, ATapOnAButtonByPositionPressesItWhereItIsOnScreen) {
  auto pause = game().sprite("BUTTON", 10);
  ASSERT_TRUE(pause);
  game().tap(game::GameHarness::centreOf(*pause));
  auto d = described();
  EXPECT_EQ(d["phase"], "phasePaused");
  EXPECT_EQ(d["visibleButtons"], nlohmann::ordered_json({11, 13, 15}));
  // Resume sits elsewhere; touching it at its centre gives the level back.
  game().tap(game::GameHarness::centreOf(*game().sprite("BUTTON", 11)));
  EXPECT_EQ(described()["phase"], "phasePlaying");
}

TEST_F(LevelInspect, MovesThePlayerToAPointOrOntoASpriteAtRest) {
  game().advanceMs(500);  // the camera has moved the view away from the stage's frame
  auto in = game().inspector();
  ASSERT_TRUE(in->movePlayer(700, 120));
  auto d = described();
  EXPECT_EQ(d["player"]["x"], 700);
  EXPECT_EQ(d["player"]["y"], 120);
  auto* body = engine::physics::bodyOf(*level().player().lock());
  ASSERT_NE(body, nullptr);
  // A speed kept from before the move would carry the player off the point again.
  EXPECT_EQ(body->linearVelocity().x, 0);
  EXPECT_EQ(body->linearVelocity().y, 0);

  // Onto the first silver coin, given as a sprite: the player lands on it and takes it.
  auto coin = game().sprite("COLLECT", 2);
  ASSERT_TRUE(coin);
  ASSERT_EQ(in->movePlayerTo(*coin), game::PlayerMove::moved);
  d = described();
  EXPECT_NEAR(d["player"]["x"].get<double>(), level_testing::kCoinX[0], 0.01);
  EXPECT_NEAR(d["player"]["y"].get<double>(), level_testing::kPickupY, 0.01);
  game().takeSounds();
  game().runFrames(3);
  EXPECT_EQ(game().savedValues()["lv7s1"], true);
}

TEST_F(LevelInspect, OtherScenesHaveNoInspector) {
  game().enterScene("dt2return");
  EXPECT_EQ(game().currentScene(), "dt2return");
  EXPECT_EQ(game().inspector(), nullptr);
  EXPECT_EQ(game().sprite("BUTTON", 1), nullptr);
}

}  // namespace
