// Level 6 on its committed document: what each mode takes out of play, the twin's two
// bridges, the wind that the twin turns on at "windu", and the hurts that stay silent; and
// its recorded clear runs through the whole game, the first clear's quit into the story; and
// its document damaged, refused alike whichever way it is entered.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/platform/background_worker.h"
#include "tests/levels/level_on_its_document.h"
#include "tests/levels/recorded_run.h"

namespace {

using engine::ChannelStatus;
using engine::physics::BodyType;
using game::LevelPhase;
using level_testing::LevelPlayedByHand;

// Heights of the two walking surfaces. The y axis points down, so kRoof - 50 lies above the roof,
// and a player whose y is still below -354 has not fallen through it.
constexpr double kStreet = 260, kRoof = -354;

class Dt1Level : public LevelPlayedByHand {
 protected:
  explicit Dt1Level(std::string scene)
      : LevelPlayedByHand(std::move(scene), {"dt1load", "dt1reload", "dt1return", "dt1loadChal", "dt1reloadChal",
                                             "dt1returnChal", "story2dt"}) {}

  // Null for a missing sprite as well as for one without a body, so callers test the result before
  // they use it.
  static engine::physics::Body* body(const std::shared_ptr<engine::DocumentSprite>& s) {
    return s ? engine::physics::bodyOf(*s) : nullptr;
  }
  // A missing piece or body reads as not dynamic, so a false answer alone does not show that the
  // piece exists.
  bool dynamic(std::size_t piece) {
    auto* b = body(sprite("RANDOM2T", piece));
    return b && b->type() == BodyType::dynamicBody;
  }
};

class Dt1 : public Dt1Level {
 protected:
  Dt1() : Dt1Level("dt1") {}
};
class Dt1Challenge : public Dt1Level {
 protected:
  Dt1Challenge() : Dt1Level("dt1challenge") {}

  // Onto a bridge's trigger piece, the feet already on it.
  void stepOn(std::size_t trigger) {
    // The piece must exist in the document, as its x is read without a check.
    auto t = sprite("RANDOM2T", trigger);
    putPlayer(t->x(), kRoof - 40);
  }
  // Bridge 1's pieces, its far pieces and its effects, at a moment of its collapse.
  struct Bridge1 {
    // falling is read from pieces 1 and 18, fallingSensors from piece 1, farSensors from pieces 20
    // and 28, blasts from CAR 12 and debris from CAR 1.
    bool falling, fallingSensors, farSensors, blasts, debris;
    // Counted from 0 while the sprites count from 1: overlays[0] is LEVELSWITCH 1.
    bool overlays[4];
  };
  void expectBridge1(const Bridge1& b, double ms) {
    SCOPED_TRACE(std::to_string(ms) + " ms");
    EXPECT_EQ(dynamic(1), b.falling);
    EXPECT_EQ(dynamic(18), b.falling);
    EXPECT_EQ(sensor(sprite("RANDOM2T", 1)), b.fallingSensors);
    EXPECT_EQ(sensor(sprite("RANDOM2T", 20)), b.farSensors);
    EXPECT_EQ(sensor(sprite("RANDOM2T", 28)), b.farSensors);
    EXPECT_EQ(sprite("CAR", 12)->alpha(), b.blasts ? 1 : 0);
    EXPECT_EQ(sprite("CAR", 1)->alpha(), b.debris ? 1 : 0);
    for (std::size_t k = 1; k <= 4; ++k) EXPECT_EQ(sprite("LEVELSWITCH", k)->visible(), b.overlays[k - 1]) << "overlay " << k;
    // Holds at every moment of the timeline: piece 19 keeps carrying the player while its
    // neighbours drop, unlike bridge 2's trigger, which falls with the rest.
    EXPECT_FALSE(dynamic(19)) << "the trigger stays";
    EXPECT_FALSE(sensor(sprite("RANDOM2T", 19)));
  }
  // Bridge 1 after its trigger fired.
  struct Moment {
    double ms;
    Bridge1 b;
  };
  // Each row is the whole expected state at a time between two steps, not the change since the row
  // before. From 200 to 500 ms, for example, the blasts and overlays 3 and 4 go and the far pieces
  // turn into sensors, while the debris stays until after 700 ms. The pause test picks rows by
  // index, with row 1 as the 200 ms state, so a row added before it shifts that test.
  static std::vector<Moment> bridge1Timeline() {
    return {
        {50, {false, false, false, true, false, {false, false, false, false}}},
        {200, {true, false, false, true, true, {true, true, true, true}}},
        {500, {true, false, true, false, true, {true, true, false, false}}},
        {700, {true, true, true, false, true, {true, true, false, false}}},
        {1000, {true, true, true, false, false, {true, true, false, false}}},
        {1300, {true, true, true, false, false, {false, false, false, false}}},
    };
  }
};

// --- the mode split -----------------------------------------------------------------------------

struct ModeCase {
  const char* scene;
  // Lists just the sprites to be checked; an index left out is not tested.
  std::vector<std::pair<std::size_t, bool>> normal;     // NORMAL k: out of play (a sensor at alpha 0)
  std::vector<std::pair<std::size_t, bool>> challenge;  // CHALLENGE k: the same
  // COLLECT 1 and 2, 3 to 5, and 6 to 8, in that order: true where the mode shows them and has
  // them active.
  bool hearts, silver, gold;
  // The exact y at which ball 1 rests once play has started; it differs between the two scenes.
  double ball1Park;
};
// GoogleTest finds this by argument lookup and prints the scene's name for a failing case instead
// of the struct's raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.scene; }

// The level fixture already brings a GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add a second one.
class Dt1Mode : public Dt1Level, public ::testing::WithParamInterface<ModeCase> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so the base can already be
  // given the scene's name here.
  Dt1Mode() : Dt1Level(GetParam().scene) {}
};

