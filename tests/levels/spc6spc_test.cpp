// Level 22 on its committed document: the gold coin and its three keys, the crumbling floors
// and their timers under a pause, the enemies on one life, the rightward slide, a fall off the
// course, and the one scene both map modes enter.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "map/map_tables.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using engine::physics::BodyType;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

constexpr double kFrame = 1000.0 / 60;
constexpr double kStartX = -500, kStartY = 245;
// The three keys the gold coin writes together; the first, lv22g2, is also the one read back to
// tell that the coin was taken before.
const char* const kKeys[] = {"lv22g2", "b2unlok", "final5movie"};

class Spc6 : public LevelOnItsDocument {
 protected:
  Spc6() : LevelOnItsDocument("spc6spc", {"spc6load", "spc6reload", "spc6spcreturn"}) {}
  std::shared_ptr<engine::DocumentSprite> car(std::size_t p) { return sprite("CAR", p); }
  std::shared_ptr<engine::DocumentSprite> part(std::size_t p) { return sprite("SWRBG", p); }
  engine::physics::Body* body(const std::shared_ptr<engine::DocumentSprite>& s) { return engine::physics::bodyOf(*s); }
  bool dynamic(const std::shared_ptr<engine::DocumentSprite>& s) { return body(s)->type() == BodyType::dynamicBody; }
  bool stored(const char* key) { return eng.store().openSaveBox(key).valueEquals(key, true); }
  bool written(const char* key) { return eng.store().openSaveBox(key).value(key).has_value(); }
  // Runs whole frames up to an absolute clock time, so it may stop up to a frame late and does
  // nothing for a time already past.
  void runTo(double t) {
    while (eng.clock().nowMs() < t) eng.runFrame();
  }
  void park() { putPlayer(kStartX, kStartY); }
  // The player's foot on a floor body and back at the start: a began and an ended event.
  double stepOn(const std::shared_ptr<engine::DocumentSprite>& s) {
    // Puts the player 50 above the middle of the floor body, so that a real contact and not a
    // fired one starts the floor.
    putPlayer(s->x(), s->y() - 8 - 45 + 3);
    eng.runFrame();
    // The contact falls in one of the frames around this reading, so times counted from it need
    // the slack of two frames that the callers add.
    const double t0 = eng.clock().nowMs();
    eng.runFrame();
    park();
    eng.runFrame();
    return t0;
  }
  double clear() {
    auto goal = sprite("MORE2", 1);
    putPlayer(goal->x(), goal->y());
    return runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000);
  }
  std::size_t heldTimers() {
    std::size_t n = 0;
    for (auto id : lv().timers().pending()) n += eng.timers().paused(id);
    return n;
  }
};

// --- the gold coin ----------------------------------------------------------------------------

TEST_F(Spc6, TheGoldCoinWritesItsThreeKeysAtOnceWithOneSoundAndOnlyOnce) {
  play();
  auto gold = lv().collectList.at(1);
  ASSERT_TRUE(gold->visible());
  for (const char* k : kKeys) EXPECT_FALSE(written(k)) << "the prepare stores nothing: " << k;
  contact(gold, 1, 1);
  EXPECT_FALSE(gold->visible());
  EXPECT_FALSE(gold->fields().flag("active"));
  for (const char* k : kKeys) EXPECT_TRUE(stored(k)) << k;
  EXPECT_EQ(played("coins2.wav", 6), 1);
  // The coin now has active false, so a further began and ended contact must give no sound.
  contact(gold, 1, 1);
  contact(gold, 2, 1, engine::physics::ContactPhase::ended);
  EXPECT_EQ(played("coins2.wav"), 0) << "a second contact does nothing";
}

