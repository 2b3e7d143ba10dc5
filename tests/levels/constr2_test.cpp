// Level 9 on its committed documents: the haze's markers, the white key and its bridge, the
// twin's two keys, the story hook into the third chapter, the hurt sound, the enemies that
// idle or freeze at a defeat, the enemy body that turns kinematic, the replayed animation at
// resume and the balls parked out of reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "tests/levels/level_on_its_document.h"
#include "tools/scenario/scenario.h"

namespace {

using engine::physics::BodyType;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// Both are floor tops, with y growing downward. A standing player's centre is 45 above its floor,
// so on slab 5 it rests at -4062 - 45 = -4107.
constexpr double kGround = 190, kSlab5 = -4062;

class Constr2Level : public LevelOnItsDocument {
 protected:
  // Besides the scene under test, the list names the scenes that the restarts and quits below end
  // in. story3constr is among them because a quit after a first clear goes there instead of to
  // constr2return.
  explicit Constr2Level(std::string scene)
      : LevelOnItsDocument(scene, {"constr2load", "constr2reload", "constr2return", "constr2loadChal", "constr2reloadChal",
                                   "constr2returnChal", "story3constr"}) {}

  // Onto a sprite and off it again, so both of its contact phases run.
  void touchAndLeave(const std::shared_ptr<engine::DocumentSprite>& s, double awayX, double floorTop) {
    // Each stay lasts 100 ms so that the physics runs while the player is on the sprite and again
    // after it has left. awayX has to be clear of the sprite, or the contact does not end and a
    // second touch is no new one.
    putPlayer(s->x(), s->y());
    eng.advanceMs(100);
    putPlayer(awayX, floorTop - 45);
    eng.advanceMs(100);
  }
  // Tests the condition before each frame and once more after the last, and returns the game
  // clock's time, or -1 at the timeout. Callers therefore check for >= 0. A condition that already
  // holds returns without running a frame.
  double runUntil(const std::function<bool()>& done, double ms) {
    const double end = eng.clock().nowMs() + ms;
    while (eng.clock().nowMs() < end) {
      if (done()) return eng.clock().nowMs();
      eng.runFrame();
    }
    return done() ? eng.clock().nowMs() : -1;
  }
  // Counts the plays since the previous call, since takePlays hands them over once. A call uses up
  // the plays of other files and channels too, so check one sound before causing the next. Channel
  // 0 stands for any channel.
  int played(const std::string& file, int channel = 0) {
    int n = 0;
    for (const auto& p : eng.audio().takePlays()) n += p.file == file && (channel == 0 || p.channel == channel);
    return n;
  }
  // A missing sprite, or one without a body, counts as no sensor.
  static bool sensor(const std::shared_ptr<engine::DocumentSprite>& s) {
    auto* b = s ? engine::physics::bodyOf(*s) : nullptr;
    return b && b->sensorSwitch();
  }
  // The box and the value in it share one name. An empty result means the value was not stored,
  // which the tests below tell apart from a stored false.
  std::optional<bool> key(const char* name) { return eng.store().openSaveBox(name).value(name); }
  // Ends the level by placing the player on the goal and waiting up to a second for the cleared
  // phase. It returns void because gtest's ASSERT macros need that. A failed one leaves this
  // helper but not the test that called it.
  void clear() {
    auto goal = sprite("MORE2", 1);
    putPlayer(goal->x(), goal->y());
    ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000), 0);
  }
};

class Constr2 : public Constr2Level {
 protected:
  Constr2() : Constr2Level("constr2") {}
};
class Constr2Chal : public Constr2Level {
 protected:
  Constr2Chal() : Constr2Level("constr2Chal") {}
};

// --- the haze -----------------------------------------------------------------------------------

struct ZoneCase {
  // The name labels the case in failure output, through PrintTo.
  const char* name;
  std::vector<int> markers;  // SLIDET positions touched in turn
  // The state's value and the haze's opacity expected after the last marker.
  double ulkona, alpha;
};
// gtest finds this overload by the argument's type and prints the name in place of the struct's
// raw bytes.
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class Constr2Zone : public Constr2, public ::testing::WithParamInterface<ZoneCase> {};