TEST_P(Dt1Mode, TakesTheOtherModesSpritesOutOfPlay) {
  const ModeCase& c = GetParam();
  play();
  // Out of play takes both halves: alpha 0, and no body that could block. An invisible sprite that
  // is still solid counts as in play.
  auto out = [&](const char* tag, std::size_t k) {
    auto s = sprite(tag, k);
    return s->alpha() == 0 && (!body(s) || sensor(s));
  };
  for (auto [k, gone] : c.normal) EXPECT_EQ(out("NORMAL", k), gone) << "NORMAL " << k;
  for (auto [k, gone] : c.challenge) EXPECT_EQ(out("CHALLENGE", k), gone) << "CHALLENGE " << k;
  // Both names read the same in either scene, although each scene takes one of these two sprites
  // out of play.
  EXPECT_EQ(sprite("NORMAL", 4)->fields().str("myName"), "solid");
  EXPECT_EQ(sprite("CHALLENGE", 5)->fields().str("myName"), "solid");
  for (std::size_t k = 1; k <= 8; ++k) {
    // In the twin, k = 2 picks hearts and k = 4 picks silver, both false, while k = 7 falls
    // through to gold, which is true.
    const bool in = k <= 2 ? c.hearts : k <= 5 ? c.silver : c.gold;
    EXPECT_EQ(lv().collectList.at(k)->visible(), in) << "COLLECT " << k;
    EXPECT_EQ(lv().collectList.at(k)->fields().flag("active"), in) << "COLLECT " << k;
  }
  EXPECT_EQ(lv().ball(1).lock()->y(), c.ball1Park);
  for (std::size_t k = 1; k <= 18; ++k) EXPECT_EQ(sprite("CAR", k)->alpha(), 0) << "CAR " << k;
  for (std::size_t k = 1; k <= 4; ++k) EXPECT_FALSE(sprite("LEVELSWITCH", k)->visible()) << "LEVELSWITCH " << k;
  EXPECT_EQ(sprite("MORE", 1)->alpha(), 0);
}

// The tag does not settle the mode: CHALLENGE 3 and 4 stay in play in dt1 and leave it in the
// twin, the reverse of CHALLENGE 1, 2 and 5.
INSTANTIATE_TEST_SUITE_P(BothScenes, Dt1Mode,
                         ::testing::Values(ModeCase{"dt1",
                                                    {{1, false}, {4, false}, {5, false}},
                                                    {{1, true}, {2, true}, {3, false}, {4, false}, {5, true}},
                                                    true, true, false, 573},
                                           ModeCase{"dt1challenge",
                                                    {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}},
                                                    {{1, false}, {2, false}, {3, true}, {4, true}, {5, false}},
                                                    false, false, true, 529}));

