/*
 * Checks that a sprite tied to an enemy stops and resumes its walk with that enemy, is removed
 * ahead of it on defeat, and obeys pause, defeat and teardown. The fixture's constructor fills
 * levelConfig and SetUp edits the document, both before enterAt builds the level from them. The
 * tests then stomp, pause or hurt through the shared fixture and read the sprite back with mate.
 * Expected times are absolute, so a pause inside a sequence is added to them.
 */
#include "runtime/features/enemy_companion.h"

#include <gtest/gtest.h>

#include "tests/runtime/features/feature_fixture.h"

namespace {

using namespace level_testing;
using game::LevelPhase;
using game::SpriteTag;

// DEFAULTOVER 1 walks a document path as enemy 1's companion; DEFAULTOVER 2 walks beside
// it and belongs to no enemy.
class EnemyCompanion : public FeatureTest {
 protected:
  EnemyCompanion() {
    auto c = dt2Copy();
    c->features = {game::enemyCompanionFeature()};
    c->enemies[0].companion = 1;
    c->balls[0].showY = kGroundTop - 60;  // ball 1 where the player can meet it
    for (auto& step : c->roster)
      if (step.tag == SpriteTag::DEFAULTOVER) step.keep = game::KeptList::companion;
    levelConfig = c;
  }
  void SetUp() override {
    FeatureTest::SetUp();
    editDocument(root, [](json& objects, DocumentWriter& w) {
      for (int i = 0; i < 2; ++i) objects.push_back(onPath(w, "DEFAULTOVER", kDecorGid, -2000 + 100.0 * i, -2000, "walk", true));
      objects.push_back(straightPath(w, "walk", -2000, -2100, 1000));
    });
    enterAt(0);
  }
  // A removed companion leaves a null slot rather than shifting the list, so mate(2) still finds
  // the second sprite after the first is gone.
  std::shared_ptr<engine::DocumentSprite> mate(std::size_t p = 1) { return level().companionList.at(p); }
  void until(double t) { runUntil([&] { return now() >= t; }, 8000); }
  void pauseFor(double ms) {
    tap(st().pause2sBtn.lock());
    eng.advanceMs(ms);
    tap(st().resumeBtn.lock());
  }
  void atOneLife() {
    st().clife = 1;
    engine::Handle<engine::DocumentSprite> h2 = st().heart2;
    if (auto s = h2.lock()) s->setVisible(false);
  }
};

TEST_F(EnemyCompanion, StopsAndGoesWithItsEnemyAndLeavesBeforeIt) {
  ASSERT_TRUE(mate()->pathRunning());
  double t = stompAndStepAside(1);
  EXPECT_FALSE(mate()->pathRunning());
  EXPECT_TRUE(mate(2)->pathRunning());  // not a companion
  EXPECT_TRUE(mate()->animationPlaying());
  until(t + 2000);
  pauseFor(1000);  // the attack's steps move 1000 ms later
  EXPECT_TRUE(mate()->animationPlaying());
  EXPECT_FALSE(mate()->pathRunning()) << "resume runs no path while the enemy's sequence runs";
  // The attack's 5100 ms step plus the 1000 ms pause falls at t + 6100, between the two checks at
  // 6000 and 6200.
  until(t + 6000);
  EXPECT_FALSE(mate()->pathRunning());
  until(t + 6200);
  EXPECT_TRUE(mate()->pathRunning());
  EXPECT_TRUE(enemy(1)->pathRunning() || !enemy(1)->hasPath());

  eng.advanceMs(200);
  t = stompAndStepAside(1);
  EXPECT_FALSE(mate()->pathRunning());
  until(t + 1000);
  pauseFor(1000);
  // 1850 ms plus the 1000 ms pause is 2850, so the checks at 2800 and 2900 bracket the removal.
  until(t + 2800);
  ASSERT_TRUE(mate());
  EXPECT_FALSE(mate()->pathRunning());
  until(t + 2900);
  EXPECT_FALSE(mate());  // 1850 ms into the defeat, counted without the pause
  EXPECT_TRUE(enemy(1));
  until(t + 3300);
  EXPECT_FALSE(enemy(1));
  pauseFor(100);  // an empty slot is skipped
  EXPECT_TRUE(mate(2));
}

TEST_F(EnemyCompanion, FrozenByEveryFreezeAndThawedByResume) {
  tap(st().pause2sBtn.lock());
  EXPECT_FALSE(mate()->pathRunning());
  EXPECT_FALSE(mate()->animationPlaying());
  tap(st().resumeBtn.lock());
  EXPECT_TRUE(mate()->pathRunning());
  EXPECT_TRUE(mate()->animationPlaying());
}

TEST_F(EnemyCompanion, ADefeatByItsEnemyOrItsBallHoldsThePath) {
  for (bool byBall : {false, true}) {
    SCOPED_TRACE(byBall);
    // Re-entry comes first because it builds a new scene, and atOneLife must hide the heart of
    // that one.
    reenterAt(0);
    atOneLife();
    if (byBall) {
      stompAndStepAside(1);
      ASSERT_GE(runUntil([&] { return st().isActive; }, 2000), 0);
      putPlayer(ball(1)->x(), ball(1)->y());
    } else {
      putPlayer(enemy(1)->x() - 25, kGroundTop - 45);
    }
    ASSERT_GE(runUntil([&] { return !st().alive; }, 500), 0);
    EXPECT_FALSE(mate()->pathRunning());
    eng.advanceMs(5000);  // past the attack's 5100 ms step, which the freeze holds
    EXPECT_FALSE(mate()->pathRunning());
  }
}

TEST_F(EnemyCompanion, TheTeardownRemovesItAndARestartBringsItBack) {
  // A handle does not keep the sprite alive; holding the shared_ptr from mate here would make the
  // check after the teardown fail.
  const engine::Handle<engine::DocumentSprite> first = level().companionList[1];
  tap(st().pause2sBtn.lock());
  tap(st().restartBtn.lock());
  EXPECT_FALSE(first.lock());
  reenterAt(0);
  ASSERT_TRUE(mate());
  EXPECT_TRUE(mate()->pathRunning());
}

}  // namespace
