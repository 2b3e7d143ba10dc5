// The final level on its documents: the boss fight's stages, its win, the hits on the player,
// the pause around the fight, quit and restart, and the faults mended in it.
#include <gtest/gtest.h>

#include "tests/levels/level_on_its_document.h"

namespace {

using engine::physics::ContactPhase;
using game::LevelPhase;

// The tests tell the two modes apart by `lives` alone: 2 takes the normal branches and 1 is
// treated as challenge. A row with any other count would skip the first hit's checks and still be
// judged as normal.
struct Mode {
  const char* scene;
  int stomps;      // the last one wins
  double ballY;    // where an attack shows the ball
  int lives;
  // Where the quit button leads; `reloadScene` below is where restart leads.
  const char* returnScene;
  const char* reloadScene;
};
// gtest finds this by argument-dependent lookup, and PrintToStringParamName turns its output into
// the test's name. The text must therefore be unique per row and hold only letters, digits and
// underscores.
void PrintTo(const Mode& m, std::ostream* os) { *os << m.scene; }
const Mode kModes[] = {{"spc7f", 5, 111, 2, "spc7freturn", "spc7reload"},
                       {"spc7f2", 9, -31, 1, "spc7f2return", "spc7f2reload"}};

// The fight on the mode's document, the scenes around it stand-ins.
class Fight : public level_testing::LevelOnItsDocument {
 protected:
  explicit Fight(const Mode& m)
      : LevelOnItsDocument(m.scene, {"spc7load", "spc7f2load", "spc7freturn", "spc7f2return", "spc7reload",
                                     "spc7f2reload", "story5final", "story5finalbegin"}),
        mode(m) {}
  Mode mode;
  // Locked afresh at each call, so no test keeps the boss alive through a stored pointer by
  // accident. The result is null once the enemy is gone, so the helpers built on it are for use
  // while the boss exists.
  std::shared_ptr<engine::DocumentSprite> boss() { return lv().enemy(1).lock(); }
  std::shared_ptr<engine::DocumentSprite> ball() { return lv().aballList.at(1); }
  // The boss's "lives" field counts up here: it is 1 before the first attack ends and k + 1 after
  // the k-th.
  double stage() { return boss()->fields().num("lives"); }
  void trigger() { contact(sprite("TESTBG", 1), 1, 1); }
  // The two numbers make this a stomp. The same sprite met with 1, 1 is a touch of its body, which
  // hurts the player instead.
  void stompBoss() { contact(boss(), 2, 2); }
  // Stomps the boss through stage `upTo` - 1, each attack run to its end.
  void attacksUntil(int upTo) {
    // With `upTo` 5 this makes four stomps over 17000 ms and leaves the boss at stage 5, where the
    // next stomp wins.
    for (int k = 1; k < upTo; ++k) {
      stompBoss();
      // Past the attack's last step at 4200 ms, so the next stomp meets an active boss and no step
      // of this attack is left.
      eng.advanceMs(4250);
    }
  }
  // Asks by pressing the real button, then undoes a pause that took hold, so the level runs on
  // either way. It is not free of effects: a resume starts the player's animation again.
  bool pauseWorks() {
    tap(at().pause);
    const bool paused = lv().phase() == LevelPhase::phasePaused;
    if (paused) tap(at().resume);
    return paused;
  }
};

class FinalLevel : public Fight, public ::testing::WithParamInterface<Mode> {
 protected:
  // GetParam is static, so it can be read here although the WithParamInterface base is constructed
  // after Fight.
  FinalLevel() : Fight(GetParam()) {}
};

TEST_P(FinalLevel, EachStompButTheLastRunsAnAttackAndTheLastWinsHalfASecondLater) {
  play();
  trigger();
  EXPECT_EQ(st().value("bphase"), 0);
  EXPECT_EQ(boss()->animationName(), "bossWalkSuper");
  for (int k = 1; k < GetParam().stomps; ++k) {
    SCOPED_TRACE("stomp " + std::to_string(k));
    // Each check below is set at a fixed time from the stomp. Subtracting the current time from
    // that target keeps the steps from drifting, whatever time the calls between them use.
    const double t0 = eng.clock().nowMs();
    stompBoss();
    EXPECT_EQ(played("collision1.wav", 13), 1);
    EXPECT_EQ(boss()->animationName(), "bossCollisionAttack");
    stompBoss();  // the boss is inactive: no second stomp
    // `played` counts the plays since it was last asked, so the first stomp's sound is no longer
    // in this count.
    EXPECT_EQ(played("collision1.wav"), 0);
    EXPECT_FALSE(pauseWorks()) << "the pause button is dead through an attack";
    eng.advanceMs(t0 + 1170 - eng.clock().nowMs());
    EXPECT_TRUE(ball()->visible());
    EXPECT_DOUBLE_EQ(ball()->y(), GetParam().ballY);
    EXPECT_TRUE(st().isActive);
    eng.advanceMs(t0 + 4020 - eng.clock().nowMs());
    EXPECT_FALSE(ball()->visible());
    EXPECT_FALSE(st().isActive);
    EXPECT_DOUBLE_EQ(ball()->y(), 593);
    // Between two steps: the boss can be stomped again by 4120 ms, but the pause button stays dead
    // until the step at 4200 ms.
    eng.advanceMs(t0 + 4120 - eng.clock().nowMs());
    EXPECT_EQ(stage(), k + 1);
    EXPECT_TRUE(boss()->fields().flag("active"));
    EXPECT_TRUE(st().flag("aballmoving"));
    EXPECT_TRUE(st().flag("aballactive"));
    EXPECT_FALSE(pauseWorks()) << "not before 4200 ms";
    eng.advanceMs(t0 + 4220 - eng.clock().nowMs());
    EXPECT_FALSE(st().flag("aballactive"));
    EXPECT_TRUE(pauseWorks());
  }
  EXPECT_EQ(boss()->animationName(), "bossRunNormal") << "the last stage runs";
  // Called only to empty the count, so that the zero below speaks for the last stomp alone.
  played("collision1.wav");
  stompBoss();
  EXPECT_EQ(played("collision1.wav"), 0) << "the last stomp is silent";
  EXPECT_TRUE(eng.activityIndicator());
  EXPECT_FALSE(pauseWorks());
  // 480 ms and then 40 more close in on the half second from both sides: not leaving at 480,
  // leaving at 520.
  eng.advanceMs(480);
  EXPECT_NE(lv().phase(), LevelPhase::phaseLeaving);
  eng.advanceMs(40);
  EXPECT_EQ(lv().phase(), LevelPhase::phaseLeaving);
  EXPECT_FALSE(lv().player().lock());
}

TEST_P(FinalLevel, TheBodyHurtsAtTwoLivesAndDefeatsAtOneIntoTheFailedScreen) {
  play();
  trigger();
  contact(boss(), 1, 1);
  if (mode.lives == 2) {
    EXPECT_EQ(st().clife, 1);
    EXPECT_TRUE(st().enemycoll);
    EXPECT_EQ(played("charcollision.wav", 15), 1) << "a body hit sounds";
    // Waits out the hurt window that the first touch opened; a touch inside it would not take the
    // last life.
    eng.advanceMs(2300);
    contact(boss(), 1, 1);
  }
  EXPECT_FALSE(st().alive);
  EXPECT_EQ(played("defeat1.wav", 14), 1);
  // The defeat stops the walk in both modes; challenge also holds the ball's glow at once,
  // normal only with the failed screen.
  const bool challenge = mode.lives == 1;
  EXPECT_FALSE(boss()->pathRunning());
  EXPECT_FALSE(ball()->pathRunning());
  EXPECT_FALSE(boss()->animationPlaying());
  EXPECT_EQ(ball()->animationPlaying(), !challenge);
  // The failed screen is pinned between 1750 and 1850 ms after the defeat.
  eng.advanceMs(1750);
  EXPECT_EQ(ball()->animationPlaying(), !challenge) << "not before the failed screen";
  eng.advanceMs(100);
  EXPECT_FALSE(ball()->animationPlaying());
  EXPECT_FALSE(boss()->animationPlaying());
  EXPECT_EQ(lv().phase(), LevelPhase::phaseFailed);
  EXPECT_TRUE(sheet(17)->visible());
  EXPECT_FALSE(sheet(at().resume)->visible());
  EXPECT_TRUE(sheet(at().restart)->visible());
}

TEST_P(FinalLevel, ABallHitIsSilentAndADefeatMidAttackFreezesItWithTheBallShown) {
  play();
  trigger();
  stompBoss();
  // Inside the time the ball is shown, which the stomp test checks from 1170 ms and finds over by
  // 4020 ms.
  eng.advanceMs(1200);
  played("charcollision.wav");
  contact(ball(), 1, 1);
  if (mode.lives == 2) {
    EXPECT_EQ(st().clife, 1);
    EXPECT_FALSE(st().enemycoll);
    EXPECT_EQ(played("charcollision.wav"), 0);
    // 1200 + 2300 puts the second hit at 3500 ms of the attack, before the ball goes.
    eng.advanceMs(2300);  // past the hurt's safe time, the ball still shown
    contact(ball(), 1, 1);
  }
  EXPECT_FALSE(st().alive);
  // Long enough for every remaining step of the attack to have come due. The stage still at 1 and
  // the ball still visible show that the defeat held them back.
  eng.advanceMs(4000);
  EXPECT_EQ(lv().phase(), LevelPhase::phaseFailed);
  EXPECT_TRUE(ball()->visible()) << "the frozen attack keeps its ball";
  EXPECT_EQ(boss()->animationName(), "bossCollisionAttack");
  EXPECT_EQ(stage(), 1);
}

TEST_P(FinalLevel, AQuickStompIsNotEndedByTheOldAttacksLastStep) {
  play();
  trigger();
  stompBoss();
  // Inside the narrow gap where the boss is active again (by 4120 ms) but the first attack's last
  // step (4200 ms) is still to come.
  eng.advanceMs(4150);
  stompBoss();
  EXPECT_EQ(stage(), 2) << "the second stomp is taken";
  eng.advanceMs(100);  // the first attack's 4200 ms step
  EXPECT_TRUE(st().flag("aballactive"));
  EXPECT_FALSE(pauseWorks());
  // Now 4250 ms after the second stomp, so its own last step has freed the pause button.
  eng.advanceMs(4150);
  EXPECT_TRUE(pauseWorks());
}

TEST_P(FinalLevel, BeforeTheTriggerPauseAndResumeLeaveTheBossStandingAndTheLightsPulseThrough) {
  play();
  const double x = boss()->x();
  auto light = sprite("EFFECT", 1);
  tap(at().pause);
  const double alpha = light->alpha();
  eng.advanceMs(300);
  EXPECT_NE(light->alpha(), alpha) << "the lights pulse under the pause menu";
  eng.advanceMs(500);
  tap(at().resume);
  EXPECT_EQ(player()->animationFrame(), 1) << "resume plays the player's animation again";
  eng.advanceMs(500);
  EXPECT_EQ(boss()->x(), x);
  trigger();
  eng.advanceMs(500);
  EXPECT_NE(boss()->x(), x) << "the trigger sets it walking";
  // Meeting the trigger again during the walk must not move the fight on to another phase.
  trigger();
  EXPECT_EQ(st().value("bphase"), 0);
}

struct WinCase {
  Mode mode;
  bool fuller;  // final5movie as stored before the entry
  const char* story;
};
void PrintTo(const WinCase& w, std::ostream* os) { *os << w.mode.scene << (w.fuller ? "Fuller" : "Plain"); }
const WinCase kWins[] = {{kModes[0], false, "story5finalbegin"}, {kModes[0], true, "story5final"},
                         {kModes[1], false, "story5finalbegin"}, {kModes[1], true, "story5final"}};

class FinalLevelWin : public Fight, public ::testing::WithParamInterface<WinCase> {
 protected:
  FinalLevelWin() : Fight(GetParam().mode) {}
};

TEST_P(FinalLevelWin, PicksTheStoryByTheFullerEndingAndStoresTheModesKey) {
  const WinCase& w = GetParam();
  // Stored before `play()`, because the case is about the value the level finds when it is
  // entered.
  eng.store().openSaveBox("final5movie").commitValue("final5movie", w.fuller);
  play();
  trigger();
  attacksUntil(mode.stomps);
  stompBoss();
  eng.advanceMs(3700);
  EXPECT_EQ(eng.scenes().current(), w.story);
  const bool challenge = mode.lives == 1;
  // Each key lives in a save box of its own name. A key never written reads as false below, so
  // challenge without the fuller ending expects both to be false.
  auto key = [&](const char* k) { return eng.store().openSaveBox(k).value(k); };
  EXPECT_EQ(key("unlok").value_or(false), !challenge);
  EXPECT_EQ(key("hiddenimage").value_or(false), challenge && w.fuller);
}

// A pause while the boss walks, set off by the trigger or, before any trigger, by a stomp's
// return.
class FinalLevelWalking : public Fight, public ::testing::WithParamInterface<std::tuple<Mode, bool>> {
 protected:
  FinalLevelWalking() : Fight(std::get<0>(GetParam())) {}
  bool byTrigger() const { return std::get<1>(GetParam()); }
};

TEST_P(FinalLevelWalking, PauseHoldsBossAndBallAndResumeSetsThemOnReplayingBallAndPlayer) {
  play();
  if (byTrigger()) {
    trigger();
  } else {
    stompBoss();
    eng.advanceMs(4250);
    EXPECT_EQ(st().value("bphase"), 1);
  }
  ASSERT_TRUE(boss()->pathRunning());
  // A moment with the looping animations past their first frames.
  auto pastFirst = [](const std::shared_ptr<engine::DocumentSprite>& s) { return s->animationFrame() > 1; };
  // `runUntil` gives a negative number when the time runs out. All three must be past frame 1 at
  // the same moment, or a restarted animation could not be told from one that goes on.
  ASSERT_GE(runUntil([&] { return pastFirst(boss()) && pastFirst(ball()) && pastFirst(player()); }, 2000), 0);
  const int bossFrame = boss()->animationFrame();
  const double bossX = boss()->x(), ballX = ball()->x();
  tap(at().pause);
  EXPECT_FALSE(boss()->pathRunning());
  EXPECT_FALSE(ball()->pathRunning());
  for (const auto& s : {boss(), ball(), player()}) EXPECT_FALSE(s->animationPlaying());
  eng.advanceMs(500);
  EXPECT_EQ(boss()->x(), bossX);
  EXPECT_EQ(ball()->x(), ballX);
  tap(at().resume);
  EXPECT_TRUE(boss()->pathRunning());
  EXPECT_TRUE(ball()->pathRunning());
  EXPECT_EQ(boss()->animationFrame(), bossFrame) << "the boss's animation goes on where it stood";
  EXPECT_EQ(ball()->animationFrame(), 1) << "the ball's starts again";
  EXPECT_EQ(player()->animationFrame(), 1) << "the player's starts again";
  eng.advanceMs(300);
  EXPECT_NE(boss()->x(), bossX);
}

// Quit and restart from the failed screen of a defeat mid-attack, the attack's steps paused.
struct ExitCase {
  Mode mode;
  bool quit;
};
void PrintTo(const ExitCase& e, std::ostream* os) { *os << e.mode.scene << (e.quit ? "Quit" : "Restart"); }
const ExitCase kExits[] = {{kModes[0], true}, {kModes[0], false}, {kModes[1], true}, {kModes[1], false}};

class FinalLevelExit : public Fight, public ::testing::WithParamInterface<ExitCase> {
 protected:
  FinalLevelExit() : Fight(GetParam().mode) {}
};

TEST_P(FinalLevelExit, EntersItsSceneASecondLaterLeavingNothingPendingAndNoKeyChanged) {
  play();
  trigger();
  stompBoss();
  eng.advanceMs(1200);
  // With two lives the hits fall at 1200 and 3500 ms of the attack, both while the ball is shown.
  // The wait after the last one also covers the delay before the failed screen.
  for (int hit = 0; hit < mode.lives; ++hit) {
    contact(ball(), 1, 1);
    eng.advanceMs(2300);
  }
  ASSERT_EQ(lv().phase(), LevelPhase::phaseFailed);
  // Taken before the button is pressed, so that a key written on the way out would show up as a
  // difference.
  const auto keys = eng.store().storedValues();
  tap(GetParam().quit ? at().quit : at().restart);
  EXPECT_EQ(lv().timers().pendingCount(), 1u) << "only the way out";
  // 980 ms and then 40 more bracket the one-second way out.
  eng.advanceMs(980);
  EXPECT_EQ(eng.scenes().current(), mode.scene);
  EXPECT_EQ(eng.tweens().count(), 0u) << "the lights' pulse ended with them";
  eng.advanceMs(40);
  EXPECT_EQ(eng.scenes().current(), GetParam().quit ? mode.returnScene : mode.reloadScene);
  EXPECT_EQ(lv().timers().pendingCount(), 0u) << "none of the frozen attack's steps is left";
  EXPECT_TRUE(eng.store().storedValues() == keys) << "no key changed";
}

struct CameraCase {
  Mode mode;
  int w, h;
  double ox, oy;
};
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.mode.scene << "_" << c.w << "x" << c.h; }
// The 1200x720 rows are where the modes part: the vertical offset is 210 in normal and 205 in
// challenge. At 1280x740 both modes share 250 and 190.
const CameraCase kCameras[] = {
    {kModes[0], 1024, 768, 235, 215}, {kModes[0], 960, 640, 235, 215}, {kModes[0], 1136, 640, 250, 175},
    {kModes[0], 1280, 740, 250, 190}, {kModes[0], 1200, 720, 235, 210}, {kModes[1], 1280, 740, 250, 190},
    {kModes[1], 1200, 720, 235, 205},
};