TEST_F(Dt1, TheChallengesStepLiesFarOverTheCourseAndTheBridgesNeverFall) {
  play();
  EXPECT_EQ(sprite("CHALLENGE", 5)->y(), -1820);
  putPlayer(sprite("RANDOM2T", 19)->x(), kRoof - 50);
  // Longer than the twin's whole collapse, whose last row is at 1300 ms, so a bridge that had
  // fired would show it in the checks below.
  eng.advanceMs(1500);
  for (std::size_t k = 1; k <= 36; ++k) {
    EXPECT_FALSE(dynamic(k)) << k;
    EXPECT_FALSE(sensor(sprite("RANDOM2T", k))) << k;
  }
  EXPECT_LT(player()->y(), kRoof) << "still carried";
  EXPECT_EQ(sprite("CAR", 12)->alpha(), 0);
}

// --- the bridges --------------------------------------------------------------------------------

TEST_F(Dt1Challenge, Bridge1StepsOnItsTimelineOncePerRun) {
  play();
  stepOn(19);
  // The flag drops when the trigger fires. The result is a time on the engine's clock, negative if
  // the limit ran out first.
  const double fired = runUntil([&] { return !st().flag("silta"); }, 1000);
  ASSERT_GE(fired, 0);
  int sounds = 0;
  for (const auto& m : bridge1Timeline()) {
    // Advances to an absolute time, so the rows do not drift: fired at 400, the 500 ms row is read
    // at 900 wherever the clock stood before.
    eng.advanceMs(fired + m.ms - eng.clock().nowMs());
    sounds += played("expls.wav", 10);
    expectBridge1(m.b, m.ms);
    if (m.ms == 50) {
      EXPECT_TRUE(sprite("CAR", 12)->animationPlaying()) << "the explosions play";
    }
  }
  EXPECT_EQ(sounds, 1);

  // Off the trigger and back: it still carries, and fires nothing again.
  putPlayer(4000, kRoof - 50);
  eng.advanceMs(300);
  stepOn(19);
  // A second firing would have overlay 1 visible by 200 ms, so this wait is long enough to catch
  // one.
  eng.advanceMs(300);
  EXPECT_EQ(played("expls.wav"), 0);
  EXPECT_LT(player()->y(), kRoof);
  EXPECT_FALSE(sprite("LEVELSWITCH", 1)->visible());
}

TEST_F(Dt1Challenge, Bridge2FallsWithItsTriggerAndTheLaterStepDecidesTheSharedOverlays) {
  play();
  stepOn(19);
  const double first = runUntil([&] { return !st().flag("silta"); }, 1000);
  ASSERT_GE(first, 0);
  eng.advanceMs(first + 300 - eng.clock().nowMs());
  // Takes bridge 1's blast out of the count, so that the one expected below is bridge 2's.
  played("expls.wav");
  // Bridge 2 fired 300 ms after bridge 1: overlays 3 and 4 go with bridge 1's 450 ms step,
  // 1 and 2 with bridge 2's last.
  stepOn(36);
  // The short limit keeps this firing close to 300 ms after the first; the overlay strings below
  // depend on that gap.
  const double second = runUntil([&] { return !st().flag("silta2"); }, 200);
  ASSERT_GE(second, 0);
  EXPECT_EQ(played("expls.wav", 10), 1) << "at once";
  auto shown = [&] {
    std::string s;
    for (std::size_t k = 1; k <= 4; ++k) s += sprite("LEVELSWITCH", k)->visible() ? '1' : '0';
    return s;
  };
  struct Moment {
    double ms;  // from bridge 2's firing
    const char* overlays;
    bool falling, sensors;
  };
  // With the second firing 300 ms after the first, these rows fall at about 350, 500, 900 and 1300
  // ms of bridge 1's timeline. At 900 bridge 1 alone would still show overlays 1 and 2, so "0000"
  // there is the work of bridge 2's last step.
  const Moment moments[] = {
      {50, "1111", false, false}, {200, "1100", true, false},
      {600, "0000", true, true},  {1000, "0000", true, true},
  };
  for (const auto& m : moments) {
    eng.advanceMs(second + m.ms - eng.clock().nowMs());
    SCOPED_TRACE(std::to_string(m.ms) + " ms");
    EXPECT_EQ(shown(), m.overlays);
    EXPECT_EQ(dynamic(29), m.falling);
    EXPECT_EQ(dynamic(36), m.falling) << "the trigger falls too";
    EXPECT_EQ(sensor(sprite("RANDOM2T", 36)), m.sensors);
  }
  EXPECT_EQ(sprite("LEVELSWITCH", 3)->visible(), false);
}

