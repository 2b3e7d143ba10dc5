#include <gtest/gtest.h>

#include "tests/runtime/level_fixture.h"

namespace {

using namespace level_testing;
using engine::physics::BodyType;
using game::LevelPhase;


class Hazards : public LevelTest {
 protected:
  void bump(int k) {
    auto e = enemy(k);
    ASSERT_TRUE(e);
    putPlayer(e->x() - 25, kGroundTop - 45);
  }
  bool controlsShown() { return visible(st().leftBtn) && visible(st().rightBtn) && visible(st().jumpBtn); }
  bool controlsHidden() { return !visible(st().leftBtn) && !visible(st().rightBtn) && !visible(st().jumpBtn); }
  bool isSensor(int k) {
    auto e = enemy(k);
    return e && engine::physics::bodyOf(*e) && engine::physics::bodyOf(*e)->sensorSwitch();
  }
};

TEST_F(Hazards, AnEnemyBodyHurtsThenDefeats) {
  enter();
  standOnGround(0);
  plays();
  bump(7);
  const double hit = runUntil([&] { return st().cvisible; }, 500);
  ASSERT_GE(hit, 0);
  EXPECT_EQ(st().clife, 1);
  EXPECT_TRUE(st().enemycoll);
  EXPECT_EQ(level().phase(), LevelPhase::phaseHurt);
  EXPECT_FALSE(visible(st().heart2));
  EXPECT_TRUE(controlsHidden());
  EXPECT_EQ(animation(), "hcoll");
  EXPECT_TRUE(isSensor(7));
  EXPECT_TRUE(isSensor(2));  // while enemycoll holds every enemy lets the player through
  EXPECT_TRUE(played(plays(), "charcollision.wav"));
  runUntil([&] { return !st().enemycoll; }, 1000);
  EXPECT_NEAR(now() - hit, 450, 17);
  EXPECT_EQ(engine::physics::bodyOf(*enemy(7))->type(), BodyType::kinematicBody);
  EXPECT_TRUE(controlsShown());
  putPlayer(0, kGroundTop - 45);  // out of enemy 7 before it turns solid again
  runUntil([&] { return !st().cvisible; }, 3000);
  EXPECT_NEAR(now() - hit, 2250, 17);
  EXPECT_EQ(level().phase(), LevelPhase::phasePlaying);
  eng.advanceMs(100);
  EXPECT_FALSE(isSensor(7));
  EXPECT_FALSE(isSensor(2));

  // The second hit, outside the window, ends the run; the failed screen follows 1800 ms on.
  bump(8);
  const double fatal = runUntil([&] { return !st().alive; }, 500);
  ASSERT_GE(fatal, 0);
  EXPECT_EQ(level().phase(), LevelPhase::phaseDefeated);
  EXPECT_FALSE(visible(st().pause2sBtn));
  EXPECT_FALSE(visible(st().heart1));
  EXPECT_TRUE(played(plays(), "defeat1.wav"));
  eng.advanceMs(100);
  EXPECT_EQ(st().clife, 0);
  EXPECT_TRUE(st().hdefeat);
  EXPECT_EQ(animation(), "hdefeat");
  const double failed = runUntil([&] { return level().phase() == LevelPhase::phaseFailed; }, 3000);
  EXPECT_NEAR(failed - fatal, 1800, 17);
  EXPECT_TRUE(visible(level().buttonList[24]));
  EXPECT_FALSE(visible(st().resumeBtn));
  EXPECT_TRUE(visible(st().restartBtn));
  EXPECT_TRUE(visible(st().quitBtn));
  EXPECT_TRUE(controlsHidden());
}

TEST_F(Hazards, AStompStartsTheAttackSequence) {
  enter();
  standOnGround(0);
  plays();
  const double t = stompAndStepAside(1);
  EXPECT_FALSE(enemy(1)->fields().flag("active"));
  EXPECT_TRUE(played(plays(), "collision1.wav"));
  EXPECT_EQ(st().clife, 2);  // the stomp leaves the player alone
  runUntil([&] { return enemy(1)->animationName() == "enemy1attack1"; }, 200);
  EXPECT_NEAR(now() - t, 50, 17);
  EXPECT_TRUE(isSensor(1));
  const double shown = runUntil([&] { return ball(1)->visible(); }, 2000);
  EXPECT_NEAR(shown - t, 1250, 17);
  EXPECT_EQ(ball(1)->y(), 145);
  EXPECT_TRUE(st().isActive);
  EXPECT_TRUE(played(plays(), "field.wav"));
  const double gone = runUntil([&] { return !level().ball(1); }, 4000);
  EXPECT_NEAR(gone - t, 4200, 17);
  EXPECT_FALSE(st().isActive);
  const double back = runUntil([&] { return !st().sequenceFlag(1); }, 2000);
  EXPECT_NEAR(back - t, 5100, 17);
  EXPECT_TRUE(enemy(1)->fields().flag("active"));
  EXPECT_EQ(enemy(1)->fields().num("lives"), 0);
  EXPECT_EQ(enemy(1)->animationName(), "enemy1run");
  EXPECT_FALSE(isSensor(1));

  // The second stomp starts the defeat sequence, which removes the enemy 2250 ms later.
  const double t2 = stompAndStepAside(1);
  runUntil([&] { return enemy(1) && enemy(1)->animationName() == "enemy1defeat"; }, 200);
  EXPECT_TRUE(played(plays(), "enemydestroyed.wav"));
  const double removed = runUntil([&] { return !level().enemy(1); }, 3000);
  EXPECT_NEAR(removed - t2, 2250, 17);
  EXPECT_FALSE(st().sequenceFlag(1));
}

TEST_F(Hazards, EnemiesWithoutABallGoAtTheFirstStomp) {
  enter();
  standOnGround(0);
  const double t = stompAndStepAside(9);
  EXPECT_EQ(st().handles["test9time"].pendingCount(), 2u);
  const double removed = runUntil([&] { return !level().enemy(9); }, 3000);
  EXPECT_NEAR(removed - t, 2250, 17);
}

TEST_F(Hazards, APauseHoldsEverySequenceStepAndResumeContinuesIt) {
  enter();
  standOnGround(0);
  const double t = stompAndStepAside(2);
  // Paused within 50 ms of the stomp: even the first step waits.
  tap(st().pause2sBtn.lock());
  ASSERT_EQ(level().phase(), LevelPhase::phasePaused);
  eng.advanceMs(1500);
  EXPECT_NE(enemy(2)->animationName(), "enemy1attack1");
  EXPECT_FALSE(ball(2)->visible());
  const double pausedFor = now() - t;
  tap(st().resumeBtn.lock());
  ASSERT_EQ(level().phase(), LevelPhase::phasePlaying);
  const double shown = runUntil([&] { return ball(2)->visible(); }, 3000);
  EXPECT_NEAR(shown - t, 1250 + pausedFor, 34);
  EXPECT_EQ(ball(2)->y(), -1702);
  EXPECT_FALSE(enemy(2)->pathRunning());  // its path waits for the 5100 ms step
  const double back = runUntil([&] { return !st().sequenceFlag(2); }, 6000);
  EXPECT_NEAR(back - t, 5100 + pausedFor, 34);
}

TEST_F(Hazards, AParkedBallHurtsWhileAnotherSequenceShowsItsBall) {
  enter();
  standOnGround(0);
  const double t = stompAndStepAside(4);
  runUntil([&] { return st().isActive; }, 2000);
  ASSERT_NEAR(now() - t, 1250, 17);
  // Ball 3 is still parked and hidden; it hurts all the same.
  ball(3)->setY(kGroundTop - 45);
  putPlayer(ball(3)->x(), kGroundTop - 45);
  runUntil([&] { return st().cvisible; }, 300);
  EXPECT_EQ(st().clife, 1);
  EXPECT_FALSE(st().enemycoll);  // a ball hit is not a body hit
  // A ball hit inside the window at one life does nothing more.
  eng.advanceMs(300);
  EXPECT_TRUE(st().alive);
}

TEST_F(Hazards, AWindowStepLeavesAttackingAndDyingEnemiesSensors) {
  enter();
  standOnGround(0);
  bump(7);  // opens the 2250 ms window; every enemy a sensor
  runUntil([&] { return st().cvisible; }, 500);
  putPlayer(0, kGroundTop - 45);
  eng.advanceMs(500);
  stompAndStepAside(3);   // attacking: sensor from its 50 ms step
  eng.advanceMs(100);
  ASSERT_TRUE(isSensor(3));
  runUntil([&] { return !st().cvisible; }, 3000);
  eng.advanceMs(100);
  EXPECT_TRUE(isSensor(3));   // left alone by the window's end
  EXPECT_FALSE(isSensor(5));  // walking enemies are solid again
  EXPECT_FALSE(isSensor(7));
}

TEST_F(Hazards, InactiveEnemiesAndWrongElementsDoNothing) {
  enter();
  standOnGround(0);
  stompAndStepAside(10);
  eng.advanceMs(100);
  bump(10);  // dying: passable and harmless
  eng.advanceMs(300);
  EXPECT_EQ(st().clife, 2);
  // The foot sensor on an enemy's body: no rule fires.
  putPlayer(0, kGroundTop - 45);
  eng.advanceMs(100);
  game::LevelScene& lv = level();
  engine::physics::ContactEvent ev;
  ev.phase = engine::physics::ContactPhase::began;
  ev.self = lv.player();
  ev.selfElement = 2;
  ev.other = lv.enemy(11);
  ev.otherElement = 1;
  lv.levelContactHandler(ev);
  EXPECT_EQ(st().clife, 2);
  EXPECT_FALSE(st().sequenceFlag(11));
}

// A narrower head: a landing off its centre misses it and stands on the body.
TEST_F(Hazards, AStompMeetsTheHeadOnlyWithinItsHalfWidth) {
  struct Case {
    double halfWidth, offset;
    bool stomped;
  };
  for (const Case c : {Case{17, 30, true}, Case{14, 30, false}, Case{14, 0, true}}) {
    SCOPED_TRACE(::testing::Message() << c.halfWidth << " " << c.offset);
    levelConfig = dt2With([&](game::LevelConfig& lc) { lc.enemies[9].headHalfWidth = c.halfWidth; });
    const auto config = levelConfig;
    eng.scenes().registerScene(config->scene, [config](engine::Engine& e) { return std::make_unique<game::LevelScene>(e, config); });
    eng.scenes().gotoScene("spc1");
    eng.advanceMs(100);
    eng.scenes().removeScene(sceneName());
    enter();
    auto e = enemy(10);
    putPlayer(e->x() + c.offset, e->y() - 108);
    eng.advanceMs(300);
    EXPECT_EQ(st().sequenceFlag(10), c.stomped);
  }
}

}  // namespace
