#include <gtest/gtest.h>

#include "tests/runtime/level_fixture.h"
#include "transit/transit_scene.h"

namespace {

using namespace level_testing;
using engine::TouchPhase;
using game::LevelPhase;

class Flows : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    transit::registerTransitScenes(eng.scenes());  // the real dt2load, dt2reload and dt2return
  }
  bool stored(const std::string& key, bool value) { return eng.store().openSaveBox(key).valueEquals(key, value); }
  bool hasValue(const std::string& key) { return eng.store().openSaveBox(key).value(key).has_value(); }
  void reachGoal() {
    putPlayer(kGoalX, kGroundTop - 45);
    runUntil([&] { return level().phase() == LevelPhase::phaseCleared; }, 300);
  }
  void fallOut() {
    putPlayer(0, kOutY);
    runUntil([&] { return !st().alive; }, 300);
  }
  void hitByBall() {
    ball(1)->setY(kGroundTop - 45);
    st().isActive = true;
    putPlayer(ball(1)->x(), kGroundTop - 45);
    runUntil([&] { return st().cvisible; }, 300);
    // Away again inside the window: the end of a harmful contact counts as a hit too.
    putPlayer(0, kGroundTop - 45);
    eng.runFrames(2);
    st().isActive = false;
  }
  // Enters dt2 again the way its reload scene does, once the old one has gone.
  void reenterAfterRestart() {
    eng.advanceMs(2000 + 2000 + 1000 + 1100);
    ASSERT_EQ(eng.scenes().current(), "dt2");
  }
};

TEST_F(Flows, TheClearScreenMarksTheCoinsTakenAndWritesTheFirstClear) {
  eng.store().commitKeys({{"lv7s3", true}});  // taken in an earlier run
  enter();
  standOnGround(0);
  putPlayer(kCoinX[0], kPickupY);
  eng.advanceMs(100);
  plays();
  reachGoal();
  const double goal = now();
  ASSERT_EQ(level().phase(), LevelPhase::phaseCleared);
  auto& sheet = level().buttonList;
  EXPECT_TRUE(visible(sheet[17]));
  EXPECT_EQ(sheet.list.at(17)->x(), 350);
  EXPECT_EQ(sheet.list.at(19)->x(), 350);
  EXPECT_EQ(sheet.list.at(23)->x(), 420);
  for (std::size_t p : {18, 19, 20}) EXPECT_TRUE(visible(sheet[p])) << p;
  EXPECT_TRUE(visible(sheet[21]));
  EXPECT_FALSE(visible(sheet[22]));
  EXPECT_TRUE(visible(sheet[23]));
  EXPECT_FALSE(visible(sheet[24]));
  EXPECT_FALSE(visible(st().resumeBtn));
  EXPECT_TRUE(visible(st().quitBtn));
  EXPECT_TRUE(visible(st().restartBtn));
  EXPECT_FALSE(visible(st().pause2sBtn));
  EXPECT_FALSE(visible(st().heart1));
  EXPECT_FALSE(level().world().running());
  EXPECT_TRUE(played(plays(), "coins3.wav"));

  // The unlock handshake: the reveal flag at once, the guard 210 ms later.
  EXPECT_TRUE(stored("owm8anim", true));
  EXPECT_FALSE(hasValue("owm8animMall"));
  eng.advanceMs(150);
  EXPECT_FALSE(hasValue("owm8animMall"));
  runUntil([&] { return hasValue("owm8animMall"); }, 200);
  EXPECT_NEAR(now() - goal, 210, 17);
  EXPECT_TRUE(stored("owm8animMall", false));

  // A later clear writes neither key.
  eng.store().commitKeys({{"owm8anim", false}});  // as the map consumes it
  tap(st().restartBtn.lock());
  reenterAfterRestart();
  EXPECT_FALSE(collect(2)->visible());  // the coin taken before stays taken
  reachGoal();
  eng.advanceMs(400);
  EXPECT_TRUE(stored("owm8anim", false));
  EXPECT_TRUE(stored("owm8animMall", false));
}

TEST_F(Flows, QuitWithinTheGuardDelayStillWritesTheGuard) {
  enter();
  standOnGround(0);
  reachGoal();
  tap(st().quitBtn.lock());
  EXPECT_EQ(level().phase(), LevelPhase::phaseLeaving);
  // The teardown left one timer of the level: the 2000 ms one into dt2return.
  EXPECT_EQ(level().timers().pendingCount(), 1u);
  eng.advanceMs(300);
  EXPECT_TRUE(stored("owm8animMall", false));
  EXPECT_TRUE(stored("owm8anim", true));
  eng.advanceMs(1800);
  EXPECT_EQ(eng.scenes().current(), "dt2return");
  eng.advanceMs(1100);
  EXPECT_EQ(eng.scenes().find("dt2"), nullptr);  // removed by dt2return: the release ran
  EXPECT_FALSE(eng.bus().has("frame", "crateMain"));
  EXPECT_FALSE(eng.bus().has("charCollide", "crate"));
  EXPECT_FALSE(eng.bus().has("frame", game::LevelCamera::kListenerName));
}