// Paused 200 ms into its fall, the bridge stands as it was behind the menu; after the resume
// its steps come as late as the pause lasted.
TEST_F(Dt1Challenge, APauseHoldsTheBridgesStepsAndTheResumeRunsThemWithTheTimeTheyHadLeft) {
  play();
  stepOn(19);
  const double fired = runUntil([&] { return !st().flag("silta"); }, 1000);
  ASSERT_GE(fired, 0);
  const auto timeline = bridge1Timeline();
  eng.advanceMs(fired + 200 - eng.clock().nowMs());
  tap(at().pause);
  const double paused = eng.clock().nowMs();
  const double y = sprite("RANDOM2T", 1)->y();
  // More than the 1100 ms left of the timeline, so a step that ignored the pause would have run by
  // now.
  eng.advanceMs(2000);
  expectBridge1(timeline[1].b, 200);
  EXPECT_EQ(sprite("RANDOM2T", 1)->y(), y);
  tap(at().resume);
  // The pause measured on the engine's clock, taps included. If it comes to 2100 ms, the 500 ms
  // row is due 2600 ms after the firing.
  const double late = eng.clock().nowMs() - paused;
  for (std::size_t i = 2; i < timeline.size(); ++i) {
    eng.advanceMs(fired + late + timeline[i].ms - eng.clock().nowMs());
    expectBridge1(timeline[i].b, timeline[i].ms);
  }
  // The piece is lower than at the pause, so its fall went on too and not just the timed steps.
  EXPECT_GT(sprite("RANDOM2T", 1)->y(), y);
}