// Marker 1 clears the haze and marker 2 brings it, and each acts only when it is its turn. The
// level starts with ulkona at 1 and no haze, so marker 2 has nothing to do until marker 1 has been
// touched.
TEST_P(Constr2Zone, MarkersActInStrictTurnsFromTheClearingOne) {
  play();
  auto haze = sprite("HIGH", 1);
  EXPECT_EQ(haze->alpha(), 0);
  EXPECT_EQ(st().value("ulkona"), 1);
  for (int m : GetParam().markers) touchAndLeave(sprite("SLIDET", m), 1500, kGround);
  // The haze's alpha is compared to within 1e-9, so a fade has to be over by now, not merely close
  // to its end.
  eng.advanceMs(1100);
  EXPECT_EQ(st().value("ulkona"), GetParam().ulkona);
  EXPECT_NEAR(haze->alpha(), GetParam().alpha, 1e-9);
}

// Traced for {1, 2, 2}: marker 1 sets ulkona to 0, marker 2 sets it back to 1 and brings the haze
// to 0.7, and the second touch of marker 2 changes nothing. In {1, 1, 2} it is the repeated
// clearing that has no effect.
INSTANTIATE_TEST_SUITE_P(Sequences, Constr2Zone,
                         ::testing::Values(ZoneCase{"bringingFirst", {2}, 1, 0}, ZoneCase{"clearing", {1}, 0, 0},
                                           ZoneCase{"clearingThenBringing", {1, 2}, 1, 0.7},
                                           ZoneCase{"clearingTwiceThenBringing", {1, 1, 2}, 1, 0.7},
                                           ZoneCase{"andClearingAgain", {1, 2, 1}, 0, 0},
                                           ZoneCase{"bringingTwice", {1, 2, 2}, 1, 0.7}));

// --- the white key and the bridge ---------------------------------------------------------------

struct BridgeCase {
  const char* name;
  bool keyTaken;
  bool carries;
};
void PrintTo(const BridgeCase& c, std::ostream* os) { *os << c.name; }

class Constr2Bridge : public Constr2, public ::testing::WithParamInterface<BridgeCase> {};

// The player is dropped from 120 above the bridge's top, at y -4182. If the bridge carries, it
// comes to rest near -4107; if not, it has fallen well past that height after 1500 ms.
TEST_P(Constr2Bridge, CarriesFromAboveOnlyOnceTheKeyIsTaken) {
  play();
  auto bridge = sprite("MOVEP", 6);
  if (GetParam().keyTaken) touchAndLeave(sprite("TESTBG", 1), bridge->x() - 800, kSlab5);
  putPlayer(bridge->x(), kSlab5 - 120);
  eng.advanceMs(1500);
  EXPECT_EQ(std::abs(player()->y() - (kSlab5 - 45)) < 15, GetParam().carries) << player()->y();

  // From under it the player jumps up through it and lands on it.
  if (!GetParam().carries) return;
  // Starts 40 below the bridge's top with an upward speed, since negative y is up. The 2000 ms
  // cover both the rise through the bridge and the fall back onto it.
  putPlayer(bridge->x(), kSlab5 + 40);
  engine::physics::bodyOf(*player())->setLinearVelocity(0, -330);
  eng.advanceMs(2000);
  EXPECT_NEAR(player()->y(), kSlab5 - 45, 15);
}

INSTANTIATE_TEST_SUITE_P(Key, Constr2Bridge,
                         ::testing::Values(BridgeCase{"untaken", false, false}, BridgeCase{"taken", true, true}));

