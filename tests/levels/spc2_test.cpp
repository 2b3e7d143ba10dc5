// Level 18 on its committed documents: the five keys and the doors each opens, the story hook
// into the fourth chapter, the run that ends at the fatal contact itself, and the slide.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "levels/levelJump3spc2/spc2_level.h"
#include "tests/levels/level_on_its_document.h"
#include "tools/leveldoc/levels/spc2b_course.h"

namespace {

using engine::physics::World;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// Each key's TESTBG position and the SWRBG doors it opens.
const std::vector<std::vector<int>> kDoorsOf = {{}, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9}};

// Helpers for both variants; the scene's name decides which one a test plays. The fixtures below
// either fix it or take it from their parameter.
class Spc2Level : public LevelOnItsDocument {
 protected:
  explicit Spc2Level(std::string scene)
      : LevelOnItsDocument(scene, {"spc2load", "spc2reload", "spc2return", "spc2loadChal", "spc2reloadChal",
                                   "spc2returnChal", "levelJump3spc2Return", "story4ao"}) {}

  // Onto a key and off it again, so both of its contact phases run.
  void takeKey(int k) {
    // The pointer outlasts the pickup, so the key's place can still be used to move the player 300
    // units left and 200 up, clear of it. The two waits let the contact begin and then end.
    auto key = sprite("TESTBG", static_cast<std::size_t>(k));
    putPlayer(key->x(), key->y());
    eng.advanceMs(100);
    putPlayer(key->x() - 300, key->y() - 200);
    eng.advanceMs(100);
  }
  // Both halves are needed: a hidden door that is not a sensor would still block the way, and a
  // visible sensor would look shut.
  bool doorOpen(int door) {
    auto d = sprite("SWRBG", static_cast<std::size_t>(door));
    return !d->visible() && sensor(d);
  }
  // An empty result means the key was never written, which differs from a written false.
  std::optional<bool> key(const char* name) { return eng.store().openSaveBox(name).value(name); }
  // A failed ASSERT leaves only this helper, not the test that called it; the test is marked as
  // failed but runs on.
  void clear() { ASSERT_GE(clearOn(sprite("MORE2", 1)), 0); }
  // Goes through the pause menu as a player would. After the 4100 ms the reload scene is the
  // current one, so a caller has to enter the level again itself.
  void restart() {
    tap(at().pause);
    eng.advanceMs(100);
    tap(at().restart);
    eng.advanceMs(4100);
  }
};

class Spc2 : public Spc2Level {
 protected:
  Spc2() : Spc2Level("levelJump3spc2") {}
};

// --- the keys and their doors ------------------------------------------------------------------

struct KeyCase {
  const char* scene;
  // Keys in the order they are taken; an order may leave some out.
  std::vector<int> order;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.scene;
  for (int k : c.order) *os << " " << k;
}

class Spc2Keys : public ::testing::WithParamInterface<KeyCase>, public Spc2Level {
 protected:
  // Both variants share the test, so the scene comes from the case.
  Spc2Keys() : Spc2Level(GetParam().scene) {}
};

TEST_P(Spc2Keys, EachKeyOpensOnlyItsOwnDoorsWithOneSoundAndARestartClosesThemAll) {
  play();
  for (int door = 1; door <= 9; ++door) EXPECT_FALSE(doorOpen(door)) << "door " << door;
  // Indexed by key number from 1, like kDoorsOf, so entry 0 stays unused.
  std::vector<bool> taken(6, false);
  for (int k : GetParam().order) {
    takeKey(k);
    taken[static_cast<std::size_t>(k)] = true;
    EXPECT_FALSE(sprite("TESTBG", static_cast<std::size_t>(k))->visible()) << "key " << k;
    EXPECT_EQ(played("key.wav", 2), 1) << "key " << k;
    // All nine doors are compared after each key, the shut ones too. With the order 3, 1, 5, key 3
    // opens doors 5 and 6, key 1 adds 1 and 2, key 5 adds 9, and doors 3, 4, 7 and 8 have to stay
    // shut to the end.
    for (int j = 1; j <= 5; ++j)
      for (int door : kDoorsOf[static_cast<std::size_t>(j)])
        EXPECT_EQ(doorOpen(door), taken[static_cast<std::size_t>(j)]) << "door " << door << " after key " << k;
  }
  // A second touch is silent.
  takeKey(GetParam().order.front());
  EXPECT_EQ(played("key.wav"), 0);

  restart();
  ASSERT_EQ(eng.scenes().current(), std::string(GetParam().scene) == "levelJump3spc2" ? "spc2reload" : "spc2reloadChal");
  // Drops the level that was played, so that the next play() builds a new one from the document.
  eng.scenes().removeScene(GetParam().scene);
  play();
  for (int door = 1; door <= 9; ++door) EXPECT_FALSE(doorOpen(door)) << "door " << door << " after the restart";
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(sprite("TESTBG", static_cast<std::size_t>(k))->visible()) << "key " << k;
}

