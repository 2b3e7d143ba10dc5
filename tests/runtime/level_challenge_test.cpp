// Level 7's challenge twin on the fixture course: one life, gold coins under their own keys,
// no map key written, the enemy-body differences and the key gate.
#include <gtest/gtest.h>

#include "tests/runtime/level_fixture.h"
#include "transit/transit_scene.h"

namespace {

using namespace level_testing;
using engine::physics::BodyType;
using game::LevelPhase;

class Challenge : public LevelTest {
 protected:
  Challenge() { levelConfig = levels::dt2challConfig(); }
  void SetUp() override {
    LevelTest::SetUp();
    transit::registerTransitScenes(eng.scenes());  // the real dt2loadChal, dt2reloadChal, dt2returnChal
  }
  std::shared_ptr<engine::DocumentSprite> more(std::size_t p) { return level().moreList.at(p); }
  static bool sensor(const std::shared_ptr<engine::DocumentSprite>& s) {
    auto* b = s ? engine::physics::bodyOf(*s) : nullptr;
    return b && b->sensorSwitch();
  }
  bool gateClosed() {
    return st().flag("keychallenge") && !sensor(more(1)) && more(2)->visible() && more(3)->visible() &&
           more(4)->visible();
  }
  int keySounds(const std::vector<engine::PlayRecord>& p) {
    int n = 0;
    for (const auto& r : p) n += r.file == "key.wav" && r.channel == 2;
    return n;
  }
  void touchKey() {
    putPlayer(kKeyX[0], kGroundTop - 45);
    eng.advanceMs(200);
  }
  // Walks right from just before the gate for a second; where the player got to.
  double walkAtTheGate() {
    standOnGround(kGateX - 80);
    press(st().rightBtn.lock(), engine::TouchPhase::began);
    eng.advanceMs(1000);
    press(st().rightBtn.lock(), engine::TouchPhase::ended);
    return player()->x();
  }
  void bump(int k) {
    auto e = enemy(k);
    ASSERT_TRUE(e);
    putPlayer(e->x() - 25, kGroundTop - 45);
  }
  std::vector<engine::StoredValue> stored() { return eng.store().storedValues(); }
};

TEST_F(Challenge, BuildsWithOneLifeGoldCoinsAndTheGateClosed) {
  eng.audio().setVolume(2, 0.35);  // as the title leaves it
  enter();
  ASSERT_EQ(level().phase(), LevelPhase::phasePlaying);
  EXPECT_TRUE(level().missingRequirements().empty()) << level().missingRequirements();
  EXPECT_EQ(st().clife, 1);
  EXPECT_TRUE(visible(st().heart1));
  EXPECT_FALSE(visible(st().heart2));
  ASSERT_TRUE(collect(1));
  EXPECT_TRUE(collect(1)->visible());
  EXPECT_TRUE(collect(1)->fields().flag("active"));
  for (std::size_t k = 1; k <= 3; ++k)
    EXPECT_EQ(collect(k + 1)->fields().str("myName"), "dt2gold" + std::to_string(k));
  EXPECT_EQ(eng.audio().volume(2), 0.35);  // the twin sets no volume for the key sound

  ASSERT_EQ(level().moreList.size(), 8u);
  EXPECT_EQ(more(4)->fields().str("myName"), "keychal");
  EXPECT_TRUE(st().flag("key1sound"));
  EXPECT_TRUE(gateClosed());
  // The MORE sprites scroll with the level, over the player and FG, under EFFECT.
  const auto& view = level().sceneView()->children();
  auto indexOf = [&](const std::shared_ptr<engine::DocumentSprite>& s) {
    for (std::size_t i = 0; i < view.size(); ++i)
      if (view[i] == s) return static_cast<int>(i);
    return -1;
  };
  const int gate = indexOf(more(1));
  ASSERT_GE(gate, 0);
  EXPECT_GT(gate, indexOf(player()));
  EXPECT_GT(gate, indexOf(level().document()->spritesByTag("FG").at(1)));
  EXPECT_LT(indexOf(more(8)), indexOf(level().document()->spritesByTag("EFFECT").at(1)));

  EXPECT_LT(walkAtTheGate(), kGateX - 20);  // the closed gate stops the player at its face
}

TEST_F(Challenge, TheKeyOpensTheGateOnceWithOneSoundOnChannelTwo) {
  enter();
  standOnGround(0);
  plays();
  touchKey();
  EXPECT_FALSE(st().flag("keychallenge"));
  EXPECT_FALSE(st().flag("key1sound"));
  EXPECT_TRUE(sensor(more(1)));
  EXPECT_TRUE(more(1)->visible());  // the body stands; the pictures and the key go
  for (std::size_t p : {2, 3, 4}) EXPECT_FALSE(more(p)->visible()) << p;
  EXPECT_FALSE(sensor(more(7)));    // sprites after the fourth have no role
  EXPECT_EQ(keySounds(plays()), 1);

  // The end of that contact and every later touch of the hidden key change nothing.
  standOnGround(kKeyX[0] - 200);
  touchKey();
  standOnGround(kKeyX[0] - 200);
  EXPECT_EQ(keySounds(plays()), 0);
  EXPECT_GT(walkAtTheGate(), kGateX + 40);  // the open gate lets the player through
}

TEST_F(Challenge, ARestartClosesTheGateAndTheKeySoundsAgain) {
  enter();
  standOnGround(0);
  touchKey();
  ASSERT_FALSE(st().flag("keychallenge"));
  tap(st().pause2sBtn.lock());
  tap(st().restartBtn.lock());
  eng.advanceMs(2000 + 2000 + 1000 + 1100);  // dt2reloadChal removes the level and enters it afresh
  ASSERT_EQ(eng.scenes().current(), "dt2chall");
  EXPECT_TRUE(gateClosed());
  EXPECT_TRUE(st().flag("key1sound"));
  standOnGround(0);
  plays();
  touchKey();
  EXPECT_EQ(keySounds(plays()), 1);
}

TEST_F(Challenge, TheFirstHitDefeatsThePlayer) {
  struct Case {
    const char* name;
    bool ball;
  };
  for (const Case c : {Case{"enemy body", false}, Case{"attack ball", true}}) {
    SCOPED_TRACE(c.name);
    enter();
    standOnGround(0);
    if (c.ball) {
      ball(1)->setY(kGroundTop - 45);
      st().isActive = true;
      putPlayer(ball(1)->x(), kGroundTop - 45);
    } else {
      bump(7);
    }
    ASSERT_GE(runUntil([&] { return !st().alive; }, 500), 0);
    EXPECT_FALSE(st().cvisible);  // no hurt window: straight to the defeat
    EXPECT_EQ(level().phase(), LevelPhase::phaseDefeated);
    EXPECT_GE(runUntil([&] { return level().phase() == LevelPhase::phaseFailed; }, 2500), 0);
    eng.scenes().removeScene("dt2chall");
    eng.endOfEvent();
  }
}

TEST_F(Challenge, AfterTheHeartTheHitterAloneLetsThePlayerThroughAndStaysStatic) {
  enter();
  standOnGround(kHeartX);
  EXPECT_EQ(st().clife, 2);
  EXPECT_TRUE(visible(st().heart2));
  bump(7);
  const double hit = runUntil([&] { return st().cvisible; }, 500);
  ASSERT_GE(hit, 0);
  EXPECT_EQ(level().phase(), LevelPhase::phaseHurt);
  EXPECT_EQ(st().clife, 1);
  EXPECT_TRUE(sensor(enemy(7)));
  EXPECT_FALSE(sensor(enemy(8)));  // every other enemy stays solid
  runUntil([&] { return !st().enemycoll; }, 1000);
  EXPECT_NEAR(now() - hit, 450, 17);
  EXPECT_EQ(engine::physics::bodyOf(*enemy(7))->type(), BodyType::staticBody);
  EXPECT_TRUE(sensor(enemy(7)));  // until the window ends
  putPlayer(0, kGroundTop - 45);
  runUntil([&] { return !st().cvisible; }, 3000);
  eng.advanceMs(100);
  EXPECT_FALSE(sensor(enemy(7)));
  EXPECT_EQ(engine::physics::bodyOf(*enemy(7))->type(), BodyType::staticBody);
}

TEST_F(Challenge, GoldCoinsGoToTheirOwnKeysAndAClearWritesNoMapKey) {
  const std::map<std::string, bool> before = {{"owm8anim", false}, {"owm8animMall", true}, {"owm7anim", true},
                                              {"lv7s1", false},    {"lv7s2", true},        {"unlok", true}};
  eng.store().commitKeys(before);
  eng.store().commitKeys({{"lv7g3", true}});  // taken in an earlier run
  enter();
  EXPECT_FALSE(collect(4)->visible());
  EXPECT_FALSE(collect(4)->fields().flag("active"));
  standOnGround(0);
  plays();
  putPlayer(kCoinX[0], kPickupY);
  eng.advanceMs(100);
  EXPECT_EQ(count(plays(), "coins2.wav"), 1);
  EXPECT_TRUE(eng.store().openSaveBox("lv7g1").valueEquals("lv7g1", true));

  putPlayer(kGoalX, kGroundTop - 45);
  ASSERT_GE(runUntil([&] { return level().phase() == LevelPhase::phaseCleared; }, 300), 0);
  auto& sheet = level().buttonList;
  EXPECT_TRUE(visible(sheet[21]));   // gold coin 1, now
  EXPECT_FALSE(visible(sheet[22]));
  EXPECT_TRUE(visible(sheet[23]));   // gold coin 3, earlier
  eng.advanceMs(1000);               // past any delayed write
  level().quitLevelToMap();
  eng.advanceMs(2000 + 1000 + 1000 + 1100);

  std::map<std::string, bool> after;
  for (const auto& v : stored()) after[v.key] = v.value;
  auto expected = before;
  expected["lv7g1"] = true;
  expected["lv7g3"] = true;
  EXPECT_EQ(after, expected);
}

}  // namespace