// Before the key is taken the bridge is transparent and its body is a sensor, so nothing stands on
// it. The touch has to change both: a visible bridge that was still a sensor would let the player
// fall through.
TEST_F(Constr2, TheWhiteKeyRevealsTheBridgeAndSoundsOnceThoughEveryTouchActsAgain) {
  play();
  auto keySprite = sprite("TESTBG", 1), barrier = sprite("LS2REMOVE", 1);
  EXPECT_TRUE(sensor(sprite("MOVEP", 6)));
  for (int k = 5; k <= 6; ++k) EXPECT_EQ(sprite("MOVEP", k)->alpha(), 0);
  EXPECT_TRUE(st().flag("key1sound"));

  touchAndLeave(keySprite, keySprite->x() - 600, kSlab5);
  EXPECT_FALSE(keySprite->visible());
  for (int k = 5; k <= 6; ++k) EXPECT_EQ(sprite("MOVEP", k)->alpha(), 1);
  EXPECT_FALSE(sensor(sprite("MOVEP", 6)));
  EXPECT_EQ(barrier->alpha(), 0);
  // This check also empties the list of plays, so the count of 0 at the end covers the second
  // touch alone.
  EXPECT_EQ(played("key.wav", 2), 1);

  // Brought back by hand, the next touch undoes it again, silently.
  keySprite->setVisible(true);
  barrier->setAlpha(1);
  touchAndLeave(keySprite, keySprite->x() - 600, kSlab5);
  EXPECT_FALSE(keySprite->visible());
  EXPECT_EQ(barrier->alpha(), 0);
  EXPECT_EQ(played("key.wav"), 0);
}

struct TwinKeysCase {
  const char* name;
  bool redFirst;
};
void PrintTo(const TwinKeysCase& c, std::ostream* os) { *os << c.name; }

class Constr2TwinKeys : public Constr2Chal, public ::testing::WithParamInterface<TwinKeysCase> {};

// Taking both keys has to give the same end state in either order, with one sound for each key.
TEST_P(Constr2TwinKeys, EachKeySoundsOnceWhicheverComesFirst) {
  play();
  auto red = sprite("CHALLENGE", 7), white = sprite("TESTBG", 1);
  EXPECT_FALSE(sensor(sprite("CHALLENGE", 1)));
  EXPECT_FALSE(sensor(sprite("CHALLENGE", 4)));
  // touchAndLeave subtracts 45 from the floor it is given, so passing the key's y plus 45 puts the
  // player level with the key, 400 to its left.
  auto takeRed = [&] { touchAndLeave(red, red->x() - 400, red->y() + 45); };
  auto takeWhite = [&] { touchAndLeave(white, white->x() - 600, kSlab5); };
  if (GetParam().redFirst) {
    takeRed();
    EXPECT_EQ(played("key.wav", 2), 1);
    takeWhite();
  } else {
    takeWhite();
    EXPECT_EQ(played("key.wav", 2), 1);
    takeRed();
  }
  // The first key's sound was already taken from the list above, so this 1 belongs to the second
  // key, whichever that is.
  EXPECT_EQ(played("key.wav", 2), 1);
  takeRed();
  takeWhite();
  EXPECT_EQ(played("key.wav"), 0) << "neither sounds again";
  // Sprites 1 and 4 are the gates' bodies, solid at the start and sensors once the red key is
  // taken. Sprite 7 is that key, hidden with 2 and 3, while 5 and 6 are shown.
  for (int k : {1, 4}) EXPECT_TRUE(sensor(sprite("CHALLENGE", k))) << k;
  for (int k : {2, 3, 7}) EXPECT_FALSE(sprite("CHALLENGE", k)->visible()) << k;
  for (int k : {5, 6}) EXPECT_TRUE(sprite("CHALLENGE", k)->visible()) << k;
  EXPECT_FALSE(sensor(sprite("MOVEP", 6)));
  for (int k = 5; k <= 6; ++k) EXPECT_EQ(sprite("MOVEP", k)->alpha(), 1) << "MOVEP " << k;
  EXPECT_FALSE(st().flag("keychallenge"));
}

INSTANTIATE_TEST_SUITE_P(Orders, Constr2TwinKeys,
                         ::testing::Values(TwinKeysCase{"redFirst", true}, TwinKeysCase{"whiteFirst", false}));

// --- the story hook -----------------------------------------------------------------------------

struct StoryCase {
  const char* name;
  // Run in order before the quit. An empty list quits a level that has not been cleared.
  std::vector<std::string> steps;  // "clear", "restart", each ending where a quit would
  const char* entered;             // after the quit
  bool written;                    // both keys 510 ms after the quit
};
void PrintTo(const StoryCase& c, std::ostream* os) { *os << c.name; }

class Constr2Story : public Constr2, public ::testing::WithParamInterface<StoryCase> {};