INSTANTIATE_TEST_SUITE_P(Orders, Spc2Keys,
                         ::testing::Values(KeyCase{"levelJump3spc2", {1, 2, 3, 4, 5}}, KeyCase{"levelJump3spc2", {5, 4, 3, 2, 1}},
                                           KeyCase{"levelJump3spc2", {3, 1, 5}}, KeyCase{"levelJump3spc2Chal", {1, 2, 3, 4, 5}},
                                           KeyCase{"levelJump3spc2Chal", {5, 4, 3, 2, 1}}, KeyCase{"levelJump3spc2Chal", {3, 1, 5}}));

// --- the story hook ------------------------------------------------------------------------------

struct StoryCase {
  const char* name;
  // Whether scene4true1st is already true in the store before the level starts.
  bool shownBefore;
  // "clear"; "restart"; "arm" and "disarm": the pending key written true or false in the
  // store by hand, which a restart never reads and the quit does.
  std::vector<std::string> steps;
  const char* entered;  // after the quit
  double enteredMs;     // from the quit
};
void PrintTo(const StoryCase& c, std::ostream* os) { *os << c.name; }

class Spc2Story : public Spc2, public ::testing::WithParamInterface<StoryCase> {};

TEST_P(Spc2Story, TheQuitAfterAClearEntersTheStoryAtOnceAndRecordsItAt510Ms) {
  if (GetParam().shownBefore) {
    // Written before play(), so the level finds the story already recorded when it is cleared.
    eng.store().openSaveBox("scene4true1st").commitValue("scene4true1st", true);
    eng.advanceMs(100);
  }
  play();
  for (const auto& step : GetParam().steps) {
    if (step == "clear") {
      clear();
      eng.advanceMs(300);
      continue;
    }
    if (step == "arm" || step == "disarm") {
      // Changes the store behind the running level's back. Which scene the quit then enters shows
      // that it goes by the stored key and not by a memory of the clear.
      eng.store().openSaveBox("scene4true").commitValue("scene4true", step == "arm");
      eng.advanceMs(100);
      continue;
    }
    // Both keys as a pair, including "never written", so that a restart that merely wrote false
    // would be noticed too.
    const auto before = std::make_pair(key("scene4true"), key("scene4true1st"));
    restart();
    ASSERT_EQ(eng.scenes().current(), "spc2reload");
    eng.scenes().removeScene("levelJump3spc2");
    play();
    EXPECT_EQ(lv().phase(), LevelPhase::phasePlaying);
    EXPECT_EQ(std::make_pair(key("scene4true"), key("scene4true1st")), before) << "the restart changed the keys";
  }
  // Read just before the quit, after all the steps; it decides which of the two outcomes is
  // checked below.
  const bool armed = key("scene4true").value_or(false);
  // The clear screen has its own quit button; from a running level the pause menu must be opened
  // first.
  if (lv().phase() != LevelPhase::phaseCleared) tap(at().pause);
  eng.advanceMs(100);
  const double quit = eng.clock().nowMs();
  const auto atQuit = std::make_pair(key("scene4true"), key("scene4true1st"));
  tap(at().quit);
  // Both keys land in the frame that reaches 510 ms, neither before.
  const double written =
      runUntil([&] { return std::make_pair(key("scene4true"), key("scene4true1st")) != atQuit; }, 1000);
  // The wait stops at the first change of either key, and the final values of both are checked
  // below without another frame, so a key written later than its partner would fail. The window
  // runs from 510 to about 526.7 ms, one frame.
  if (armed) {
    EXPECT_GE(written - quit, 510);
    EXPECT_LT(written - quit, 510 + 1000.0 / 60);
  } else {
    // Negative means that neither key changed within the second.
    EXPECT_LT(written, 0) << "written " << written - quit << " ms after the quit";
  }
  EXPECT_FALSE(key("scene4true").value_or(false));
  EXPECT_EQ(key("scene4true1st").value_or(false), armed || GetParam().shownBefore);
  eng.advanceMs(quit + GetParam().enteredMs + 100 - eng.clock().nowMs());
  EXPECT_EQ(eng.scenes().current(), GetParam().entered);
}

