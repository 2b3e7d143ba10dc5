/*
 * Runs the level under altered configurations in three parameterised suites. Each fixture changes
 * levelConfig in its constructor, so the change is in place before SetUp runs and before enter()
 * starts the scene. The tests then drive the level by placing the player, tapping buttons and
 * advancing the engine's clock, and they read the outcome from sounds, visible sprites and scene
 * state. The two suites that leave the level also register the transit scenes, because quit and
 * restart lead into those.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "tests/runtime/level_fixture.h"
#include "transit/transit_scene.h"

// dt2 on the fixture with the options that later levels switch: where the hurt sound plays,
// the result screens of a sheet without some of its banner, slots and marks, and what the
// stop step leaves on screen.

namespace {

using namespace level_testing;
using game::LevelPhase;

// --- the hurt sound -------------------------------------------------------------------------------

struct HurtCase {
  const char* name;
  bool inWindow;
  // False means the player walks into an enemy's body, which sets enemycoll; a ball hit does not
  // set it.
  bool byBall;
  bool atHit;    // the hurt sound in the frame of the hit
  bool repeats;  // again on later contact events while enemycoll holds
};

void PrintTo(const HurtCase& c, std::ostream* os) { *os << c.name; }

class HurtSound : public LevelTest, public ::testing::WithParamInterface<HurtCase> {
 protected:
  HurtSound() {
    levelConfig = dt2With([](game::LevelConfig& c) { c.hurtSoundInWindow = GetParam().inWindow; });
  }
  // Reading plays() also uses up what it returns, so each call counts only the sounds since the
  // previous read. The body case relies on this: a sound at the hit, then none at the next check.
  int sounds() { return count(plays(), "charcollision.wav"); }
};

TEST_P(HurtSound, PlaysAtTheHitOrOnEveryContactOfTheWindow) {
  const auto& c = GetParam();
  enter();
  standOnGround(0);
  plays();
  if (c.byBall) {
    ball(1)->setY(kGroundTop - 45);
    // The ball hurts only while this flag is set, so it is set by hand here instead of running a
    // whole attack sequence.
    st().isActive = true;
    putPlayer(ball(1)->x(), kGroundTop - 45);
  } else {
    putPlayer(enemy(7)->x() - 25, kGroundTop - 45);
  }
  const double hit = runUntil([&] { return st().cvisible; }, 500);
  ASSERT_GE(hit, 0);
  EXPECT_EQ(sounds() > 0, c.atHit);

  // Stepping out of the hazard ends its contact: one more event inside the 450 ms.
  putPlayer(0, kGroundTop - 45);
  eng.runFrames(3);
  st().isActive = false;
  // For a body hit the 450 ms window must still be open after these frames, or a missing repeat
  // would prove nothing.
  ASSERT_TRUE(c.byBall || st().enemycoll);
  EXPECT_EQ(sounds() > 0, c.repeats);

  // Past the window a landing is silent.
  runUntil([&] { return now() - hit > 500; }, 1000);
  ASSERT_FALSE(st().enemycoll);
  plays();
  putPlayer(0, kGroundTop - 80);
  // Seeing canJump drop to 0 and return to 1 proves that a landing took place. runUntil gives a
  // negative value on timeout, which fails the assertion.
  ASSERT_GE(runUntil([&] { return level().crate.canJump == 0; }, 300), 0);
  ASSERT_GE(runUntil([&] { return level().crate.canJump == 1; }, 1000), 0);
  EXPECT_EQ(sounds(), 0);
}

// With the option on, the sound depends on enemycoll. That is why ballInWindow expects silence
// both at the hit and afterwards, while bodyInWindow expects the sound both times.
INSTANTIATE_TEST_SUITE_P(Cases, HurtSound,
                         ::testing::Values(HurtCase{"body", false, false, true, false}, HurtCase{"ball", false, true, true, false},
                                           HurtCase{"bodyInWindow", true, false, true, true},
                                           HurtCase{"ballInWindow", true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- result screens by sheet ------------------------------------------------------------------------

struct SheetCase {
  const char* name;
  std::size_t sheet;  // BUTTON sprites in the document
  std::function<void(game::LevelConfig&)> change;
  std::set<std::size_t> shownAtClear;  // with the first coin taken
  std::size_t failedBanner;
  std::size_t clearBanner;  // 0: none
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class ResultSheets : public LevelTest, public ::testing::WithParamInterface<SheetCase> {
 protected:
  ResultSheets() {
    levelConfig = dt2With(GetParam().change);
    buttons = GetParam().sheet;
  }
  void SetUp() override {
    LevelTest::SetUp();
    transit::registerTransitScenes(eng.scenes());
  }
  // Positions on the sheet count from 1, which leaves 0 free to mean "none" in the configuration.
  std::set<std::size_t> shown() {
    std::set<std::size_t> out;
    for (std::size_t p = 1; p <= level().buttonList.list.size(); ++p)
      if (visible(level().buttonList[p])) out.insert(p);
    return out;
  }
  // ASSERT_TRUE returns from this helper on a null sprite, before the dereferences, but the
  // calling test carries on.
  static void expectAt(const std::shared_ptr<engine::DocumentSprite>& s, double x, double y) {
    ASSERT_TRUE(s);
    EXPECT_EQ(s->x(), x);
    EXPECT_EQ(s->y(), y);
  }
};

// Clearing moves the clear banner from x 390 to 350 and leaves the failed banner where it was. In
// the sheet without a clear banner, position 17 is the failed banner, so it must neither move nor
// show.
TEST_P(ResultSheets, TheClearScreenShowsOnlyWhatTheSheetHas) {
  const auto& c = GetParam();
  enter();
  standOnGround(0);
  expectAt(button(c.failedBanner), 353, 63);
  if (c.clearBanner) expectAt(button(c.clearBanner), 390, 39);
  putPlayer(kCoinX[0], kPickupY);
  eng.advanceMs(100);
  putPlayer(kGoalX, kGroundTop - 45);
  ASSERT_GE(runUntil([&] { return level().phase() == LevelPhase::phaseCleared; }, 300), 0);
  EXPECT_EQ(shown(), c.shownAtClear);
  expectAt(button(c.failedBanner), 353, 63);
  if (c.clearBanner) expectAt(button(c.clearBanner), 350, 39);
  tap(st().quitBtn.lock());
  eng.advanceMs(2100);
  EXPECT_EQ(eng.scenes().current(), "dt2return");
}

TEST_P(ResultSheets, TheFailedScreenOffersRestartAndQuitUnderItsBanner) {
  const auto& c = GetParam();
  enter();
  standOnGround(0);
  putPlayer(0, kOutY);
  // The failed screen comes 1800 ms after the fall, within the 2500 ms limit.
  ASSERT_GE(runUntil([&] { return level().phase() == LevelPhase::phaseFailed; }, 2500), 0);
  EXPECT_EQ(shown(), (std::set<std::size_t>{13, 15, c.failedBanner}));
  expectAt(button(c.failedBanner), 353, 63);
  tap(st().restartBtn.lock());
  eng.advanceMs(2100);
  EXPECT_EQ(eng.scenes().current(), "dt2reload");
}

TEST_P(ResultSheets, ThePauseMenuBeforeTheGoalOffersRestart) {
  enter();
  standOnGround(0);
  tap(st().pause2sBtn.lock());
  EXPECT_EQ(shown(), (std::set<std::size_t>{11, 13, 15}));
}

// Clearing offers only quit (15) here, yet the pause menu and the failed screen still offer
// restart (13).
void noClear(game::LevelConfig& c) {
  c.buttons.clearBanner = 0;
  for (auto& p : c.buttons.coinSlots) p = 0;
  for (auto& p : c.buttons.coinMarks) p = 0;
  c.buttons.failedBanner = 17;
  c.clearOffersRestart = false;
}
// Slot 18 keeps its default, its mark moves to 19 and the failed banner to 20. With the first coin
// taken, the clear screen therefore shows 17, 18 and 19 besides the two buttons.
void oneSlot(game::LevelConfig& c) {
  c.buttons.coinSlots[1] = c.buttons.coinSlots[2] = 0;
  c.buttons.coinMarks[0] = 19;
  c.buttons.coinMarks[1] = c.buttons.coinMarks[2] = 0;
  c.buttons.failedBanner = 20;
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, ResultSheets,
    ::testing::Values(SheetCase{"standard", 24, [](game::LevelConfig&) {}, {13, 15, 17, 18, 19, 20, 21}, 24, 17},
                      SheetCase{"noClearQuitOnly", 17, noClear, {15}, 17, 0},
                      SheetCase{"oneSlot", 20, oneSlot, {13, 15, 17, 18, 19}, 20, 17}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the stop step and the view --------------------------------------------------------------------

class StopStep : public LevelTest, public ::testing::WithParamInterface<bool> {
 protected:
  StopStep() {
    levelConfig = dt2With([](game::LevelConfig& c) { c.stopRemovesView = GetParam(); });
  }
  void SetUp() override {
    LevelTest::SetUp();
    transit::registerTransitScenes(eng.scenes());
  }
};

TEST_P(StopStep, TheViewStaysThroughTheFadeOnlyWhenKeptAndGoesWithTheScene) {
  const bool removes = GetParam();
  enter();
  standOnGround(0);
  engine::Group* view = level().sceneView();
  // Weak pointers keep nothing alive, so the final expiry check shows that no owner is left.
  std::vector<std::weak_ptr<engine::DisplayObject>> inView(view->children().begin(), view->children().end());
  ASSERT_FALSE(inView.empty());
  tap(st().pause2sBtn.lock());
  tap(st().quitBtn.lock());
  ASSERT_GE(runUntil([&] { return eng.scenes().current() == "dt2return"; }, 2500), 0);
  // The next scene is already current while the old level still exists; this frame lets the stop
  // step run before the view is examined.
  eng.runFrame();
  // The stop step has run; the level fades out on the screen.
  ASSERT_NE(eng.scenes().find("dt2"), nullptr);
  auto fading = eng.scenes().find("dt2")->view().lock();
  ASSERT_TRUE(fading);
  EXPECT_TRUE(fading->visible());
  EXPECT_GT(fading->alpha(), 0);
  std::size_t left = 0;
  // An object counts as left only if it is both alive and still a child of the view; one that was
  // merely detached does not count.
  for (const auto& w : inView)
    if (auto s = w.lock(); s && s->parent() == view) ++left;
  if (removes) {
    EXPECT_EQ(left, 0u);
  } else {
    EXPECT_GT(left, 0u);  // what the teardown did not remove: the ground, the platforms
    EXPECT_FALSE(level().document()->sprites().size());
    EXPECT_FALSE(level().world().running());
    EXPECT_FALSE(eng.bus().has("charCollide", "crate"));
  }
  ASSERT_GE(runUntil([&] { return !eng.scenes().find("dt2"); }, 3000), 0);
  for (const auto& w : inView) EXPECT_TRUE(w.expired());
}

INSTANTIATE_TEST_SUITE_P(Options, StopStep, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "removesView" : "keepsView"; });

}  // namespace