class FinalLevelCamera : public Fight, public ::testing::WithParamInterface<CameraCase> {
 protected:
  // The size is set in the constructor so that it is in place before `play()` enters the level.
  FinalLevelCamera() : Fight(GetParam().mode) { eng.stage().setPixelSize(GetParam().w, GetParam().h); }
};

TEST_P(FinalLevelCamera, KeepsThePlayerAtTheOffsetsOfTheScreenShapeAndMode) {
  play();
  auto p = player();
  // The view moves against the player: at x = 100 with an offset of 235 it should stand at 135,
  // give or take 1.
  EXPECT_NEAR(lv().sceneView()->x(), -p->x() + GetParam().ox, 1);
  EXPECT_NEAR(lv().sceneView()->y(), -p->y() + GetParam().oy, 1);
}

INSTANTIATE_TEST_SUITE_P(ShapesAndModes, FinalLevelCamera, ::testing::ValuesIn(kCameras),
                         ::testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(ModesAndEndings, FinalLevelWin, ::testing::ValuesIn(kWins),
                         ::testing::PrintToStringParamName());

// Two modes by two ways of setting off make four tests. They need their own namer, since a printed
// tuple has brackets and commas, which a test name may not contain; this gives names such as
// spc7fByTrigger.
INSTANTIATE_TEST_SUITE_P(ModesAndSetOffs, FinalLevelWalking,
                         ::testing::Combine(::testing::ValuesIn(kModes), ::testing::Bool()), [](const auto& info) {
                           return std::string(std::get<0>(info.param).scene) +
                                  (std::get<1>(info.param) ? "ByTrigger" : "ByAStomp");
                         });

INSTANTIATE_TEST_SUITE_P(ModesAndButtons, FinalLevelExit, ::testing::ValuesIn(kExits),
                         ::testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(BothModes, FinalLevel, ::testing::ValuesIn(kModes), ::testing::PrintToStringParamName());

}  // namespace