// The pending key outlives a restart: "clearRestartPauseQuit" enters the story from the pause menu
// of a run that was not cleared, and "armedInTheStoreThenRestart" does so with no clear at all.
// "alreadyShown" and "clearDisarmedThenRestart" leave by the normal return scene, 2000 ms after
// the quit.
INSTANTIATE_TEST_SUITE_P(Runs, Spc2Story,
                         ::testing::Values(StoryCase{"quitUncleared", false, {}, "levelJump3spc2Return", 2000},
                                           StoryCase{"clearThenQuit", false, {"clear"}, "story4ao", 0},
                                           StoryCase{"clearRestartPauseQuit", false, {"clear", "restart"}, "story4ao", 0},
                                           StoryCase{"alreadyShown", true, {"clear"}, "levelJump3spc2Return", 2000},
                                           StoryCase{"armedInTheStoreThenRestart", false, {"arm", "restart"}, "story4ao", 0},
                                           StoryCase{"clearDisarmedThenRestart", false, {"clear", "disarm", "restart"},
                                                     "levelJump3spc2Return", 2000}));

// The quit is tapped right after the clear, with the guard's write still pending, and 230 ms is
// the first round moment past 219. Comparing with false asks for a written false; a missing key
// would fail.
TEST_F(Spc2, TheGuardLands219MsAfterTheGoalEvenWhenTheQuitGoesStraightIntoTheStory) {
  play();
  clear();
  const double cleared = eng.clock().nowMs();
  tap(at().quit);
  eng.advanceMs(cleared + 230 - eng.clock().nowMs());
  EXPECT_EQ(key("owm19anim"), true);
  EXPECT_EQ(key("owm19animMall"), false);
}

// Looks at the twin's configuration alone, without running an engine.
TEST(Spc2Twin, HasNoStoryRevealOrGuard) {
  const auto& c = *levels::spc2ChalConfig();
  EXPECT_FALSE(c.storyHook.used());
  EXPECT_TRUE(c.revealKey.empty());
  EXPECT_TRUE(c.guardKey.empty());
}

// --- the run's end, the slide ----------------------------------------------------------------------

struct FailCase {
  const char* scene;
  int hits;      // enemy 7's body hits until the fatal one
  bool running;  // the player runs into it on the pad; else each contact is handed to the rules
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.scene << (c.running ? " running" : " handed"); }

// Plays the same defeat in two ways, since an event handed to the rules and a real collision reach
// them along different paths.
class Spc2Fail : public ::testing::WithParamInterface<FailCase>, public Spc2Level {
 protected:
  Spc2Fail() : Spc2Level(GetParam().scene) {}

  // One hit by enemy 7; the frame it landed on checked at once.
  void hit(const std::shared_ptr<engine::DocumentSprite>& enemy) {
    if (!GetParam().running) {
      contact(enemy, 1, 1);
      return;
    }
    // Holds the left button until the hit shows. A life lost and a cleared alive flag are both
    // watched, so the wait ends at a fatal hit as well as at a harmless one. The check does not
    // stop the helper, so the touch is released even when no hit came.
    const int lives = st().clife;
    auto left = sheet(at().left);
    eng.input().touch(2, engine::TouchPhase::began, left->x(), left->y());
    EXPECT_GE(runUntil([&] { return st().clife < lives || !st().alive; }, 4000), 0) << "never ran into it";
    eng.input().touch(2, engine::TouchPhase::ended, left->x(), left->y());
  }
};

TEST_P(Spc2Fail, TheWorldStopsAndTheLifeIconsGoAtTheFatalContactTheBannerAt1800Ms) {
  play();
  auto enemy = lv().enemy(7).lock();
  ASSERT_TRUE(enemy);
  // Runs the hits before the fatal one: one in the normal level, none in the twin. The world must
  // go on after these, and 2400 ms let the invulnerability pass so that the next hit counts.
  for (int n = 1; n < GetParam().hits; ++n) {
    hit(enemy);
    EXPECT_EQ(lv().world().state(), World::State::running);
    eng.advanceMs(2400);
  }
  hit(enemy);
  const double fatal = eng.clock().nowMs();
  // Checked with no frame in between: the stop belongs to the contact itself and not to the banner
  // that follows.
  EXPECT_EQ(lv().world().state(), World::State::paused);
  EXPECT_FALSE(sheet(at().heart1)->visible());
  EXPECT_FALSE(sheet(at().heart2)->visible());
  // 1750 and then 1850 ms after the fatal contact, one on either side of the banner's 1800.
  eng.advanceMs(fatal + 1750 - eng.clock().nowMs());
  EXPECT_FALSE(sheet(at().failedBanner)->visible());
  eng.advanceMs(100);
  EXPECT_TRUE(sheet(at().failedBanner)->visible());
}

INSTANTIATE_TEST_SUITE_P(Variants, Spc2Fail,
                         ::testing::Values(FailCase{"levelJump3spc2", 2, false}, FailCase{"levelJump3spc2Chal", 1, false},
                                           FailCase{"levelJump3spc2", 2, true}, FailCase{"levelJump3spc2Chal", 1, true}));