struct LeaveCase {
  const char* name;
  // Chooses the pause menu's button: restart if true, quit if false.
  bool restart;
  const char* next;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class Dt1ChallengeLeaves : public Dt1Challenge, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Dt1ChallengeLeaves, NoBridgeStepRunsAfterTheTeardown) {
  play();
  stepOn(19);
  const double fired = runUntil([&] { return !st().flag("silta"); }, 1000);
  ASSERT_GE(fired, 0);
  tap(at().pause);
  eng.advanceMs(50);
  // Empties the count of the blast that came with the firing, so that the zero below speaks for
  // the time after leaving.
  played("expls.wav");
  tap(GetParam().restart ? at().restart : at().quit);
  // Held by the test so that it can still be asked once the scene is gone; a null here means that
  // the sprite had already left, which also counts as not shown.
  auto overlay = sprite("LEVELSWITCH", 1);
  // Outlasts the 1300 ms timeline, so a step left pending by the teardown would have come due.
  eng.advanceMs(1500);
  EXPECT_FALSE(overlay && overlay->visible()) << "never shown";
  EXPECT_EQ(played("expls.wav"), 0);
  eng.advanceMs(3000);
  EXPECT_EQ(eng.scenes().current(), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Exits, Dt1ChallengeLeaves,
                         ::testing::Values(LeaveCase{"quit", false, "dt1returnChal"},
                                           LeaveCase{"restart", true, "dt1reloadChal"}));

// --- the wind -----------------------------------------------------------------------------------

TEST_F(Dt1Challenge, WinduTurnsTheWindOnWindsOffAndResumeBringsTheLoopBackOnlyInside) {
  play();
  auto overlay = sprite("MORE", 1);
  auto channel = [&] { return eng.audio().state(3).status; };
  // Checks that the loop is silent behind the menu, then compares the channel's state after the
  // resume with the one given.
  auto pauseAndResume = [&](ChannelStatus after) {
    tap(at().pause);
    eng.advanceMs(200);
    EXPECT_NE(channel(), ChannelStatus::playing);
    tap(at().resume);
    eng.advanceMs(200);
    EXPECT_EQ(channel(), after);
  };
  // Idle, as nothing has started the loop yet and the resume has nothing to bring back.
  pauseAndResume(ChannelStatus::idle);  // before the zone

  putPlayer(sprite("MORE2", 1)->x(), kRoof - 50);
  eng.advanceMs(600);
  EXPECT_TRUE(st().flag("winds"));
  EXPECT_GE(played("windslide.mp3", 3), 1);
  EXPECT_DOUBLE_EQ(overlay->alpha(), 0.5);
  pauseAndResume(ChannelStatus::playing);

  putPlayer(6000, kRoof - 50);
  eng.advanceMs(100);
  putPlayer(sprite("MORE2", 2)->x(), kRoof - 50);
  eng.advanceMs(600);
  EXPECT_FALSE(st().flag("winds"));
  EXPECT_EQ(overlay->alpha(), 0);
  // Paused and not idle: the loop has been started by now, but outside the zone the resume leaves
  // it held.
  pauseAndResume(ChannelStatus::paused);
}

// Stands on the marker that starts the wind in the twin, for the same 600 ms.
TEST_F(Dt1, HasNoWindAtItsMarkers) {
  play();
  putPlayer(sprite("MORE2", 1)->x(), kRoof - 50);
  eng.advanceMs(600);
  EXPECT_EQ(played("windslide.mp3"), 0);
  EXPECT_EQ(sprite("MORE", 1)->alpha(), 0);
}

// --- hurts --------------------------------------------------------------------------------------

struct HurtCase {
  const char* name;
  bool byBall;
  bool sounds;
};
void PrintTo(const HurtCase& c, std::ostream* os) { *os << c.name; }

class Dt1HurtSound : public Dt1, public ::testing::WithParamInterface<HurtCase> {};

TEST_P(Dt1HurtSound, SoundsForAnEnemyBodyAndNotForABall) {
  play();
  if (GetParam().byBall) {
    // Over enemy 1's head, where its ball waits for the player.
    auto ball = lv().ball(1).lock();
    // Ball and player are brought together at y 0, well above the street at 260, so that the ball
    // is what hits.
    ball->setY(0);
    st().isActive = true;
    putPlayer(ball->x(), 0);
  } else {
    auto e = lv().enemy(5).lock();
    putPlayer(e->x() - 25, kStreet - 45);
  }
  ASSERT_GE(runUntil([&] { return st().cvisible; }, 500), 0);
  // Takes the player away from enemy 1 below, whose body would make the very sound that this case
  // expects not to hear.
  if (GetParam().byBall) putPlayer(-430, kStreet - 45);
  eng.advanceMs(300);
  // Both kinds of hit leave clife at 1; the sound is what tells them apart.
  EXPECT_EQ(st().clife, 1);
  EXPECT_EQ(played("charcollision.wav", 15) > 0, GetParam().sounds);
}

INSTANTIATE_TEST_SUITE_P(Hits, Dt1HurtSound, ::testing::Values(HurtCase{"body", false, true}, HurtCase{"ball", true, false}));

}  // namespace

// --- the recorded runs, through the whole game ----------------------------------------------------

TEST(Dt1Recorded, TheFirstClearArmsTheStoryAndItsQuitEntersItWritingBothKeysInTheFade) {
  game::GameHarness harness;
  const auto snaps = level_testing::playRecorded("dt1-clear.json", harness);
  ASSERT_FALSE(snaps.empty());
  auto saves = harness.savedValues();
  int coins = 0;
  // count comes first because at throws on a key that was not saved; a missing coin just adds
  // nothing.
  for (const char* k : {"lv6s1", "lv6s2", "lv6s3"}) coins += saves.count(k) && saves.at(k);
  EXPECT_EQ(coins, 3);
  EXPECT_TRUE(saves.count("owm7anim") && saves.at("owm7anim"));
  EXPECT_TRUE(saves.count("scene2true") && saves.at("scene2true"));

  const auto quit = harness.centreOf("BUTTON", 15);
  ASSERT_TRUE(quit);
  harness.tap(*quit);
  // With the 1500 ms below this samples both sides of the write: 400 ms is before the 510 ms mark,
  // 1900 ms well after it.
  harness.advanceMs(400);
  EXPECT_FALSE(harness.savedValues().count("scene2true1st")) << "not before 510 ms";
  harness.advanceMs(1500);
  EXPECT_EQ(harness.currentScene(), "story2dt");
  // saves is a copy taken before the quit, so it has to be read again.
  saves = harness.savedValues();
  EXPECT_FALSE(saves.at("scene2true"));
  EXPECT_TRUE(saves.count("scene2true1st") && saves.at("scene2true1st"));
}

