// Level 12 on its one document: what each variant shows and takes, the zone and cloud
// markers, the plain slide, the attack balls and the one-stomp enemies, the enemy sensor
// window, the fall-out and the handshake with the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/levels/level_on_its_document.h"

namespace {

using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// Puts the player straight at the spot under test with putPlayer instead of walking there, lets
// the engine clock run, and then reads the level's state, sprites and store. Dt3Level takes the
// scene name, so the parameterised fixtures can run the same checks on the normal level and its
// challenge twin, while Dt3 is fixed to the normal one. Stored keys must be committed before
// play(), which starts the level. Timed checks count from a clock reading taken at the event, so
// time spent in between does not shift them. Here y grows downwards: the street at 270 lies below
// the last roof at -780, and subtracting from a floor's y means above it.
constexpr double kStreet = 270, kLastRoof = -780;

class Dt3Level : public LevelOnItsDocument {
 protected:
  explicit Dt3Level(std::string scene)
      : LevelOnItsDocument(scene, {"dt3load", "dt3reload", "dt3return", "dt3loadChal", "dt3reloadChal", "dt3returnChal"}) {}

  // Only places the player; the clear follows as frames run, so callers wait for phaseCleared with
  // runUntil, whose negative result means it never came.
  void toGoal() {
    auto goal = sprite("MORE2", 2);
    putPlayer(goal->x(), goal->y());
  }
};

class Dt3 : public Dt3Level {
 protected:
  Dt3() : Dt3Level("dt3") {}
};

// --- the variants -------------------------------------------------------------------------------

struct VariantCase {
  const char* scene;
  std::map<std::string, bool> stored;  // before the entry
  // Entry k - 1 belongs to COLLECT k, so {1, 1, 1, 0, 1, 0, 0, 0} expects 1, 2, 3 and 5 and no
  // others.
  std::vector<bool> shown;             // COLLECT 1 to 8: shown and active
  int clife;
  // Marks left out of this list are expected to be hidden, not ignored.
  std::vector<std::size_t> marksAtClear;  // of BUTTON 21 to 26
};
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.scene; }

class Dt3Variant : public Dt3Level, public ::testing::WithParamInterface<VariantCase> {
 protected:
  Dt3Variant() : Dt3Level(GetParam().scene) {}
};

// Each case also stores a key of the other variant, so a mark that leaks across would show. With
// lv12s2 and lv12g1 stored the normal clear may show 22 alone, and the twin, with lv12s1 and
// lv12s3 beside lv12g1, 24 alone.
TEST_P(Dt3Variant, ShowsItsOwnCoinsAndHeartsAndAtTheClearItsOwnMarks) {
  const VariantCase& c = GetParam();
  eng.store().commitKeys(c.stored);
  eng.advanceMs(100);
  play();
  EXPECT_EQ(st().clife, c.clife);
  EXPECT_EQ(sheet(8)->visible(), c.clife == 2);
  for (std::size_t k = 1; k <= 8; ++k) {
    EXPECT_EQ(lv().collectList.at(k)->visible(), c.shown[k - 1]) << "COLLECT " << k;
    EXPECT_EQ(lv().collectList.at(k)->fields().flag("active"), c.shown[k - 1]) << "COLLECT " << k;
  }
  // All hidden during play, so a mark seen further down can only have come with the clear.
  for (std::size_t p = 17; p <= 27; ++p) EXPECT_FALSE(sheet(p)->visible()) << "BUTTON " << p;

  toGoal();
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000), 0);
  eng.advanceMs(300);
  for (std::size_t p = 21; p <= 26; ++p) {
    const bool shown = std::count(c.marksAtClear.begin(), c.marksAtClear.end(), p) > 0;
    EXPECT_EQ(sheet(p)->visible(), shown) << "mark " << p;
  }
  // This sheet belongs to the failed screen, as the fall-out test shows, and must stay away at a
  // clear.
  EXPECT_FALSE(sheet(27)->visible());
}

INSTANTIATE_TEST_SUITE_P(
    BothScenes, Dt3Variant,
    ::testing::Values(VariantCase{"dt3", {{"lv12s2", true}, {"lv12g1", true}}, {1, 1, 1, 0, 1, 0, 0, 0}, 2, {22}},
                      VariantCase{"dt3challenge",
                                  {{"lv12g1", true}, {"lv12s1", true}, {"lv12s3", true}},
                                  {0, 0, 0, 0, 0, 0, 1, 1},
                                  1,
                                  {24}}));

// --- the markers --------------------------------------------------------------------------------

struct MarkerCase {
  const char* name;
  std::vector<std::size_t> markers;  // SLIDET positions, touched in turn
  double ulkona, cloud;
  double alpha;     // the cloud's, once its fade has run
  bool cloudPlays;  // its animation
};
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class Dt3Markers : public Dt3, public ::testing::WithParamInterface<MarkerCase> {};

