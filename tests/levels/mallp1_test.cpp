// Level 3's first part on its committed document: the goal's hand-over to the second part,
// the scripted run in both variants, the one coin key, and where the balls are parked.
#include <gtest/gtest.h>

#include "tests/levels/level_on_its_document.h"

namespace {

using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// One frame at 60 per second, about 16.67 ms, used below as the margin around a step's due time.
constexpr double kFrame = 1000.0 / 60;

// The scene name is held twice: enter() uses the one given to the base constructor, lv() here the
// one scene() returns. The two must agree, or lv() looks for a level that was never entered and
// dereferences null.
class Mallp1Level : public LevelOnItsDocument {
 protected:
  // One list serves both variants: every transit an exit of either scene can lead to in these
  // tests is registered, including the second part's load scenes.
  explicit Mallp1Level(const std::string& scene)
      : LevelOnItsDocument(scene, {"mallp1load", "mallp1reload", "mallp1return", "mallp2load", "mallp1loadChal",
                                   "mallp1reloadChal", "mallp1returnChal", "mallp2loadChal"}) {}
  Mallp1Level() : Mallp1Level("mallp1") {}

  game::LevelScene& lv() { return *dynamic_cast<game::LevelScene*>(eng.scenes().find(scene())); }
  virtual std::string scene() const { return "mallp1"; }
  std::shared_ptr<engine::DocumentSprite> sheet(std::size_t p) { return lv().buttonList.list.at(p); }
  // Positions under a tag count from 1, here and in the other spritesByTag lookups.
  std::shared_ptr<engine::DocumentSprite> runner(std::size_t k) { return lv().document()->spritesByTag("RANDOM2T").at(k); }
  void tap(const std::shared_ptr<engine::DocumentSprite>& s) {
    ASSERT_TRUE(s);
    eng.input().touch(1, engine::TouchPhase::began, s->x(), s->y());
    eng.input().touch(1, engine::TouchPhase::ended, s->x(), s->y());
  }
  // Runs no frame itself, so a caller has to run some before it looks for the effect of the
  // contact.
  void standAt(const engine::DocumentSprite& s) {
    auto p = lv().player().lock();
    p->setPosition(s.x(), s.y());
  }
  void reachTheGoal() {
    standAt(*lv().document()->spritesByTag("MORE2").at(1));
    // At most 60 frames, about a second, and it stops at the first cleared frame so that later
    // waits count from the clearing.
    for (int i = 0; i < 60 && lv().phase() != LevelPhase::phaseCleared; ++i) eng.runFrame();
    ASSERT_EQ(lv().phase(), LevelPhase::phaseCleared);
  }
  // Puts the player on the trigger and runs until the run has started; its time.
  double fireTheTrigger() {
    standAt(*lv().document()->spritesByTag("SLIDET").at(1));
    for (int i = 0; i < 30 && lv().state().value("trigger") != 2; ++i) eng.runFrame();
    EXPECT_EQ(lv().state().value("trigger"), 2);
    // Read after the frame in which the value 2 was first seen, so it can be slightly later than
    // the start itself. A step due at 1050 ms is therefore due no later than this time plus 1050.
    return eng.clock().nowMs();
  }
};

// --- the hand-over ------------------------------------------------------------------------

struct HandOverCase {
  const char* scene;
  // False means that the buttons are reached through the pause menu instead.
  bool goalFirst;
  bool quit;           // else restart
  const char* target;  // empty: the button is not there, nothing happens
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter when a case fails.
void PrintTo(const HandOverCase& c, std::ostream* os) {
  *os << c.scene << (c.goalFirst ? " after the goal, " : " before the goal, ") << (c.quit ? "quit" : "restart");
}

class HandOver : public Mallp1Level, public ::testing::WithParamInterface<HandOverCase> {
 protected:
  // GetParam() already works in a constructor, because GoogleTest sets the parameter before it
  // builds the fixture.
  HandOver() : Mallp1Level(GetParam().scene) {}
  std::string scene() const override { return GetParam().scene; }
};

TEST_P(HandOver, LeadsWhereThePartStandsAfterTwoSecondsWithAFade) {
  const HandOverCase& c = GetParam();
  enter();
  eng.advanceMs(500);
  const auto& at = lv().config().buttons;
  if (c.goalFirst) {
    reachTheGoal();
    // Gives the cleared level time to show its buttons before their visibility is checked.
    eng.advanceMs(300);
    EXPECT_TRUE(sheet(at.quit)->visible());
    EXPECT_FALSE(sheet(at.restart)->visible()) << "restart is not offered after the goal";
    EXPECT_FALSE(sheet(at.failedBanner)->visible());
    EXPECT_FALSE(sheet(at.pause)->visible());
    EXPECT_FALSE(sheet(at.resume)->visible());
  } else {
    tap(sheet(at.pause));
    eng.advanceMs(100);
  }
  // After the goal the restart button is hidden, but the touch is still sent to its position: a
  // hidden button must not react.
  tap(sheet(c.quit ? at.quit : at.restart));
  // Stops two frames short of the delay, at about 1967 ms. The 1100 ms that follow end at about
  // 3067 ms, past the delay and a further second for the fade.
  eng.advanceMs(2000 - 2 * kFrame);
  EXPECT_EQ(eng.scenes().current(), scene()) << "not before 2000 ms";
  eng.advanceMs(1100);
  // With no target the level must still be current and still cleared, so the tap changed neither.
  if (*c.target) {
    EXPECT_EQ(eng.scenes().current(), c.target);
  } else {
    EXPECT_EQ(eng.scenes().current(), scene());
    EXPECT_EQ(lv().phase(), LevelPhase::phaseCleared);
  }
}

// Both scenes, before and after the goal, quit and restart: 2 x 2 x 2 = 8 cases. After the goal,
// quit leads on to the second part's load scene.
INSTANTIATE_TEST_SUITE_P(
    Exits, HandOver,
    ::testing::Values(HandOverCase{"mallp1", false, true, "mallp1return"}, HandOverCase{"mallp1", false, false, "mallp1reload"},
                      HandOverCase{"mallp1", true, true, "mallp2load"}, HandOverCase{"mallp1", true, false, ""},
                      HandOverCase{"mallp1Chal", false, true, "mallp1returnChal"},
                      HandOverCase{"mallp1Chal", false, false, "mallp1reloadChal"},
                      HandOverCase{"mallp1Chal", true, true, "mallp2loadChal"}, HandOverCase{"mallp1Chal", true, false, ""}));

// --- the scripted run -------------------------------------------------------------------

struct RunCase {
  const char* scene;
  bool crowdLeaves;  // hidden 5050 ms after the trigger
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.scene; }

class ScriptedRun : public Mallp1Level, public ::testing::WithParamInterface<RunCase> {
 protected:
  ScriptedRun() : Mallp1Level(GetParam().scene) {}
  std::string scene() const override { return GetParam().scene; }
};

TEST_P(ScriptedRun, RunsOnItsOwnClockThroughAPauseAndLeavesOnlyInNormalMode) {
  enter();
  eng.advanceMs(500);
  // Without this check, a runner that moved from the start would pass for one the trigger had set
  // off.
  for (std::size_t k = 1; k <= 5; ++k) ASSERT_FALSE(runner(k)->pathRunning()) << "runner " << k << " before the trigger";
  const double fired = fireTheTrigger();
  for (std::size_t k = 1; k <= 4; ++k) EXPECT_TRUE(runner(k)->pathRunning()) << "runner " << k;
  EXPECT_FALSE(runner(5)->pathRunning());

  // Paused before runner 5's start: the run waits under the menu, and after the resume every
  // step comes as late as the pause lasted.
  eng.advanceMs(300);
  tap(sheet(lv().config().buttons.pause));
  const double paused = eng.clock().nowMs();
  // Longer than the run has left: 300 + 4000 ms lies beyond the step at 3050 ms, so a run that
  // ignored the pause would already have moved "trigger" to 3.
  eng.advanceMs(4000);
  for (std::size_t k = 1; k <= 5; ++k) EXPECT_FALSE(runner(k)->pathRunning()) << "runner " << k << " under the menu";
  EXPECT_EQ(lv().state().value("trigger"), 2);
  tap(sheet(lv().config().buttons.resume));
  const double late = eng.clock().nowMs() - paused;
  for (std::size_t k = 1; k <= 4; ++k) EXPECT_TRUE(runner(k)->pathRunning()) << "runner " << k << " after resume";
  // Advances by what is left until the due time, not by a fixed amount. Paused 300 ms in and held
  // for 4000, the clock stands at fired + 4300 and the target at fired + 5050, so 750 ms and a
  // frame remain.
  eng.advanceMs(fired + late + 1050 + kFrame - eng.clock().nowMs());
  EXPECT_TRUE(runner(5)->pathRunning()) << "runner 5 at 1050 ms of play";
  eng.advanceMs(fired + late + 3050 + kFrame - eng.clock().nowMs());
  EXPECT_EQ(lv().state().value("trigger"), 3);

  eng.advanceMs(fired + late + 5050 + kFrame - eng.clock().nowMs());
  for (std::size_t k = 1; k <= 5; ++k) EXPECT_EQ(runner(k)->visible(), !GetParam().crowdLeaves) << "runner " << k;

  // The marker acts once.
  standAt(*lv().document()->spritesByTag("SLIDET").at(1));
  // A marker that acted again would set the value back to 2.
  eng.advanceMs(300);
  EXPECT_EQ(lv().state().value("trigger"), 3);
}

INSTANTIATE_TEST_SUITE_P(Variants, ScriptedRun, ::testing::Values(RunCase{"mallp1", true}, RunCase{"mallp1Chal", false}));

// --- the one coin -------------------------------------------------------------------------

class Mallp1 : public Mallp1Level {
 protected:
  // Hides the base's version: it lets 200 ms of play pass first, so that a pending write can
  // arrive, skips entries whose value tests false, and does not sort. Every call moves the clock
  // on.
  std::vector<std::string> storedKeys() {
    eng.advanceMs(200);
    std::vector<std::string> keys;
    for (const auto& v : eng.store().storedValues())
      if (v.value) keys.push_back(v.key);
    return keys;
  }
};

TEST_F(Mallp1, TheCoinWritesLv3s1AtPickupAndNothingElseIsEverWritten) {
  enter();
  eng.advanceMs(500);
  EXPECT_TRUE(storedKeys().empty());
  standAt(*lv().collectList.at(2));
  eng.advanceMs(100);
  EXPECT_EQ(storedKeys(), std::vector<std::string>{"lv3s1"}) << "written at the pickup";
  // Defeated, then restarted: the key stays, and the coin is gone on the next entry.
  lv().state().clife = 1;
  standAt(*lv().enemy(6).lock());
  for (int i = 0; i < 240 && lv().phase() != LevelPhase::phaseFailed; ++i) eng.runFrame();
  ASSERT_EQ(lv().phase(), LevelPhase::phaseFailed);
  tap(sheet(lv().config().buttons.restart));
  eng.advanceMs(3200);
  EXPECT_EQ(eng.scenes().current(), "mallp1reload");
  // Drops the played level so that enter() meets a newly built one, whose coin has to be hidden
  // from the stored key and not from leftover state.
  eng.scenes().removeScene("mallp1");
  enter();
  EXPECT_FALSE(lv().collectList.at(2)->visible());
  // Checked besides visibility, since a coin that was merely hidden could still be picked up.
  EXPECT_FALSE(lv().collectList.at(2)->fields().flag("active"));
  reachTheGoal();
  tap(sheet(lv().config().buttons.quit));
  eng.advanceMs(3200);
  EXPECT_EQ(eng.scenes().current(), "mallp2load");
  EXPECT_EQ(storedKeys(), std::vector<std::string>{"lv3s1"}) << "no map key, no guard";
}

class Mallp1Chal : public Mallp1Level {
 protected:
  Mallp1Chal() : Mallp1Level("mallp1Chal") {}
  std::string scene() const override { return "mallp1Chal"; }
};

TEST_F(Mallp1Chal, SavesNothingAndItsHeartAndCoinAreOutOfPlay) {
  enter();
  eng.advanceMs(500);
  // Position 1 is the heart and 2 the coin. The player is put on each, so the life count, the
  // heart display and the store below show that neither can be collected while hidden.
  for (std::size_t p : {1u, 2u}) {
    EXPECT_FALSE(lv().collectList.at(p)->visible()) << p;
    standAt(*lv().collectList.at(p));
    eng.advanceMs(200);
  }
  EXPECT_EQ(lv().state().clife, 1);
  EXPECT_FALSE(sheet(lv().config().buttons.heart2)->visible());
  reachTheGoal();
  eng.advanceMs(500);
  // Asks the store directly, so that even a key holding a false value would fail here.
  EXPECT_TRUE(eng.store().storedValues().empty());
}

// A parked ball still hurts while another ball is out: balls 1 to 3 wait inside the floor
// under their stages, 4 and 5 far over the mezzanine.
TEST_F(Mallp1, ParkedBallsLieWhereThePlayerCannotBe) {
  enter();
  auto floors = lv().document()->spritesByTag("SOLID");
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    auto b = lv().ball(k).lock();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->visible());
    // Balls are numbered from 1, but their configuration array starts at 0.
    EXPECT_EQ(b->y(), lv().config().balls[k - 1].parkY);
    if (k <= 3) {
      bool buried = false;
      // One floor that covers the ball is enough. Its centre must lie within the floor's width,
      // and 20 units above and below it must still be inside: a floor at y 100 with height 80
      // spans 60 to 140, so the ball's y must be between 80 and 120.
      for (std::size_t i = 1; i <= floors.size(); ++i) {
        auto f = floors.at(i);
        buried |= std::abs(b->x() - f->x()) < f->width() / 2 && b->y() - 20 > f->y() - f->height() / 2 &&
                  b->y() + 20 < f->y() + f->height() / 2;
      }
      EXPECT_TRUE(buried);
    } else {
      // The mezzanine's top is at -61; a jump lifts the player's head about 230 over a floor.
      EXPECT_LT(b->y() + 20, -61 - 90 - 140 - 100);
    }
  }
}

}  // namespace
