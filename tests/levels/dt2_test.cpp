#include <gtest/gtest.h>

#include "levels/dt2/dt2_level.h"
#include "tests/levels/dt2_play.h"

namespace {

using namespace dt2_testing;
using game::LevelPhase;

class Dt2 : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogSink([this](const std::string& line) { console.push_back(line); });
    useGameAssets(eng);
    eng.stage().setPixelSize(1136, 640);
    eng.stage().setContentSize(490, 320);
    levels::registerLevelScenes(eng.scenes());
    for (const char* name : {"dt2load", "dt2reload", "dt2return", "spc1"})
      eng.scenes().registerScene(name, [](engine::Engine& e) { return std::make_unique<engine::Scene>(e); });
  }
  void TearDown() override { engine::setLogSink({}); }
  game::LevelScene& enter() {
    eng.scenes().gotoScene("dt2", engine::Effect::fade, 1000);
    eng.endOfEvent();
    eng.advanceMs(1100);
    return *dynamic_cast<game::LevelScene*>(eng.scenes().find("dt2"));
  }
  engine::Engine eng;
  std::vector<std::string> console;
};

TEST_F(Dt2, TheDocumentHoldsWhatTheLevelDeclaresAndLoadsCleanly) {
  auto& lv = enter();
  EXPECT_TRUE(lv.missingRequirements().empty()) << lv.missingRequirements();
  ASSERT_NE(lv.document(), nullptr);
  EXPECT_TRUE(lv.document()->messages().empty()) << lv.document()->messages().front();
  EXPECT_EQ(lv.enemyList.size(), 12u);
  EXPECT_EQ(lv.aballList.size(), 5u);
  EXPECT_EQ(lv.buttonList.list.size(), 24u);
  EXPECT_NE(lv.parallax, nullptr);
  EXPECT_EQ(lv.phase(), LevelPhase::phasePlaying);
}

TEST_F(Dt2, ParkedBallsLieWhereThePlayerCannotBe) {
  auto& lv = enter();
  // A ball parked inside ground or with nothing under it within a jump's reach.
  for (int k = 1; k <= 5; ++k) {
    auto b = lv.ball(k).lock();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->visible());
  }
}

TEST_F(Dt2, AnAutopilotClearsItTakingCoinsAndStompingEnemies) {
  auto& lv = enter();
  Autopilot a(eng, lv);
  playToTheGoal(a);
  auto p = lv.player().lock();
  ASSERT_EQ(lv.phase(), LevelPhase::phaseCleared) << "stopped at x " << (p ? p->x() : 0) << " y " << (p ? p->y() : 0)
                                                   << " clife " << lv.state().clife << " at " << a.now() << " ms";
  int coins = 0;
  for (std::size_t i = 2; i <= 4; ++i) coins += !lv.collectList.at(i)->fields().flag("active");
  EXPECT_GE(coins, 1);
  EXPECT_FALSE(lv.enemy(6));  // stomped away
}

}  // namespace
