// Level 13 on its documents: the six zone layers and their three markers, the wind loop and
// its layer through pause and defeat, the zoom and the camera that keeps the player at its
// point, enemy 3's attack through a pause, the hearts and the handshake with the map.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "runtime/level_camera.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using engine::ChannelStatus;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// Moves the player from marker to marker with touch(), lets the fades and timers run, and compares
// layer opacities, the audio channel, the camera's view and the store with expected values.
// Dt4Level holds these helpers for both scenes; Dt4 fixes the normal one, and the parameterised
// fixtures either build on it or take the scene from their case. Most tests call play() first and
// then act, but stored keys have to be committed before it. The two constants are floor heights,
// with y growing downwards, and the player is stood on a floor by placing it 45 above.
constexpr double kStreet = 254, kLowest = 913;

class Dt4Level : public LevelOnItsDocument {
 protected:
  explicit Dt4Level(std::string scene)
      : LevelOnItsDocument(scene, {"dt4load", "dt4reload", "dt4Return", "dt4loadChal", "dt4reloadChal", "dt4ReturnChal"}) {}

  // On the marker for a moment, then high in the air beside it.
  void touch(const char* tag, std::size_t k) {
    auto m = sprite(tag, k);
    putPlayer(m->x(), m->y());
    eng.advanceMs(150);
    // Leaving the marker and running a frame ends the contact, so the next touch() counts as a new
    // one. It also leaves the player in the air: a test that needs it on a floor must place it
    // again.
    putPlayer(m->x() + 100, m->y() - 400);
    eng.runFrame();
  }
  double layer(std::size_t k) { return sprite("LS2REMOVE", k)->alpha(); }
  // The wind loop is read from audio channel 3. Idle means it was never started, paused that it
  // was started and then held.
  ChannelStatus wind() { return eng.audio().state(3).status; }
  void toGoal() {
    auto goal = sprite("MORE2", 3);
    putPlayer(goal->x(), goal->y());
  }
};

class Dt4 : public Dt4Level {
 protected:
  Dt4() : Dt4Level("dt4") {}
};

// --- the zone layers ----------------------------------------------------------------------------

struct ZoneCase {
  const char* name;
  // Numbered in touching order; an empty list checks the layers as they were built.
  std::vector<std::size_t> markers;  // SWRBG positions in turn: odd "2u", even "1s", 9 "3u"
  double ulkona;
  std::vector<double> alphas;  // layers 1 to 6 once the fades have run
};
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class Dt4Zones : public Dt4, public ::testing::WithParamInterface<ZoneCase> {};

// The 1600 ms wait outlasts the fades, so only their final alphas are compared, layer k with entry
// k - 1.
TEST_P(Dt4Zones, EachMarkerActsOnlyFromItsStateAndLeavesTheLayersAtItsAlphas) {
  const ZoneCase& c = GetParam();
  play();
  for (std::size_t k : c.markers) touch("SWRBG", k);
  eng.advanceMs(1600);
  EXPECT_EQ(st().value("ulkona"), c.ulkona);
  for (std::size_t k = 1; k <= 6; ++k) EXPECT_NEAR(layer(k), c.alphas[k - 1], 1e-9) << "layer " << k;
}