TEST(Dt1Recorded, TheTwinsClearGoesDownThroughBothBridgesAndWritesOnlyGoldCoins) {
  game::GameHarness harness;
  const auto snaps = level_testing::playRecorded("dt1challenge-clear.json", harness);
  ASSERT_FALSE(snaps.empty());
  const auto& last = snaps.back();
  // A bridge's flag turns false when its trigger fires, so both being false at the end shows that
  // the run set off both.
  EXPECT_EQ(last["level"]["flags"]["silta"], false) << last.dump();
  EXPECT_EQ(last["level"]["flags"]["silta2"], false) << last.dump();
  int coins = 0;
  for (const auto& [key, value] : harness.savedValues()) {
    // rfind with position 0 can match only at the start, so this is a prefix test; any other saved
    // key fails it.
    EXPECT_EQ(key.rfind("lv6g", 0), 0u) << key;
    coins += value;
  }
  EXPECT_EQ(coins, 3);
}

// --- a damaged document ---------------------------------------------------------------------------

// A byte order mark between two of its sprites: a whole parse refuses the map, so the read
// ahead that dt1load takes must refuse it too, not play what its slices made of it.
TEST(Dt1Damaged, AByteOrderMarkAmongItsSpritesIsRefusedThroughItsLoadSceneAsWhenEnteredDirectly) {
  namespace fs = std::filesystem;
  // mkdtemp writes the final name over the X's in place, so the pattern has to be a writable
  // string that outlives the call.
  std::string pattern = (fs::temp_directory_path() / "dt1-bom-XXXXXX").string();
  const fs::path root = mkdtemp(pattern.data());
  // The damage is done to a copy, which leaves the committed assets as they are for the other
  // tests.
  fs::copy(GAME_ASSETS_DIR, root, fs::copy_options::recursive);
  const fs::path map = root / "documents" / "dt1.tmj";
  std::string text;
  {
    // Read and written in binary so that the inserted mark is the one difference; the inner scope
    // closes the file before it is written again.
    std::ifstream in(map, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto sprites = text.find("\"objects\"");
  ASSERT_NE(sprites, std::string::npos);
  const auto second = text.find("},", sprites);
  ASSERT_NE(second, std::string::npos);
  // Goes right behind the comma that ends an object. JSON accepts such a mark neither as
  // whitespace nor as a token there, so a parse of the whole text fails.
  text.insert(second + 2, "\xEF\xBB\xBF");
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // a harness opens it.
  std::ofstream(map, std::ios::binary | std::ios::trunc) << text;

  // Enters the given scene on the damaged assets and returns the console lines that name the map,
  // so that two ways in can be compared by their messages.
  auto refusal = [&](const std::string& entered, bool onLoop) {
    // Set before the harness exists and put back after the inner scope has destroyed it; the
    // setting lives outside the harness and would otherwise carry over into later tests.
    engine::platform::setWorkersOnLoop(onLoop);
    game::GameHarness::Options options;
    options.assetsRoot = root;
    std::vector<std::string> lines;
    {
      game::GameHarness harness(options);
      harness.enterScene(entered);
      harness.advanceMs(4000);
      for (const auto& line : harness.console())
        if (line.find("dt1.tmj") != std::string::npos) lines.push_back(line);
      EXPECT_NE(harness.currentScene(), "dt1");
    }
    engine::platform::setWorkersOnLoop(false);
    return lines;
  };
  const auto direct = refusal("dt1", false);
  // The direct entry is the yardstick, so it is pinned first: one line, with the parse refusal in
  // it.
  ASSERT_EQ(direct.size(), 1u);
  EXPECT_NE(direct[0].find("not valid JSON; refused"), std::string::npos) << direct[0];
  for (const bool onLoop : {false, true}) {
    SCOPED_TRACE(onLoop ? "read by the frames" : "read by the worker");
    // Compares the whole list, so a different wording or a second report of the same map fails as
    // well.
    EXPECT_EQ(refusal("dt1load", onLoop), direct);
  }
  std::error_code ec;
  // The error_code overload does not throw, so a failed clean-up cannot fail the test.
  fs::remove_all(root, ec);
}