// A clear arms the story by storing scene3true, and the quit then uses it up: about 510 ms later
// scene3true is false and scene3true1st records the showing. The scene changes at about 2000 ms,
// so both moments are checked from either side.
TEST_P(Constr2Story, TheQuitAfterAClearEntersTheStoryAndRecordsIt) {
  play();
  for (const auto& step : GetParam().steps) {
    if (step == "clear") {
      clear();
      eng.advanceMs(300);
      continue;
    }
    tap(at().pause);
    eng.advanceMs(100);
    tap(at().restart);
    // The restart needs this long to reach the reload scene. The old level scene is then removed
    // by hand so that play() builds a fresh one.
    eng.advanceMs(4100);
    ASSERT_EQ(eng.scenes().current(), "constr2reload");
    eng.scenes().removeScene("constr2");
    play();
  }
  // Read before the quit because the check at 500 ms expects the value to be still unchanged, be
  // it armed or not.
  const bool armed = key("scene3true").value_or(false);
  // A cleared level already offers its quit button; an uncleared one has to be paused first to
  // reach it.
  if (lv().phase() != LevelPhase::phaseCleared) tap(at().pause);
  eng.advanceMs(100);
  const double quit = eng.clock().nowMs();
  tap(at().quit);
  eng.advanceMs(500);
  EXPECT_EQ(key("scene3true").value_or(false), armed) << "not before 510 ms";
  // Measured from the quit's own time, so that time spent in the tap is not added on top. The two
  // checks fall at about 500 and 520 ms, around the write at 510.
  eng.advanceMs(quit + 520 - eng.clock().nowMs());
  EXPECT_EQ(key("scene3true").value_or(false), false);
  EXPECT_EQ(key("scene3true1st").value_or(false), GetParam().written);
  // 520 + 1400 = 1920 ms after the quit is still short of the change of scene, and 200 more make
  // 2120, just past it.
  eng.advanceMs(1400);
  EXPECT_NE(eng.scenes().current(), GetParam().entered) << "not before 2000 ms";
  eng.advanceMs(200);
  EXPECT_EQ(eng.scenes().current(), GetParam().entered);
}

// In clearRestartQuit the level quit from is not cleared itself. The story still follows, because
// the arming lies in the store and outlives the restart.
INSTANTIATE_TEST_SUITE_P(Runs, Constr2Story,
                         ::testing::Values(StoryCase{"quitUncleared", {}, "constr2return", false},
                                           StoryCase{"clearThenQuit", {"clear"}, "story3constr", true},
                                           StoryCase{"clearRestartQuit", {"clear", "restart"}, "story3constr", true},
                                           StoryCase{"restartClearQuit", {"restart", "clear"}, "story3constr", true}));

TEST_F(Constr2, AStoryOnceShownNoLongerArmsAndTheGuardLandsDespiteAnImmediateQuit) {
  // Stored before play() so that the level finds the story already shown when it is cleared.
  eng.store().openSaveBox("scene3true1st").commitValue("scene3true1st", true);
  eng.advanceMs(100);
  play();
  clear();
  const double cleared = eng.clock().nowMs();
  tap(at().quit);
  eng.advanceMs(cleared + 220 - eng.clock().nowMs());
  EXPECT_EQ(key("owm10anim"), true);
  // Comparing an optional with false holds only for a stored false, so this also proves that the
  // guard was written. The quit came at once after the clear and must not cancel that delayed
  // write.
  EXPECT_EQ(key("owm10animMall"), false) << "the guard, 210 ms after the goal";
  EXPECT_FALSE(key("scene3true").value_or(false)) << "not armed";
  eng.advanceMs(2000);
  EXPECT_EQ(eng.scenes().current(), "constr2return");
}

TEST_F(Constr2Chal, TheTwinLeavesTheStoryAndTheMapAlone) {
  play();
  clear();
  eng.advanceMs(300);
  tap(at().quit);
  eng.advanceMs(2100);
  EXPECT_EQ(eng.scenes().current(), "constr2returnChal");
  // Tests for absence, not for false: the twin must not write these keys at all.
  for (const char* k : {"scene3true", "scene3true1st", "owm10anim", "owm10animMall"}) EXPECT_FALSE(key(k).has_value()) << k;
}