struct MarkCase {
  const char* name;
  // takenBefore puts the key in the store ahead of the level, takenNow touches the coin during it;
  // both lead to the mark, but not to the same keys.
  bool takenBefore, takenNow;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
class Spc6Mark : public Spc6, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(Spc6Mark, TheClearShowsTheGoldMarkInTheMiddleExactlyWhenTheCoinIsTaken) {
  const MarkCase& c = GetParam();
  if (c.takenBefore) {
    // Just the coin's own key is planted, so b2unlok stays unset in the earlier case and the last
    // check can tell a pickup from a coin taken before. The wait lets the save land before the
    // level reads it.
    eng.store().openSaveBox("lv22g2").commitValue("lv22g2", true);
    eng.advanceMs(100);
  }
  play();
  auto gold = lv().collectList.at(1);
  EXPECT_EQ(gold->visible(), !c.takenBefore);
  EXPECT_EQ(gold->fields().flag("active"), !c.takenBefore);
  if (c.takenNow) contact(gold, 1, 1);
  ASSERT_GE(clear(), 0);
  eng.advanceMs(500);
  auto mark = sheet(19), slot = sheet(18), banner = sheet(17);
  EXPECT_EQ(mark->visible(), c.takenBefore || c.takenNow);
  EXPECT_TRUE(slot->visible());
  EXPECT_TRUE(banner->visible());
  EXPECT_DOUBLE_EQ(mark->x(), 350);
  EXPECT_DOUBLE_EQ(mark->y(), slot->y());
  EXPECT_DOUBLE_EQ(slot->x(), 350);
  EXPECT_DOUBLE_EQ(banner->x(), 350);
  // The banner's top lies within a thumb's margin of the screen's: it comes down, its coins with it.
  EXPECT_GT(banner->y(), 39);
  // The mark keeps its offset to the banner however far the banner came down: 86 - 39 leaves it 47
  // below, so a banner at 60 would put the mark at 107.
  EXPECT_DOUBLE_EQ(mark->y() - 86, banner->y() - 39);
  EXPECT_EQ(stored("b2unlok"), c.takenNow) << "only the pickup writes the further keys";
}

INSTANTIATE_TEST_SUITE_P(Visits, Spc6Mark,
                         ::testing::Values(MarkCase{"never", false, false}, MarkCase{"thisVisit", false, true},
                                           MarkCase{"earlier", true, false}));

TEST_F(Spc6, NeitherTheGoalNorQuitWritesAKey) {
  play();
  ASSERT_GE(clear(), 0);
  eng.advanceMs(500);
  tap(at().quit);
  eng.advanceMs(2500);
  for (const char* k : kKeys) EXPECT_FALSE(written(k)) << k;
  // The whole store is looked at too, which catches a key outside kKeys.
  EXPECT_TRUE(eng.store().storedValues().empty());
}

// --- the crumbling floors ------------------------------------------------------------------------

struct FloorCase {
  int floor;
  bool solidAtContact;      // the support and the pieces, sensors before the step
  bool piecesSensorsAt950;  // else at 1150
};
void PrintTo(const FloorCase& c, std::ostream* os) { *os << "floor " << c.floor; }
class Spc6Floor : public Spc6, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(Spc6Floor, CrumblesSilentlyOnItsOwnTimerAndFlag) {
  const FloorCase& c = GetParam();
  play();
  const auto k = static_cast<std::size_t>(c.floor);
  const std::string flag = "cartime" + std::to_string(k);
  // A floor owns three CAR bodies and six SWRBG parts. For floor 5 the pieces are CAR 13 and 14
  // with support 15, the part bodies are 25 and 26 and the pictures are 27 to 30.
  auto a = car(3 * k - 2), b = car(3 * k - 1), support = car(3 * k), pa = part(6 * k - 5), pb = part(6 * k - 4);
  // All three are made sensors first, so that turning solid at the contact is a visible change
  // whatever the document holds; floor 1 must not turn them all solid.
  for (const auto& s : {pa, pb, support}) body(s)->setSensor(true);