// --- the hurt sound, the hearts -------------------------------------------------------------------

struct HurtCase {
  const char* name;
  bool byBall;
  int soundsInWindow;  // the hit and two more events inside the 450 ms
};
void PrintTo(const HurtCase& c, std::ostream* os) { *os << c.name; }

class Spc2Hurt : public Spc2, public ::testing::WithParamInterface<HurtCase> {};

TEST_P(Spc2Hurt, TheHurtWindowSoundsOnEveryEventAndABallHitIsSilent) {
  play();
  if (GetParam().byBall) {
    // Set by hand, as no stomp has sent the ball off in this test.
    st().isActive = true;
    contact(lv().ball(1).lock(), 1, 1);
  } else {
    contact(lv().enemy(7).lock(), 1, 1);
  }
  ASSERT_EQ(st().clife, 1);
  // Inside the window any contact sounds, even one with the ground. For a body hit that makes
  // three: the hit, this event at the same moment, and one 200 ms later. At 500 ms the window is
  // over and the fourth event is silent.
  contact(sprite("SOLID", 1), 1, 1);
  eng.advanceMs(200);
  contact(sprite("SOLID", 1), 1, 1);
  EXPECT_EQ(played("charcollision.wav", 15), GetParam().soundsInWindow);
  eng.advanceMs(300);
  contact(sprite("SOLID", 1), 1, 1);
  EXPECT_EQ(played("charcollision.wav"), 0) << "past the window";
}

INSTANTIATE_TEST_SUITE_P(Hits, Spc2Hurt,
                         ::testing::Values(HurtCase{"byBody", false, 3}, HurtCase{"byBall", true, 0}));

struct HeartCase {
  int clife;
  // Whether the heart goes and brings the lives back to 2.
  bool taken;
};
void PrintTo(const HeartCase& c, std::ostream* os) { *os << "clife" << c.clife; }

class Spc2Heart : public Spc2, public ::testing::WithParamInterface<HeartCase> {};

TEST_P(Spc2Heart, AHeartIsTakenOnlyOnOneLife) {
  play();
  std::vector<std::shared_ptr<engine::DocumentSprite>> hearts;
  // Fetched before the first one is taken, so each pointer can still be asked whether its heart is
  // visible.
  for (std::size_t k = 1; k <= 5; ++k) hearts.push_back(sprite("COLLECT", k));
  for (std::size_t k = 1; k <= 5; ++k) {
    // One life: as a hit leaves it, the second life icon hidden.
    st().clife = GetParam().clife;
    sheet(at().heart2)->setVisible(GetParam().clife == 2);
    const auto& heart = hearts[k - 1];
    ASSERT_TRUE(heart);
    contact(heart, 1, 1);
    EXPECT_EQ(!heart->visible(), GetParam().taken) << "heart " << k;
    EXPECT_EQ(st().clife, GetParam().taken ? 2 : GetParam().clife) << "heart " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Lives, Spc2Heart, ::testing::Values(HeartCase{1, true}, HeartCase{2, false}));

TEST_F(Spc2, TheRampSlidesRightFacingItsPushWithOnePushUntilAnyContactEnds) {
  play();
  auto ramp = sprite("SLIDET", 1);
  ASSERT_EQ(ramp->fields().str("myName"), "asdf");
  auto left = sheet(at().left), right = sheet(at().right);
  // Onto the ramp's top end from above.
  const leveldoc::levels::Spc2Deck summit = leveldoc::levels::spc2Deck(5);
  // 20 units past the summit's right edge, over the ramp, with the player's centre 47 above the
  // deck's top.
  putPlayer(summit.right + 20, summit.top - 47);
  ASSERT_GE(runUntil([&] { return st().crateslide; }, 500), 0);
  auto* b = engine::physics::bodyOf(*player());
  ASSERT_TRUE(b);
  EXPECT_GT(b->linearVelocity().x, 0) << "pushed right";
  EXPECT_EQ(player()->xScale(), 1);
  EXPECT_EQ(player()->animationName(), "hslide");
  // The arrows are hidden for the ride, unlike on level 17's slides, where they stay.
  EXPECT_FALSE(left->visible() || right->visible());
  const double vy = b->linearVelocity().y;
  // Up is negative, so a push shows as a smaller y speed. The first tap must lower it by more than
  // 5; the second may change it by no more than 1.
  tap(at().jump);
  const double once = b->linearVelocity().y;
  EXPECT_LT(once, vy - 5);
  tap(at().jump);
  EXPECT_NEAR(b->linearVelocity().y, once, 1) << "one push only";
  ASSERT_GE(runUntil([&] { return !st().crateslide; }, 6000), 0);
  EXPECT_TRUE(left->visible() && right->visible()) << "the next contact's end";
}

}  // namespace