// --- hits, defeats, resume, balls ---------------------------------------------------------------

struct HurtCase {
  const char* scene;
  bool byBall;
  bool sounds;
  // Read for body hits only; the ball case's value is not checked.
  bool kinematic;  // the enemy's body after a body hit
};
void PrintTo(const HurtCase& c, std::ostream* os) { *os << c.scene << (c.byBall ? "Ball" : "Body"); }

class Constr2Hurt : public Constr2Level, public ::testing::WithParamInterface<HurtCase> {
 protected:
  Constr2Hurt() : Constr2Level(GetParam().scene) {}
};

// The hit is recognised by cvisible going up. One life of two must be gone, and only a body hit
// may have played the sound on channel 15.
TEST_P(Constr2Hurt, ABodyHitSoundsABallHitIsSilent) {
  play();
  st().clife = 2;  // the twin's one life would end the run
  auto e = lv().enemy(6).lock();
  if (GetParam().byBall) {
    // Ball 1 brought down to the yard under its slab, away from every enemy.
    auto ball = lv().ball(1).lock();
    ball->setY(kGround - 45);
    st().isActive = true;
    putPlayer(ball->x(), kGround - 45);
  } else {
    // Placed 25 to the side of the enemy and at standing height, the player meets it with its body
    // and does not stomp it.
    putPlayer(e->x() - 25, kGround - 45);
  }
  ASSERT_GE(runUntil([&] { return st().cvisible; }, 500), 0);
  // Takes the player away from the ball, so that a second hit cannot cost another life before the
  // count is checked.
  if (GetParam().byBall) putPlayer(150, kGround - 45);
  eng.advanceMs(300);
  EXPECT_EQ(st().clife, 1);
  EXPECT_EQ(played("charcollision.wav", 15) > 0, GetParam().sounds);
  // With the 300 ms above this makes 600 ms since the hit. The body's type is looked at only now,
  // once the window is over.
  eng.advanceMs(300);  // past the 450 ms window
  if (!GetParam().byBall) {
    EXPECT_EQ(engine::physics::bodyOf(*e)->type() == BodyType::kinematicBody, GetParam().kinematic);
  }
}

INSTANTIATE_TEST_SUITE_P(Hits, Constr2Hurt,
                         ::testing::Values(HurtCase{"constr2", false, true, true}, HurtCase{"constr2", true, false, false},
                                           HurtCase{"constr2Chal", false, true, false}));

struct DefeatCase {
  const char* name;
  int enemy;
  const char* animation;  // the defeating enemy's, held
};
void PrintTo(const DefeatCase& c, std::ostream* os) { *os << c.name; }

// Runs on the twin because its single life turns the first touch into a defeat.
class Constr2Defeat : public Constr2Chal, public ::testing::WithParamInterface<DefeatCase> {};

// Both enemies stop walking when they defeat the player, but enemy 6 changes to its idle animation
// while enemy 7 keeps the running one.
TEST_P(Constr2Defeat, LeavesTheEnemyIdleOrFrozen) {
  play();
  auto e = lv().enemy(GetParam().enemy).lock();
  putPlayer(e->x() - 25, kGround - 45);
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseDefeated; }, 500), 0);
  eng.advanceMs(300);
  EXPECT_EQ(e->animationName(), GetParam().animation);
  EXPECT_FALSE(e->pathRunning());
}

INSTANTIATE_TEST_SUITE_P(Enemies, Constr2Defeat,
                         ::testing::Values(DefeatCase{"enemy6Idles", 6, "enemy1idle"},
                                           DefeatCase{"enemy7Freezes", 7, "enemy1run"}));

TEST_F(Constr2, ResumeReplaysThePlayersAnimationFromItsFirstFrame) {
  play();
  auto right = sheet(at().right);
  eng.input().touch(2, engine::TouchPhase::began, right->x(), right->y());
  eng.advanceMs(400);
  // The animation must have moved past its first frame, or the check after the resume would pass
  // without any replay.
  ASSERT_GT(player()->animationFrame(), 1);
  tap(at().pause);
  eng.advanceMs(200);
  tap(at().resume);
  // Checked right after the tap, with no time advanced in between, since the animation would soon
  // leave frame 1 again.
  EXPECT_EQ(player()->animationFrame(), 1);
  EXPECT_TRUE(player()->animationPlaying());
}