  const double t0 = stepOn(a);
  EXPECT_TRUE(st().flag(flag));
  EXPECT_FALSE(st().flag("platform"));
  EXPECT_EQ(!sensor(pa) && !sensor(pb) && !sensor(support), c.solidAtContact);
  runTo(t0 + 250 + 2 * kFrame);
  EXPECT_TRUE(part(6 * k - 1)->animationPlaying() && part(6 * k)->animationPlaying()) << "the crumble";
  runTo(t0 + 850 + 2 * kFrame);
  EXPECT_TRUE(dynamic(a) && dynamic(b) && dynamic(pa) && dynamic(pb));
  for (std::size_t p = 6 * k - 3; p <= 6 * k; ++p) EXPECT_FALSE(part(p)->visible()) << "picture " << p;
  EXPECT_TRUE(st().flag(flag));
  runTo(t0 + 950 + 2 * kFrame);
  EXPECT_TRUE(sensor(support));
  // Floor 1 is left out because its parts were forced to sensors above and did not all turn solid,
  // so their state here would say nothing about the timing.
  if (c.solidAtContact) {
    EXPECT_EQ(sensor(pa) && sensor(pb), c.piecesSensorsAt950);
  }
  // The CAR pieces are dynamic by now but still solid; they are sensors by the last stage, at
  // 1150, when the flag is clear too.
  EXPECT_FALSE(sensor(a) || sensor(b));
  runTo(t0 + 1150 + 2 * kFrame);
  EXPECT_TRUE(sensor(a) && sensor(b) && sensor(pa) && sensor(pb));
  EXPECT_FALSE(st().flag(flag));
  EXPECT_EQ(eng.audio().takePlays().size(), 0u) << "the floors play no sound";
}

// Floor 1 does not turn its parts solid at the contact; floor 5 does and lets go of them by 1150,
// floors 6 and 13 already by 950.
INSTANTIATE_TEST_SUITE_P(Floors, Spc6Floor,
                         ::testing::Values(FloorCase{1, false, false}, FloorCase{5, true, false}, FloorCase{6, true, true},
                                           FloorCase{13, true, true}));

// Touched just before a pause, the floor's stages wait behind the menu and run after the
// resume with the time they had left.
TEST_F(Spc6, AFloorTouchedJustBeforeAPauseWaitsUnderItAndFallsAfterTheResume) {
  play();
  auto a = car(7);  // floor 3
  const double y0 = a->y();
  const double t0 = stepOn(a);
  tap(at().pause);
  ASSERT_EQ(lv().phase(), LevelPhase::phasePaused);
  const double paused = eng.clock().nowMs();
  // 1500 ms is past the last stage at 1150, so a timer that ran on behind the menu would have
  // dropped the floor by now.
  runTo(t0 + 1500);
  EXPECT_FALSE(dynamic(a) || sensor(a));
  EXPECT_TRUE(st().flag("cartime3"));
  EXPECT_DOUBLE_EQ(a->y(), y0);
  tap(at().resume);
  // The length of the pause, added to the deadline: a floor touched at 1000 with 2000 ms of pause
  // finishes its last stage near 4150.
  const double late = eng.clock().nowMs() - paused;
  runTo(t0 + late + 1150 + 2 * 1000.0 / 60);
  EXPECT_TRUE(dynamic(a) && sensor(a));
  EXPECT_FALSE(st().flag("cartime3"));
  eng.advanceMs(300);
  EXPECT_GT(a->y(), y0 + 5) << "the floor falls once play resumes";
}

// --- enemies on one life -----------------------------------------------------------------------

struct BallCase {
  int enemy;
  double showY, parkY;
};
void PrintTo(const BallCase& c, std::ostream* os) { *os << "enemy " << c.enemy; }
class Spc6Ball : public Spc6, public ::testing::WithParamInterface<BallCase> {};

TEST_P(Spc6Ball, AFirstStompShowsTheBallAtItsHeightAndTheSecondSoundsTwice) {
  const BallCase& c = GetParam();
  play();
  auto ball = lv().ball(c.enemy).lock();
  ASSERT_TRUE(ball);
  EXPECT_DOUBLE_EQ(ball->y(), c.parkY);
  EXPECT_FALSE(ball->visible());
  const double stomped = stomp(c.enemy);
  ASSERT_GE(stomped, 0);
  park();
  EXPECT_EQ(played("collision1.wav", 13), 1);
  runTo(stomped + 1250 + 2 * kFrame);
  EXPECT_TRUE(ball->visible());
  EXPECT_DOUBLE_EQ(ball->y(), c.showY);
  EXPECT_TRUE(st().isActive);
  // The second stomp comes after this, with the ball gone and the sequence flag clear.
  runTo(stomped + 5100 + 2 * kFrame);
  EXPECT_FALSE(lv().ball(c.enemy).lock()) << "every ball attacks once";
  EXPECT_FALSE(st().sequenceFlag(c.enemy));
  // Takes the earlier plays out of the log, so that the two sounds counted next belong to the
  // second stomp.
  played("collision1.wav");
  ASSERT_GE(stomp(c.enemy), 0);
  park();
  EXPECT_EQ(played("collision1.wav", 13), 2) << "the defeating stomp";
  EXPECT_TRUE(st().alive);
}

INSTANTIATE_TEST_SUITE_P(Balls, Spc6Ball,
                         ::testing::Values(BallCase{1, 180, 590}, BallCase{2, 180, 590}, BallCase{3, -347, -993},
                                           BallCase{4, -348, 1}, BallCase{5, -380, -47}, BallCase{6, -564, -2334}));

struct HeldStep {
  int enemy;
  double pauseAt;  // ms after the stomp, just before the step
  double step;     // the step it holds: 50 (the sensor) or 1250 (the ball)
};
void PrintTo(const HeldStep& c, std::ostream* os) { *os << "enemy " << c.enemy << " at " << c.pauseAt; }
class Spc6HeldStep : public Spc6, public ::testing::WithParamInterface<HeldStep> {};

TEST_P(Spc6HeldStep, APauseJustBeforeAStepHoldsItUntilResume) {
  const HeldStep& c = GetParam();
  play();
  const double stomped = stomp(c.enemy);
  ASSERT_GE(stomped, 0);
  park();
  auto e = lv().enemy(c.enemy).lock();
  auto ball = lv().ball(c.enemy).lock();
  runTo(stomped + c.pauseAt);
  tap(at().pause);
  ASSERT_EQ(lv().phase(), LevelPhase::phasePaused);
  eng.advanceMs(3000);
  // A step of 50 is seen in the enemy turning into a sensor, one of 1250 in the ball showing.
  EXPECT_FALSE(c.step == 50 ? sensor(e) : ball->visible()) << "the step waits";
  tap(at().resume);
  const double resumed = eng.clock().nowMs();
  const double done = runUntil([&] { return c.step == 50 ? sensor(e) : ball->visible(); }, 1500);
  ASSERT_GE(done, 0);
  // What was left at the pause must be what runs after it: 1250 - 1200 leaves 50 ms and 50 - 20
  // leaves 30, each with a tolerance of three frames, 50 ms.
  EXPECT_NEAR(done - resumed, c.step - c.pauseAt, 3 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Steps, Spc6HeldStep,
                         ::testing::Values(HeldStep{1, 20, 50}, HeldStep{1, 1200, 1250}, HeldStep{6, 20, 50},
                                           HeldStep{6, 1200, 1250}));

TEST_F(Spc6, TheFirstHitDefeatsAndTheFailedScreenComes1800MsLater) {
  play();
  EXPECT_EQ(st().clife, 1);
  EXPECT_FALSE(sheet(at().heart2)->visible());
  contact(lv().enemy(7).lock(), 1, 1);
  const double hit = eng.clock().nowMs();
  EXPECT_FALSE(st().alive);
  EXPECT_FALSE(st().cvisible) << "no hurt window on one life";
  // The banner is looked for two frames before and two after the 1800 ms, so a step early or late
  // beyond that fails.
  runTo(hit + 1800 - 2 * kFrame);
  EXPECT_FALSE(sheet(20)->visible());
  runTo(hit + 1800 + 2 * kFrame);
  EXPECT_EQ(lv().phase(), LevelPhase::phaseFailed);
  EXPECT_TRUE(sheet(20)->visible()) << "the failed banner";
  EXPECT_TRUE(sheet(at().restart)->visible());
  EXPECT_TRUE(sheet(at().quit)->visible());
  EXPECT_FALSE(sheet(at().resume)->visible());
}

// --- the slide ---------------------------------------------------------------------------------

TEST_F(Spc6, TheSlideGoesRightLocksTheDirectionsAndTheGoalEndsIt) {
  play();
  auto ramp = sprite("SLIDET", 1);
  putPlayer(ramp->x(), ramp->y() - 80);
  ASSERT_GE(runUntil([&] { return st().slidecoll; }, 1000), 0);
  EXPECT_TRUE(st().crateslide);
  auto* pb = engine::physics::bodyOf(*player());
  EXPECT_NEAR(pb->linearVelocity().x, 300, 1);
  EXPECT_NEAR(pb->linearVelocity().y, 300, 1);
  EXPECT_DOUBLE_EQ(player()->xScale(), 1);
  EXPECT_EQ(player()->animationName(), "hslide");
  EXPECT_TRUE(sheet(at().left)->visible()) << "the buttons stay";

  // x must have grown after left is held down for 100 ms; a press that took effect would work
  // against the slide.
  const double x = player()->x();
  eng.input().touch(2, engine::TouchPhase::began, sheet(at().left)->x(), sheet(at().left)->y());
  eng.advanceMs(100);
  eng.input().touch(2, engine::TouchPhase::ended, sheet(at().left)->x(), sheet(at().left)->y());
  EXPECT_GT(player()->x(), x) << "left is ignored on the slide";

  // y grows downwards, so a push up shows as a smaller vertical speed. The first jump spends
  // crateslide and leaves slidecoll set; with the push gone, the second jump may not take as much
  // as 20 off the speed.
  const double vy = pb->linearVelocity().y;
  tap(at().jump);
  eng.runFrame();
  EXPECT_LT(pb->linearVelocity().y, vy - 50) << "one push up";
  EXPECT_FALSE(st().crateslide);
  EXPECT_TRUE(st().slidecoll) << "still locked";
  const double vy2 = pb->linearVelocity().y;
  tap(at().jump);
  eng.runFrame();
  EXPECT_GT(pb->linearVelocity().y, vy2 - 20) << "only one";

  ASSERT_GE(clear(), 0);
  EXPECT_FALSE(st().slidecoll);
  EXPECT_FALSE(st().crateslide);
}

TEST_F(Spc6, TheSlidesEndMarkerGivesTheControlsBack) {
  play();
  auto ramp = sprite("SLIDET", 1);
  putPlayer(ramp->x(), ramp->y() - 80);
  ASSERT_GE(runUntil([&] { return st().slidecoll; }, 1000), 0);
  // Here the slide runs its course instead of being cut short by the goal, so it is the end marker
  // that must clear both flags.
  ASSERT_GE(runUntil([&] { return !st().slidecoll; }, 6000), 0) << "down to the end marker";
  EXPECT_FALSE(st().crateslide);
  EXPECT_GT(player()->x(), sprite("BG3", 1)->x() - 40);
}

// --- a fall off the course ------------------------------------------------------------------------

TEST_F(Spc6, AFallOffTheCourseStopsTheCameraAndEndsNothing) {
  play();
  putPlayer(4000, 3500);  // under the follow rectangle
  eng.advanceMs(200);
  auto view = lv().sceneView();
  // Read after 200 ms of frames, once the camera has had time to react to the first jump; the
  // second one must then leave it where it is.
  const double vx = view->x(), vy = view->y();
  putPlayer(4300, 3600);
  eng.advanceMs(3000);
  EXPECT_DOUBLE_EQ(view->x(), vx);
  EXPECT_DOUBLE_EQ(view->y(), vy);
  EXPECT_EQ(lv().phase(), LevelPhase::phasePlaying);
  EXPECT_TRUE(st().alive);
  // The pause menu must still open here, since the fall does not end the level and the player
  // needs another way out.
  tap(at().pause);
  ASSERT_EQ(lv().phase(), LevelPhase::phasePaused);
  EXPECT_TRUE(sheet(at().resume)->visible());
}

// --- the map -------------------------------------------------------------------------------------

TEST(Spc6Map, BothModesLaunchTheSameSceneFromTheBridgeTop) {
  // A table lookup that needs no level. The rows come back as pointers and are asserted first,
  // because the comparisons read through them.
  const auto* normal = worldmap::findLaunchRow(worldmap::kBridgeTop, false);
  const auto* challenge = worldmap::findLaunchRow(worldmap::kBridgeTop, true);
  ASSERT_TRUE(normal && challenge);
  EXPECT_EQ(normal->loadScene, "spc6load");
  EXPECT_EQ(challenge->loadScene, normal->loadScene);
}

}  // namespace