// ulkona starts at 1, so marker 2 alone does nothing, while marker 1 sets it to 0 and layer 6 from
// 0.85 to 0.7. Marker 2 after that swaps the set: layers 2 to 5 at 1, layers 1 and 6 at 0. The
// starting look is therefore not the look after {1, 2}, though ulkona is 1 in both. Marker 9 acts
// from either state and takes layer 6 to 0; after {9, 1} it stays 0 and not 0.7, because marker 1
// finds ulkona already 0.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Dt4Zones,
    ::testing::Values(ZoneCase{"atBuild", {}, 1, {1, 0, 0, 0, 0, 0.85}},
                      ZoneCase{"outAtOne", {1}, 0, {1, 0, 0, 0, 0, 0.7}},
                      ZoneCase{"inAtOne", {2}, 1, {1, 0, 0, 0, 0, 0.85}},
                      ZoneCase{"outThenIn", {1, 2}, 1, {0, 1, 1, 1, 1, 0}},
                      ZoneCase{"outAtZero", {1, 3}, 0, {1, 0, 0, 0, 0, 0.7}},
                      ZoneCase{"inOutIn", {1, 2, 3, 4}, 1, {0, 1, 1, 1, 1, 0}},
                      ZoneCase{"alwaysAtOne", {9}, 0, {1, 0, 0, 0, 0, 0}},
                      ZoneCase{"alwaysAtZero", {1, 2, 3, 9}, 0, {1, 0, 0, 0, 0, 0}},
                      ZoneCase{"alwaysFromInside", {1, 2, 9}, 0, {1, 0, 0, 0, 0, 0}},
                      ZoneCase{"outAfterAlways", {9, 1}, 0, {1, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both elements cross the marker, so its events arrive twice; it flips the zone once.
TEST_F(Dt4, AWalkThroughAnInMarkerFadesOnce) {
  play();
  // Sets ulkona to 0 first, as the in marker acts only from there.
  touch("SWRBG", 1);
  auto m = sprite("SWRBG", 2);
  putPlayer(m->x() - 80, kStreet + 48 - 45);
  // The right button is held under touch id 1 while the player walks from 80 before the marker to
  // 80 past it; the ended call must use the same id to let go.
  eng.input().touch(1, engine::TouchPhase::began, sheet(at().right)->x(), sheet(at().right)->y());
  ASSERT_GE(runUntil([&] { return player()->x() > m->x() + 80; }, 2000), 0);
  eng.input().touch(1, engine::TouchPhase::ended, sheet(at().right)->x(), sheet(at().right)->y());
  eng.advanceMs(1600);
  EXPECT_EQ(st().value("ulkona"), 1);
  EXPECT_NEAR(layer(2), 1, 1e-9);
}

// --- the wind -----------------------------------------------------------------------------------

TEST_F(Dt4, TheWindLoopAndItsLayerFollowTheMarkers) {
  play();
  EXPECT_EQ(layer(7), 0);
  EXPECT_EQ(wind(), ChannelStatus::idle);
  touch("SWRBG", 11);
  eng.advanceMs(600);
  EXPECT_TRUE(st().flag("winds"));
  EXPECT_EQ(wind(), ChannelStatus::playing);
  EXPECT_EQ(eng.audio().state(3).file, "windslide.mp3");
  EXPECT_NEAR(layer(7), 1, 1e-9);
  touch("SWRBG", 10);
  eng.advanceMs(600);
  EXPECT_FALSE(st().flag("winds"));
  // Leaving the zone pauses the loop and does not stop it, so the channel is not idle again.
  EXPECT_EQ(wind(), ChannelStatus::paused);
  EXPECT_NEAR(layer(7), 0, 1e-9);
}

struct ResumeCase {
  const char* name;
  std::vector<std::size_t> markers;
  ChannelStatus afterResume;
};
void PrintTo(const ResumeCase& c, std::ostream* os) { *os << c.name; }

class Dt4WindResume : public Dt4, public ::testing::WithParamInterface<ResumeCase> {};

// The player is put in the same place in all three cases, so the outcome depends on the markers
// passed before and not on where it stands when the game resumes.
TEST_P(Dt4WindResume, ResumeBringsTheLoopBackOnlyInsideTheZone) {
  play();
  for (std::size_t k : GetParam().markers) touch("SWRBG", k);
  putPlayer(8500, 226 - 45);
  eng.advanceMs(300);
  tap(at().pause);
  eng.advanceMs(300);
  // Not compared with paused, because in the neverIn case the channel is still idle.
  EXPECT_NE(wind(), ChannelStatus::playing);
  tap(at().resume);
  eng.advanceMs(100);
  EXPECT_EQ(wind(), GetParam().afterResume);
}

INSTANTIATE_TEST_SUITE_P(Places, Dt4WindResume,
                         ::testing::Values(ResumeCase{"inside", {11}, ChannelStatus::playing},
                                           ResumeCase{"leftIt", {11, 10}, ChannelStatus::paused},
                                           ResumeCase{"neverIn", {}, ChannelStatus::idle}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DefeatCase {
  const char* scene;
  bool windUntilFailedScreen;
};
void PrintTo(const DefeatCase& c, std::ostream* os) { *os << c.scene; }

class Dt4WindAtDefeat : public Dt4Level, public ::testing::WithParamInterface<DefeatCase> {
 protected:
  Dt4WindAtDefeat() : Dt4Level(GetParam().scene) {}
};

// Looks at the loop one frame after the fall, 1700 ms after it and 1900 ms after it. In normal
// mode it plays at the first two and is paused with the failed screen at the third; in the twin it
// is already silent in the first frame, since the whole document pauses there.
TEST_P(Dt4WindAtDefeat, TheLoopPlaysOnUntilTheFailedScreenInNormalModeAndStopsAtOnceInTheTwin) {
  play();
  touch("SWRBG", 11);
  putPlayer(7650, 1400);  // over the gallery's gap, into the fall-out zone
  ASSERT_GE(runUntil([&] { return !st().alive; }, 1500), 0);
  const double fell = eng.clock().nowMs();
  eng.runFrame();
  // Compares two truth values, so one line covers the loop playing in one scene and not playing in
  // the other.
  EXPECT_EQ(wind() == ChannelStatus::playing, GetParam().windUntilFailedScreen);
  EXPECT_EQ(lv().document()->documentPaused(), !GetParam().windUntilFailedScreen);
  eng.advanceMs(fell + 1700 - eng.clock().nowMs());
  EXPECT_EQ(wind() == ChannelStatus::playing, GetParam().windUntilFailedScreen);
  eng.advanceMs(200);
  EXPECT_EQ(lv().phase(), LevelPhase::phaseFailed);
  EXPECT_EQ(wind(), ChannelStatus::paused);
}

INSTANTIATE_TEST_SUITE_P(BothScenes, Dt4WindAtDefeat,
                         ::testing::Values(DefeatCase{"dt4", true}, DefeatCase{"dt4challenge", false}));

// --- the zoom and the camera --------------------------------------------------------------------

TEST_F(Dt4, ZoomedOutTheCameraKeepsThePlayerAtItsPointAnywhereAlongTheCourse) {
  play();
  auto* view = lv().sceneView();
  const double ox = lv().camera()->ox(), oy = lv().camera()->oy();
  touch("MORE2", 4);
  eng.advanceMs(600);
  EXPECT_TRUE(st().flag("scale"));
  EXPECT_NEAR(view->xScale(), 0.8, 1e-9);
  for (double x : {500.0, 9000.0, 18000.0, 26000.0}) {
    SCOPED_TRACE(x);
    // High above the course, so nothing but one frame's fall moves the player before the view is
    // read.
    putPlayer(x, -2000);
    eng.runFrame();
    // Within the frame's fall; the offsets alone would be x/5 off.
    EXPECT_NEAR(view->x() + view->xScale() * player()->x(), ox, 0.5);
    EXPECT_NEAR(view->y() + view->yScale() * player()->y(), oy, 0.5);
  }
  touch("MORE2", 5);
  eng.advanceMs(600);
  EXPECT_FALSE(st().flag("scale"));
  EXPECT_NEAR(view->xScale(), 1, 1e-9);
}

// At 26990 the view still follows, and at 27000 the camera unregisters itself. The player is then
// taken back to 20000 to show that returning does not start it again.
TEST_F(Dt4, TheCameraStopsForGoodAtX27000AndNeverMovesTheParallax) {
  play();
  ASSERT_TRUE(lv().parallax);
  auto* view = lv().sceneView();
  putPlayer(26990, -2000);
  eng.runFrame();
  EXPECT_NEAR(view->x(), lv().camera()->ox() - 26990, 0.5);
  putPlayer(27000, -2000);
  eng.runFrame();
  EXPECT_FALSE(lv().camera()->registered());
  const double stoppedAt = view->x();
  putPlayer(20000, -2000);
  eng.advanceMs(200);
  EXPECT_EQ(view->x(), stoppedAt);
  EXPECT_EQ(lv().parallax->x(), 0);
  EXPECT_EQ(lv().parallax->y(), 0);
}

// --- enemy 3 through a pause --------------------------------------------------------------------

TEST_F(Dt4, Enemy3sAttackWaitsOutAPauseTakenASecondAfterItsFirstStomp) {
  play();
  const double stomped = stomp(3);
  ASSERT_GE(stomped, 0);
  putPlayer(13600, kLowest - 45);
  eng.advanceMs(stomped + 1000 - eng.clock().nowMs());
  tap(at().pause);
  eng.advanceMs(3000);
  tap(at().resume);
  // Taken after the tap, so the later waits count from the moment play goes on.
  const double resumed = eng.clock().nowMs();
  auto ball = lv().ball(3).lock();
  ASSERT_TRUE(ball);
  eng.advanceMs(200);
  EXPECT_FALSE(ball->visible());
  eng.advanceMs(100);
  EXPECT_TRUE(ball->visible());
  EXPECT_EQ(ball->y(), 863);
  eng.advanceMs(resumed + 3150 - eng.clock().nowMs());
  EXPECT_TRUE(lv().ball(3).lock());
  eng.advanceMs(100);
  EXPECT_FALSE(lv().ball(3).lock());
  eng.advanceMs(resumed + 4050 - eng.clock().nowMs());
  EXPECT_FALSE(lv().enemy(3).lock()->pathRunning());
  eng.advanceMs(100);
  EXPECT_TRUE(lv().enemy(3).lock()->pathRunning());
}

// --- the hearts ---------------------------------------------------------------------------------

struct HeartCase {
  const char* scene;
  bool hurtFirst;
  int clifeAfter;
  // Whether the heart is used up by the touch; at full life it must stay active for later.
  bool taken;
};
void PrintTo(const HeartCase& c, std::ostream* os) { *os << c.scene << (c.hurtFirst ? " hurt" : " whole"); }

class Dt4Hearts : public Dt4Level, public ::testing::WithParamInterface<HeartCase> {
 protected:
  Dt4Hearts() : Dt4Level(GetParam().scene) {}
};

TEST_P(Dt4Hearts, AHeartGivesTheSecondLifeBackOnlyWhileItIsLost) {
  const HeartCase& c = GetParam();
  play();
  if (c.hurtFirst) {
    auto e = lv().enemy(6).lock();
    putPlayer(e->x() - 25, kStreet - 45);
    ASSERT_GE(runUntil([&] { return st().cvisible; }, 500), 0);
    // Waits out the time after the hit before the heart is touched, with the lost life confirmed
    // first, so that a clife of 2 afterwards can only come from the heart.
    eng.advanceMs(2500);
    ASSERT_EQ(st().clife, 1);
  }
  auto heart = lv().collectList.at(1);
  putPlayer(heart->x(), heart->y());
  eng.advanceMs(200);
  EXPECT_EQ(st().clife, c.clifeAfter);
  EXPECT_EQ(sheet(8)->visible(), c.clifeAfter == 2);
  // In the twin the heart is inactive although nobody took it, hence the second condition.
  EXPECT_EQ(!heart->fields().flag("active"), c.taken || std::string(c.scene) == "dt4challenge");
}

INSTANTIATE_TEST_SUITE_P(Cases, Dt4Hearts,
                         ::testing::Values(HeartCase{"dt4", false, 2, false}, HeartCase{"dt4", true, 2, true},
                                           HeartCase{"dt4challenge", false, 1, false}));

// --- the handshake ------------------------------------------------------------------------------

struct ClearCase {
  const char* scene;
  std::map<std::string, bool> stored;
  bool reveals;
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.scene << (c.reveals ? " first" : ""); }

class Dt4Clear : public Dt4Level, public ::testing::WithParamInterface<ClearCase> {
 protected:
  Dt4Clear() : Dt4Level(GetParam().scene) {}
  // True only when the key holds exactly this value; a key not yet written matches neither, so
  // asking for false does not pass on an empty store.
  bool stored(const char* key, bool v) { return eng.store().openSaveBox(key).valueEquals(key, v); }
};

// The reveal key is expected in the frame of the clear and its guard 214 ms later, bracketed by
// the checks at 200 and 250 ms, with quit tapped before either. A store that already holds both
// keys as false, or a clear in the twin, must reveal nothing.
TEST_P(Dt4Clear, OnlyAFirstNormalClearRevealsLocation14AndItsGuardLandsEvenAfterAnInstantQuit) {
  const ClearCase& c = GetParam();
  eng.store().commitKeys(c.stored);
  eng.advanceMs(100);
  play();
  toGoal();
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000), 0);
  const double clear = eng.clock().nowMs();
  EXPECT_EQ(stored("owm14anim", true), c.reveals) << "at once";
  tap(at().quit);
  if (c.reveals) {
    eng.advanceMs(clear + 200 - eng.clock().nowMs());
    EXPECT_FALSE(stored("owm14animMall", false)) << "not before 214 ms";
    eng.advanceMs(50);
    EXPECT_TRUE(stored("owm14animMall", false));
  }
  // Looks once more after 3000 ms, so that a delayed write cannot reveal the location where none
  // is due, or undo the reveal where it is.
  eng.advanceMs(3000);
  EXPECT_EQ(stored("owm14anim", true), c.reveals) << "nothing later";
}

INSTANTIATE_TEST_SUITE_P(
    Clears, Dt4Clear,
    ::testing::Values(ClearCase{"dt4", {}, true}, ClearCase{"dt4", {{"owm14animMall", false}, {"owm14anim", false}}, false},
                      ClearCase{"dt4challenge", {}, false}));

}  // namespace