TEST_F(Constr2, BallsWaitHiddenAtTheirParkHeights) {
  play();
  // Indexed by ball number less one, so ball 3 waits at 735. The heights are compared exactly: a
  // hidden ball must not drift or fall.
  const double park[] = {-748, -1736, 735, 1150, -5850};
  for (int k = 1; k <= 5; ++k) {
    auto ball = lv().ball(k).lock();
    ASSERT_TRUE(ball) << k;
    EXPECT_FALSE(ball->visible()) << k;
    EXPECT_EQ(ball->y(), park[k - 1]) << k;
  }
}

// --- the recorded runs --------------------------------------------------------------------------

// The recorded clear run from the load scene, and then its quit from the clear screen: the
// first clear enters the third chapter's story and records it; the twin's run goes through
// both gates over the bridge and writes gold coins only.
nlohmann::ordered_json recordedRun(const std::string& name) {
  // A recording that cannot be opened leaves the text empty, and parsing that throws, so the test
  // fails instead of running no steps.
  std::ifstream in(std::filesystem::path(TEST_SCENARIOS_DIR) / name);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::ordered_json::parse(text.str());
}

// Uses EXPECT because it returns a value, which leaves it to the caller to stop the test. The
// output is handed over even if the run failed.
bool playsToTheEnd(const nlohmann::ordered_json& steps, game::GameHarness& harness, std::string& out) {
  const scenario::Script script = scenario::parse(steps.dump());
  EXPECT_TRUE(script.ok()) << script.error;
  std::ostringstream o, err;
  const bool ok = scenario::run(script, harness, {}, o, err) == scenario::kExitOk;
  EXPECT_TRUE(ok) << err.str();
  out = o.str();
  return ok;
}

TEST(Constr2Runs, TheFirstClearsQuitEntersTheStoryAndRecordsIt) {
  game::GameHarness harness;
  auto steps = recordedRun("constr2-clear.json");
  steps.push_back({{"tap", {{"tag", "BUTTON"}, {"index", 15}}}});
  steps.push_back({{"waitFor", {{"scene", "story3constr"}}}, {"timeout", 5000}});
  std::string out;
  ASSERT_TRUE(playsToTheEnd(steps, harness, out));
  const auto saves = harness.savedValues();
  // count comes before at because at throws for a missing key. A flag expected to be false must
  // therefore also be present.
  EXPECT_TRUE(saves.count("scene3true1st") && saves.at("scene3true1st"));
  EXPECT_TRUE(saves.count("scene3true") && !saves.at("scene3true"));
  EXPECT_TRUE(saves.count("owm10anim") && saves.at("owm10anim"));
  EXPECT_TRUE(saves.count("owm10animMall") && !saves.at("owm10animMall"));
}

TEST(Constr2Runs, TheTwinsRunOpensBothGatesCrossesTheBridgeAndWritesOnlyGoldCoins) {
  game::GameHarness harness;
  std::string out;
  ASSERT_TRUE(playsToTheEnd(recordedRun("constr2Chal-clear.json"), harness, out));
  std::istringstream lines(out);
  nlohmann::ordered_json last;
  // The run prints JSON line by line; the last line that is not empty holds the final state.
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) last = nlohmann::ordered_json::parse(line);
  EXPECT_EQ(last["level"]["flags"]["keychallenge"], false) << last.dump();
  EXPECT_EQ(last["level"]["flags"]["key2sound"], false) << "the white key taken";
  int coins = 0;
  for (const auto& [key, value] : harness.savedValues()) {
    // rfind with position 0 matches at the start only, so this is a test for the prefix: lv9g1
    // passes, owm10anim does not.
    EXPECT_EQ(key.rfind("lv9g", 0), 0u) << key;
    // Adds 1 for each value stored as true, so a coin key stored as false does not count as a
    // coin.
    coins += value;
  }
  EXPECT_GE(coins, 1);
}

}  // namespace