// Each marker is held for 150 ms and then left, with one frame run off it, so that the next touch
// is a separate one. The overlay is checked before the first touch because several cases expect it
// unchanged.
TEST_P(Dt3Markers, FlipTheirFlagsAndFadeTheCloudOnlyFromTheRightState) {
  const MarkerCase& c = GetParam();
  play();
  auto overlay = sprite("LS2REMOVE", 1);
  EXPECT_EQ(overlay->alpha(), 0);
  EXPECT_FALSE(overlay->animationPlaying());
  for (std::size_t k : c.markers) {
    auto m = sprite("SLIDET", k);
    putPlayer(m->x(), m->y());
    eng.advanceMs(150);
    putPlayer(m->x() + 100, m->y() - 400);  // off it, in the air
    eng.runFrame();
  }
  eng.advanceMs(100);
  EXPECT_EQ(st().value("ulkona"), c.ulkona);
  EXPECT_EQ(st().value("cloud"), c.cloud);
  EXPECT_DOUBLE_EQ(overlay->alpha(), c.alpha);
  EXPECT_EQ(overlay->animationPlaying(), c.cloudPlays);
}

// Both flags start at 1. Marker 1 takes ulkona to 0 and 2 brings it back; 13 takes cloud to 0 and
// shows the overlay, and 14 reverses that. A repeat such as {13, 15}, or an out marker first such
// as {14}, finds the flag already at its target and must change nothing.
INSTANTIATE_TEST_SUITE_P(Sequences, Dt3Markers,
                         ::testing::Values(MarkerCase{"zoneIn", {1}, 0, 1, 0, false},
                                           MarkerCase{"zoneInAndOut", {1, 2}, 1, 1, 0, false},
                                           MarkerCase{"zoneOutFirst", {2}, 1, 1, 0, false},
                                           MarkerCase{"zoneInTwice", {1, 3}, 0, 1, 0, false},
                                           MarkerCase{"cloudIn", {13}, 1, 0, 1, true},
                                           MarkerCase{"cloudInAndOut", {13, 14}, 1, 1, 0, false},
                                           MarkerCase{"cloudOutFirst", {14}, 1, 1, 0, false},
                                           MarkerCase{"cloudInTwice", {13, 15}, 1, 0, 1, true},
                                           MarkerCase{"cloudInOutIn", {15, 16, 17}, 1, 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the slide ----------------------------------------------------------------------------------

TEST_F(Dt3, TheChuteSlidesLeftAndTakesOneExtraPush) {
  play();
  // Dropped in above the chute; the slide has to start by itself, with no button held.
  putPlayer(16300, -1750);
  ASSERT_GE(runUntil([&] { return st().crateslide; }, 1500), 0);
  EXPECT_EQ(player()->animationName(), "hslide");
  auto* body = engine::physics::bodyOf(*player());
  EXPECT_LT(body->linearVelocity().x, 0);
  double before = body->linearVelocity().y;
  tap(at().jump);
  EXPECT_LT(body->linearVelocity().y, before - 100);
  // Read afresh after the first push, so the second tap is judged alone: it may not add even 1 of
  // upward speed, where the first added over 100.
  before = body->linearVelocity().y;
  tap(at().jump);
  EXPECT_GT(body->linearVelocity().y, before - 1) << "one push per slide";
  // The slide is over once the player is within 60 of the roof, at y above -840, with the flag
  // cleared.
  ASSERT_GE(runUntil([&] { return player()->y() > kLastRoof - 60 && !st().crateslide; }, 8000), 0);
  EXPECT_LT(player()->x(), 16000);
}

// --- enemies and balls --------------------------------------------------------------------------

TEST_F(Dt3, EachBallShowsAtItsHeightFrom1250To4200MsAfterItsEnemysFirstStomp) {
  // The y at which each hidden ball waits and the y at which it appears, ball k at index k - 1.
  const struct {
    double park, show;
  } balls[] = {{575, 161}, {505, 196}, {-2450, -1012}, {490, 160}, {-3140, -2371}};
  play();
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    auto ball = lv().ball(k).lock();
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->y(), balls[k - 1].park);
    const double stomped = stomp(k);
    ASSERT_GE(stomped, 0);
    putPlayer(803, kStreet - 45);  // out of the ball's way
    // Checks at 1200 and 1300 ms after the stomp bracket the ball's appearance at 1250 ms.
    // Subtracting the current time keeps these moments right whatever stomp() and putPlayer() have
    // used up.
    eng.advanceMs(stomped + 1200 - eng.clock().nowMs());
    EXPECT_FALSE(ball->visible());
    EXPECT_EQ(ball->y(), balls[k - 1].park);
    eng.advanceMs(100);
    EXPECT_TRUE(ball->visible());
    EXPECT_EQ(ball->y(), balls[k - 1].show);
    eng.advanceMs(stomped + 4250 - eng.clock().nowMs());
    EXPECT_FALSE(lv().ball(k).lock()) << "removed after its attack";
    eng.advanceMs(1000);
    EXPECT_TRUE(lv().enemy(k).lock()) << "walks again";
  }
}

// Unlike enemies 1 to 5, which are still there after their ball's attack, these must be gone 2300
// ms after one stomp.
TEST_F(Dt3, EnemiesSixToEighteenGoAtTheirFirstStomp) {
  play();
  for (int k = 6; k <= 18; ++k) {
    SCOPED_TRACE("enemy " + std::to_string(k));
    ASSERT_GE(stomp(k), 0);
    putPlayer(803, kStreet - 45);
    eng.advanceMs(2300);
    EXPECT_FALSE(lv().enemy(k).lock());
  }
}

struct WindowCase {
  const char* scene;
  bool allSensors;  // every other enemy while the window is open
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.scene; }

class Dt3SensorWindow : public Dt3Level, public ::testing::WithParamInterface<WindowCase> {
 protected:
  Dt3SensorWindow() : Dt3Level(GetParam().scene) {}
};

// The player is set at enemy 6's side at street height, so the contact is a hit and not a stomp.
// The wait accepts either outcome: cvisible in normal mode, or the end of the single life in the
// twin.
TEST_P(Dt3SensorWindow, ABodyHitMakesAllEighteenPassableOnlyInNormalMode) {
  play();
  auto e = lv().enemy(6).lock();
  putPlayer(e->x() - 25, kStreet - 45);
  ASSERT_GE(runUntil([&] { return st().cvisible || !st().alive; }, 500), 0);
  eng.advanceMs(100);
  for (int k = 1; k <= 18; ++k) {
    if (k == 6) continue;
    EXPECT_EQ(sensor(lv().enemy(k).lock()), GetParam().allSensors) << "enemy " << k;
  }
  // The twin opens no window, so there is no closing to check.
  if (!GetParam().allSensors) return;
  // 2350 ms after the hit in all; by then every enemy, 6 included, must be solid again.
  eng.advanceMs(2250);
  for (int k = 1; k <= 18; ++k) EXPECT_FALSE(sensor(lv().enemy(k).lock())) << "enemy " << k << " after the window";
}

INSTANTIATE_TEST_SUITE_P(BothScenes, Dt3SensorWindow,
                         ::testing::Values(WindowCase{"dt3", true}, WindowCase{"dt3challenge", false}));

// --- fail and clear -----------------------------------------------------------------------------

TEST_F(Dt3, AFallOutShowsTheFailedScreen1800MsLaterKeepingTheLives) {
  play();
  // Well below the street's 270, so the player drops out of the level without touching an enemy.
  putPlayer(4000, 1000);
  ASSERT_GE(runUntil([&] { return !st().alive; }, 1500), 0);
  const double fell = eng.clock().nowMs();
  // The run ends with both lives still counted; a fall does not go through the loss of a heart.
  EXPECT_EQ(st().clife, 2);
  eng.advanceMs(1750);
  EXPECT_FALSE(sheet(27)->visible());
  // 1850 ms after the fall, which with the check at 1750 brackets the 1800 ms delay.
  eng.advanceMs(fell + 1850 - eng.clock().nowMs());
  EXPECT_EQ(lv().phase(), LevelPhase::phaseFailed);
  EXPECT_TRUE(sheet(27)->visible());
  EXPECT_NE(player()->animationName(), "hdefeat");
}

// The reveal key must be true in the very frame of the clear, while the guard, stored as false,
// follows 213 ms later. Quit is tapped between the two, so the delayed write has to survive
// leaving the level; the checks at 200 and 250 ms bracket it. A guard not yet written does not
// compare equal to false, which is what lets the first check tell absent from written.
TEST_F(Dt3, AFirstClearRevealsLocation13AndItsGuardIsWrittenEvenWhenQuitComesFirst) {
  play();
  toGoal();
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000), 0);
  const double clear = eng.clock().nowMs();
  EXPECT_TRUE(eng.store().openSaveBox("owm13anim").valueEquals("owm13anim", true)) << "at once";
  tap(at().quit);
  eng.advanceMs(clear + 200 - eng.clock().nowMs());
  EXPECT_FALSE(eng.store().openSaveBox("owm13animMall").valueEquals("owm13animMall", false)) << "not before 213 ms";
  eng.advanceMs(50);
  EXPECT_TRUE(eng.store().openSaveBox("owm13animMall").valueEquals("owm13animMall", false));
}

}  // namespace
