#include "runtime/features/enemy_idle.h"

#include <gtest/gtest.h>

#include "tests/runtime/features/feature_fixture.h"

namespace {

using namespace level_testing;
using game::LevelPhase;

// Enemies 1 to 5 turn idle by body and by ball, 6 by body, 7 only by a ball it does not
// have; the others freeze as the runtime has them.
class EnemyIdle : public FeatureTest {
 protected:
  EnemyIdle() {
    auto c = dt2Copy();
    game::EnemyIdleSpec spec{game::idleEnemies(1, 5, true)};
    spec.enemies.push_back({6, true, false});
    spec.enemies.push_back({7, false, true});
    c->features = {game::enemyIdleFeature(spec)};
    c->balls[1].showY = kGroundTop - 60;  // ball 2 where the player can meet it
    levelConfig = c;
  }
  void SetUp() override {
    FeatureTest::SetUp();
    enterAt(0);
  }
  void atOneLife() {
    st().clife = 1;  // as after an earlier hurt whose window has closed
    engine::Handle<engine::DocumentSprite> h2 = st().heart2;
    if (auto s = h2.lock()) s->setVisible(false);
  }
  void bump(int k) { putPlayer(enemy(k)->x() - 25, kGroundTop - 45); }
};

TEST_F(EnemyIdle, TheDefeatingEnemyStandsOnItsIdleFirstFrameOthersFreezeInPose) {
  struct Case {
    int enemy;
    std::string animation;
  };
  for (const Case& c : {Case{3, "enemy1idle"}, Case{6, "enemy1idle"}, Case{7, "enemy1run"}, Case{8, "enemy1run"}}) {
    SCOPED_TRACE(c.enemy);
    reenterAt(0);
    atOneLife();
    eng.advanceMs(150);  // every enemy's run animation past its first frame
    bump(c.enemy);
    ASSERT_GE(runUntil([&] { return !st().alive; }, 500), 0);
    const int frame = enemy(c.enemy)->animationFrame();
    eng.advanceMs(1000);
    EXPECT_EQ(enemy(c.enemy)->animationName(), c.animation);
    EXPECT_FALSE(enemy(c.enemy)->animationPlaying());
    EXPECT_EQ(enemy(c.enemy)->animationFrame(), frame);
    if (c.animation == "enemy1idle") {
      EXPECT_EQ(frame, 1);
    }
    EXPECT_EQ(enemy(c.enemy + 1)->animationName(), "enemy1run");  // a bystander freezes
    EXPECT_FALSE(enemy(c.enemy + 1)->animationPlaying());
    ASSERT_GE(runUntil([&] { return level().phase() == LevelPhase::phaseFailed; }, 1000), 0);
    EXPECT_EQ(enemy(c.enemy)->animationName(), c.animation);
  }
}

TEST_F(EnemyIdle, ABallHitTurnsItsEnemyIdleAndHoldsTheRestOfTheAttack) {
  atOneLife();
  stompAndStepAside(2);
  ASSERT_GE(runUntil([&] { return st().isActive; }, 2000), 0);
  ASSERT_EQ(enemy(2)->animationName(), "enemy1attack1");
  putPlayer(ball(2)->x(), ball(2)->y());
  ASSERT_GE(runUntil([&] { return !st().alive; }, 300), 0);
  EXPECT_EQ(enemy(2)->animationName(), "enemy1idle");
  EXPECT_EQ(enemy(2)->animationFrame(), 1);
  eng.advanceMs(5000);  // the attack's last step (at 5100 ms) is held with the rest
  EXPECT_EQ(enemy(2)->animationName(), "enemy1idle");
  EXPECT_EQ(enemy(2)->fields().num("lives"), 1);
}

TEST_F(EnemyIdle, AHurtAtTwoLivesLeavesTheEnemyRunning) {
  bump(1);
  ASSERT_GE(runUntil([&] { return st().cvisible; }, 500), 0);
  EXPECT_TRUE(st().alive);
  EXPECT_EQ(enemy(1)->animationName(), "enemy1run");
  EXPECT_TRUE(enemy(1)->animationPlaying());
}

}  // namespace