TEST_F(Flows, QuitAndRestartLeaveNothingPending) {
  enter();
  standOnGround(0);
  stompAndStepAside(1);  // an attack sequence pending
  hitByBall();           // and a hurt sequence
  tap(st().pause2sBtn.lock());
  EXPECT_GE(level().timers().pendingCount(), 5u);
  tap(st().restartBtn.lock());
  EXPECT_EQ(level().timers().pendingCount(), 1u);
  EXPECT_FALSE(level().player());
  EXPECT_FALSE(level().enemy(1));
  EXPECT_FALSE(st().restartBtn);
  EXPECT_FALSE(level().pauseOverlay);
  EXPECT_EQ(eng.audio().state(1).status, engine::ChannelStatus::idle);
  EXPECT_TRUE(eng.activityIndicator());
  eng.advanceMs(2100);
  EXPECT_EQ(eng.scenes().current(), "dt2reload");
  reenterAfterRestart();
  EXPECT_EQ(level().phase(), LevelPhase::phasePlaying);
  EXPECT_FALSE(st().sequenceFlag(1));
  EXPECT_EQ(ball(1)->y(), 551);
  EXPECT_EQ(st().clife, 2);
}

TEST_F(Flows, ADefeatedPlayerCanNeitherClearNorRegainALife) {
  enter();
  standOnGround(0);
  hitByBall();
  eng.advanceMs(2300);
  fallOut();
  ASSERT_EQ(level().phase(), LevelPhase::phaseDefeated);
  putPlayer(kHeartX, kPickupY);
  eng.advanceMs(100);
  EXPECT_EQ(st().clife, 1);
  EXPECT_TRUE(collect(1));
  putPlayer(kGoalX, kGroundTop - 45);
  eng.advanceMs(100);
  EXPECT_NE(level().phase(), LevelPhase::phaseCleared);
  EXPECT_FALSE(hasValue("owm8anim"));
  eng.advanceMs(2000);
  EXPECT_EQ(level().phase(), LevelPhase::phaseFailed);
}

TEST_F(Flows, TheFailedScreenComesOnce1800MsAfterTheFallWhateverContactsFollow) {
  enter();
  standOnGround(0);
  plays();
  fallOut();
  const double fell = now();
  EXPECT_FALSE(st().playEnabled);
  EXPECT_FALSE(visible(st().pause2sBtn));
  EXPECT_EQ(st().clife, 2);  // the fall costs no life; the run is over all the same
  // The player falls on through the zone, which ends its contacts and starts new ones.
  eng.advanceMs(500);
  putPlayer(0, kOutY);
  eng.advanceMs(200);
  EXPECT_EQ(st().handles["testendpause"].pendingCount(), 1u);
  const double failed = runUntil([&] { return level().phase() == LevelPhase::phaseFailed; }, 3000);
  EXPECT_NEAR(failed - fell, 1800, 17);
  EXPECT_TRUE(visible(level().buttonList[24]));
  EXPECT_FALSE(visible(st().resumeBtn));
  EXPECT_FALSE(visible(st().leftBtn));
  eng.advanceMs(3000);
  EXPECT_EQ(level().phase(), LevelPhase::phaseFailed);
}

TEST_F(Flows, TheHeartPickupGivesTheSecondLifeBackOnce) {
  enter();
  standOnGround(0);
  putPlayer(kHeartX, kPickupY);
  eng.advanceMs(100);
  EXPECT_TRUE(collect(1));  // both lives: it stays for later
  putPlayer(0, kGroundTop - 45);
  eng.advanceMs(100);
  hitByBall();
  ASSERT_EQ(st().clife, 1);
  plays();
  putPlayer(kHeartX, kPickupY);
  eng.advanceMs(100);
  EXPECT_EQ(st().clife, 2);
  EXPECT_TRUE(visible(st().heart2));
  EXPECT_FALSE(level().collectList[1]);
  EXPECT_EQ(count(plays(), "heart.wav"), 1);
}

// The hurt hides the controls and its 450 ms step shows them: the menu holds that step, and
// the resume shows no control the hurt hid.
TEST_F(Flows, NoPendingStepShowsControlsOverAMenu) {
  enter();
  standOnGround(0);
  hitByBall();
  eng.advanceMs(200);
  tap(st().pause2sBtn.lock());
  eng.advanceMs(600);
  EXPECT_FALSE(visible(st().leftBtn));
  EXPECT_FALSE(visible(st().jumpBtn));
  tap(st().resumeBtn.lock());
  EXPECT_FALSE(visible(st().jumpBtn));
  eng.advanceMs(200);
  EXPECT_FALSE(visible(st().jumpBtn));
  eng.advanceMs(100);
  EXPECT_TRUE(visible(st().leftBtn));
  EXPECT_TRUE(visible(st().jumpBtn));
}

TEST_F(Flows, NoJumpOrHurtStepActsAfterTheRunIsOver) {
  enter();
  standOnGround(0);
  hitByBall();  // its 450 ms step is pending when the player falls out
  fallOut();
  eng.advanceMs(600);  // the hurt's 450 ms step
  EXPECT_FALSE(visible(st().leftBtn));
  EXPECT_FALSE(visible(st().jumpBtn));
}

TEST_F(Flows, AJumpsStepAfterTheGoalLeavesThePlayersAnimation) {
  enter();
  standOnGround(kGoalX - 200);
  press(st().jumpBtn.lock(), TouchPhase::began);
  ASSERT_TRUE(st().charinjump);
  reachGoal();
  ASSERT_EQ(level().phase(), LevelPhase::phaseCleared);
  const std::string held = animation();
  eng.advanceMs(700);
  EXPECT_EQ(animation(), held);
}

}  // namespace

// The HUD is live during the 1000 ms fade-in; the start step must not run the level under a
// menu or after a quit or restart has begun.
class DuringTheFadeIn : public Flows {
 protected:
  void enterAndStopAt400() {
    entered = eng.clock().frame();
    eng.scenes().gotoScene(sceneName(), engine::Effect::fade, 1000);
    eng.endOfEvent();
    eng.advanceMs(400);
    y0 = player()->y();
  }
  double y0 = 0;
  std::int64_t entered = 0;
};

// The fade waits behind the menu with the rest of the level, however long the pause: the
// start step comes with what the fade had left after the resume.
TEST_F(DuringTheFadeIn, APauseHoldsTheFadeSoTheStartStepComesItsRestAfterTheResume) {
  enterAndStopAt400();
  const std::int64_t left = entered + 60 - eng.clock().frame();  // frames of the fade
  tap(st().pause2sBtn.lock());
  eng.advanceMs(1500);
  EXPECT_EQ(level().phase(), LevelPhase::phasePaused);
  EXPECT_TRUE(eng.scenes().transitioning());
  EXPECT_EQ(player()->y(), y0);  // nothing fell under the menu
  tap(st().resumeBtn.lock());
  EXPECT_EQ(level().phase(), LevelPhase::phaseLoading);
  eng.runFrames(static_cast<int>(left - 1));
  EXPECT_EQ(level().phase(), LevelPhase::phaseLoading);
  eng.runFrame();
  EXPECT_EQ(level().phase(), LevelPhase::phasePlaying);
  eng.advanceMs(500);
  EXPECT_GT(player()->y(), y0);  // the physics runs
}

TEST_F(DuringTheFadeIn, AResumeBeforeTheStartStepLeavesTheWorldToIt) {
  enterAndStopAt400();
  tap(st().pause2sBtn.lock());
  eng.advanceMs(100);
  tap(st().resumeBtn.lock());
  EXPECT_EQ(level().phase(), LevelPhase::phaseLoading);
  eng.advanceMs(300);
  EXPECT_EQ(player()->y(), y0);  // still fading in: nothing moves under physics
  eng.advanceMs(400);
  EXPECT_EQ(level().phase(), LevelPhase::phasePlaying);
  eng.advanceMs(300);
  EXPECT_GT(player()->y(), y0);
}

TEST_F(DuringTheFadeIn, QuitOrRestartLeavesTheLevelStillAndTheIndicatorOn) {
  for (const auto& [button, target] : {std::pair{15, "dt2return"}, std::pair{13, "dt2reload"}}) {
    SCOPED_TRACE(target);
    enterAndStopAt400();
    tap(st().pause2sBtn.lock());
    tap(button == 15 ? st().quitBtn.lock() : st().restartBtn.lock());
    eng.advanceMs(700);  // the start step
    EXPECT_EQ(level().phase(), LevelPhase::phaseLeaving);
    EXPECT_TRUE(eng.activityIndicator());
    EXPECT_FALSE(level().world().running());
    EXPECT_EQ(eng.scenes().find("dt2load"), nullptr);
    eng.advanceMs(1400);
    EXPECT_EQ(eng.scenes().current(), target);
    eng.advanceMs(4100);  // on to the map, or back into the level
    if (button == 13) {
      EXPECT_EQ(level().phase(), LevelPhase::phasePlaying);
    }
  }
}
