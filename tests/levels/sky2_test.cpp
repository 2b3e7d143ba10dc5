// Level 15 on its committed documents: the crumbling floors and their pause, the zoom camera,
// the run zone, the pulsing sun, the enemies' defeat poses and silent ball hurts, and what
// each variant writes at its first clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/physics.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using engine::physics::BodyType;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// One frame in ms. The checks add one or two of these to a stage's time, since a stage shows on
// the first frame at or after it is due.
constexpr double kFrame = 1000.0 / 60;
// A point on the start cloud, where the tests park the player clear of floors, enemies and balls.
constexpr double kStartX = -5930, kStartY = 190;

// The scene defaults to the normal level, so suites that need just that one have no constructor of
// their own.
class Sky2Level : public LevelOnItsDocument {
 protected:
  explicit Sky2Level(const char* scene = "sky2")
      : LevelOnItsDocument(scene, {"sky2load", "sky2reload", "sky2return", "sky2loadChal", "sky2reloadChal",
                                   "sky2returnChal"}) {}
  // Floor k owns three CAR bodies: 3k - 2 and 3k - 1 are its halves and 3k its support. Floor 3
  // has CAR 7, 8 and 9.
  std::shared_ptr<engine::DocumentSprite> car(std::size_t p) { return sprite("CAR", p); }
  // Floor k owns six SWRBG sprites: 6k - 5 and 6k - 4 are pieces with bodies, and 6k - 3 to 6k are
  // pictures, the last two with the crumble animation. Floor 3 has 13 to 18.
  std::shared_ptr<engine::DocumentSprite> part(std::size_t p) { return sprite("SWRBG", p); }
  engine::physics::Body* body(const std::shared_ptr<engine::DocumentSprite>& s) { return engine::physics::bodyOf(*s); }
  bool dynamic(const std::shared_ptr<engine::DocumentSprite>& s) { return body(s)->type() == BodyType::dynamicBody; }
  // The player's foot on a floor body, then back on the start cloud: a began and an ended
  // event, a frame apart. The time of the first.
  double stepOn(const std::shared_ptr<engine::DocumentSprite>& s) {
    // 8 is from the floor's centre to its top and 45 from the player's centre to his foot; the 3
    // sinks the foot into the floor so that the contact begins on the next frame. A floor at y 200
    // has its top at 192, and the player at 150 has his foot at 195.
    putPlayer(s->x(), s->y() - 8 - 45 + 3);
    eng.runFrame();
    // Read after the frame that began the contact, so the stages of the step on count from here.
    // Those of the step off start about two frames later.
    const double t0 = eng.clock().nowMs();
    eng.runFrame();
    putPlayer(kStartX, kStartY);
    eng.runFrame();
    return t0;
  }
  // Runs to the first frame at or past t on the engine's clock, and does nothing when that time
  // has already gone by.
  void runTo(double t) {
    while (eng.clock().nowMs() < t) eng.runFrame();
  }
  // Floor K's halves have turned sensors: the player passes through.
  bool passable(int k) { return sensor(car(3 * k - 2)) && sensor(car(3 * k - 1)); }
};

class Sky2 : public Sky2Level {};

// --- the crumbling floors --------------------------------------------------------------------

struct FloorCase {
  // In the listed cases the channel is 22 + (floor - 1) % 8, so floor 9 is back on 22 like floor
  // 1, and 13 on 26 like 5.
  int floor;
  bool piecesSolidAtTrigger, supportSolidAtTrigger;
  bool piecesSensorsAt950;  // else at 1150 (for pieces the trigger made solid)
  int channel;
};
void PrintTo(const FloorCase& c, std::ostream* os) { *os << "floor " << c.floor; }

class Floor : public Sky2Level, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(Floor, CrumblesOnEveryFootEventWithItsSoundOnItsChannel) {
  const FloorCase& c = GetParam();
  play();
  const auto k = static_cast<std::size_t>(c.floor);
  auto a = car(3 * k - 2), b = car(3 * k - 1), support = car(3 * k), pa = part(6 * k - 5), pb = part(6 * k - 4);
  // Sensors first, as a fallen floor leaves them, so the trigger's solid change shows.
  for (const auto& s : {pa, pb, support}) body(s)->setSensor(true);

  // The body alone, its foot under the floor, sets nothing off.
  putPlayer(a->x(), a->y() - 20);
  eng.advanceMs(300);
  EXPECT_EQ(played("fallingSpcFloors2.wav"), 0) << "the player's body";
  putPlayer(kStartX, kStartY);
  eng.advanceMs(300);
  // Asked for its side effect: it empties the count, so that the sounds below are from the step
  // alone.
  played("fallingSpcFloors2.wav");

  const double t0 = stepOn(a);
  EXPECT_TRUE(st().flag("platform"));
  EXPECT_EQ(!sensor(pa) && !sensor(pb), c.piecesSolidAtTrigger);
  EXPECT_EQ(!sensor(support), c.supportSolidAtTrigger);
  // The two spare frames also let in the stage of the step off, which was set about two frames
  // after t0. Without them one sound of the two could be missing.
  runTo(t0 + 250 + 2 * kFrame);
  EXPECT_TRUE(part(6 * k - 1)->animationPlaying() && part(6 * k)->animationPlaying()) << "the crumble";
  EXPECT_EQ(played("fallingSpcFloors2.wav", c.channel), 2) << "one for the step on, one for the step off";
  runTo(t0 + 650 + 2 * kFrame);
  EXPECT_EQ(part(6 * k - 1)->animationFrame(), 3) << "cracking on";
  runTo(t0 + 850 + 2 * kFrame);
  // At 850 ms the halves and the pieces start to fall and the four pictures go.
  EXPECT_TRUE(dynamic(a) && dynamic(b) && dynamic(pa) && dynamic(pb));
  for (std::size_t p = 6 * k - 3; p <= 6 * k; ++p) EXPECT_FALSE(part(p)->visible()) << "picture " << p;
  runTo(t0 + 950 + 2 * kFrame);
  EXPECT_TRUE(sensor(support));
  // Where the trigger left the pieces alone they are still the sensors made above, so their state
  // at 950 ms would tell nothing.
  if (c.piecesSolidAtTrigger) {
    EXPECT_EQ(sensor(pa) && sensor(pb), c.piecesSensorsAt950);
  }
  // At 950 ms the support has let go but the halves are solid still; they turn at 1150, together
  // with any pieces that are left.
  EXPECT_FALSE(passable(c.floor));
  runTo(t0 + 1150 + 2 * kFrame);
  EXPECT_TRUE(passable(c.floor) && sensor(pa) && sensor(pb));
  EXPECT_FALSE(st().flag("platform"));
}

// One landing, standing on as the floor falls (its bodies turn dynamic under the foot at
// 850 ms): the floor's sound once.
TEST_P(Floor, OneLandingSoundsTheFloorOnce) {
  const FloorCase& c = GetParam();
  play();
  auto a = car(3 * static_cast<std::size_t>(c.floor) - 2);
  // Dropped from 100 above, the foot starts 47 over the top edge and lands by itself. There is one
  // contact and no step off, unlike with stepOn.
  putPlayer(a->x(), a->y() - 100);
  eng.advanceMs(3000);
  EXPECT_EQ(played("fallingSpcFloors2.wav", c.channel), 1);
}

// One landing runs the floor's stages once, so the pause holds that landing's own sensor
// stage: paused a second after the landing, floor 1 stays solid under the menu and turns
// passable 150 ms into the resume.
TEST_F(Sky2, APauseASecondAfterALandingHoldsItsSensorStage) {
  play();
  auto a = car(1);
  putPlayer(a->x(), a->y() - 100);
  ASSERT_GE(runUntil([&] { return st().flag("platform"); }, 1000), 0) << "no landing";
  // 60 frames are 1000 ms, which leaves 150 of the 1150 ms to the sensor stage. That is 9 frames,
  // so after the resume 8 of them (133 ms) must not be enough.
  eng.runFrames(60);
  tap(at().pause);
  // 2000 ms under the menu, far more than the 150 left, so a stage that ran on through the pause
  // would show.
  eng.runFrames(120);
  EXPECT_FALSE(passable(1));
  tap(at().resume);
  eng.runFrames(8);
  EXPECT_FALSE(passable(1));
  eng.runFrame();  // 150 ms
  EXPECT_TRUE(passable(1));
}

INSTANTIATE_TEST_SUITE_P(Sky2Floors, Floor,
                         ::testing::Values(FloorCase{1, true, false, false, 22}, FloorCase{3, false, false, false, 24},
                                           FloorCase{5, true, true, false, 26}, FloorCase{6, true, true, true, 27},
                                           FloorCase{9, true, true, true, 22}, FloorCase{13, true, true, true, 26}));

// Every stage a touch scheduled waits behind the pause menu: no floor sound, no body turned
// dynamic or sensor, no picture hidden. After the resume each comes with the time it had left.
struct HeldFloorsCase {
  const char* name;
  std::vector<int> floors;  // stepped on 500 ms apart
  double pauseMs;           // after the first
};
void PrintTo(const HeldFloorsCase& c, std::ostream* os) { *os << c.name; }

class HeldFloors : public Sky2Level, public ::testing::WithParamInterface<HeldFloorsCase> {};

TEST_P(HeldFloors, APauseHoldsEveryPendingStageOfEveryFloorAndTheResumeEndsThem) {
  {
    const HeldFloorsCase& c = GetParam();
    play();
    const double t0 = stepOn(car(3 * static_cast<std::size_t>(c.floors[0]) - 2));
    for (std::size_t i = 1; i < c.floors.size(); ++i) {
      runTo(t0 + 500 * static_cast<double>(i));
      stepOn(car(3 * static_cast<std::size_t>(c.floors[i]) - 2));
    }
    // With floors 2 and 4 the pause comes 1000 ms after the first step: floor 2 has just its 1150
    // stage left, while floor 4, 500 ms in, still has those at 850, 950 and 1150.
    runTo(t0 + c.pauseMs);
    // Empties the count, so that the check under the menu hears nothing from before the pause.
    played("fallingSpcFloors2.wav");
    // The state of the floors as one string, to compare before and after. Each floor gives two
    // characters for each CAR (dynamic, sensor) and one for each SWRBG (visible), so a failure
    // shows which body or picture moved on.
    auto look = [&] {
      std::string s;
      for (int k : c.floors) {
        const auto f = static_cast<std::size_t>(k);
        for (std::size_t p = 3 * f - 2; p <= 3 * f; ++p) s += std::string(dynamic(car(p)) ? "d" : "-") + (sensor(car(p)) ? "s" : "-");
        for (std::size_t p = 6 * f - 5; p <= 6 * f; ++p) s += part(p)->visible() ? "v" : "-";
        s += ' ';
      }
      return s;
    };
    tap(at().pause);
    ASSERT_EQ(lv().phase(), LevelPhase::phasePaused);
    const double paused = eng.clock().nowMs();
    const std::string before = look();
    eng.advanceMs(1500);
    EXPECT_EQ(look(), before);
    EXPECT_EQ(played("fallingSpcFloors2.wav"), 0);
    EXPECT_TRUE(st().flag("platform"));
    tap(at().resume);
    // How long the pause lasted. Every stage is late by this much, so it is added to each time
    // that was counted from t0.
    const double late = eng.clock().nowMs() - paused;
    runTo(t0 + late + 850 + kFrame);
    EXPECT_TRUE(dynamic(car(3 * static_cast<std::size_t>(c.floors[0]) - 2)));
    // The last floor was stepped on 500 ms after the one before, so with two floors the end is at
    // 500 + 1150 = 1650 ms plus the pause.
    runTo(t0 + late + 500 * static_cast<double>(c.floors.size() - 1) + 1150 + 2 * kFrame);
    for (int k : c.floors) EXPECT_TRUE(passable(k)) << "floor " << k;
    EXPECT_FALSE(st().flag("platform"));
    // The sound is due 250 ms after a foot event. Pauses later than that have let the first
    // floor's sounds out already, and the count was emptied before the menu.
    if (c.pauseMs < 250) {
      EXPECT_EQ(played("fallingSpcFloors2.wav"), 2) << "one for each of the step's two foot events";
    }
  }
}

// The names go into the test names, which is why they hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(Sky2Floors, HeldFloors,
                         ::testing::Values(HeldFloorsCase{"floor1AFrameIn", {1}, kFrame},
                                           HeldFloorsCase{"floors2And4", {2, 4}, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the zoom camera ----------------------------------------------------------------------------

struct ZoomCase {
  const char* scene;
  std::size_t marker;  // CHALLENGE position; 0: none
  double scale;
  double yOfWidth;  // the player's screen y, as a share of W, before the scale
  double ms;        // the tween's time
};
void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.scene << " marker " << c.marker; }

class Zoom : public Sky2Level, public ::testing::WithParamInterface<ZoomCase> {
 protected:
  Zoom() : Sky2Level(GetParam().scene) {}
};

// Brings the player onto a marker, checks that the zoom takes its full time, and then that he sits
// at the expected place on the screen. With marker 0 the view is checked as the level opens.
TEST_P(Zoom, PlacesThePlayerByTheViewsScale) {
  const ZoomCase& c = GetParam();
  play();
  auto view = lv().sceneView();
  if (c.marker) {
    auto m = sprite("CHALLENGE", c.marker);
    // His foot is level with the marker's bottom edge, so the two overlap.
    putPlayer(m->x() + 5, m->y() + m->height() / 2 - 45);
    eng.runFrame();
    const double t0 = eng.clock().nowMs();
    runTo(t0 + c.ms - 100);
    // 100 ms before its end the tween must still be visibly short of its target, or it ran faster
    // than the case says.
    EXPECT_GT(std::abs(view->xScale() - c.scale), 0.01) << "still under way";
    runTo(t0 + c.ms + 2 * kFrame);
  }
  eng.advanceMs(300);
  EXPECT_NEAR(view->xScale(), c.scale, 1e-6);
  const double w = eng.stage().contentWidth();
  auto p = player();
  // The player's place on the screen is the view's offset plus his scaled position. For a width of
  // 1000, scale 0.85 and share 0.4, that is x 425 and y 340.
  EXPECT_NEAR(view->x() + view->xScale() * p->x(), c.scale * w / 2, 1);
  EXPECT_NEAR(view->y() + view->yScale() * p->y(), c.scale * w * c.yOfWidth, 1);
}

// The normal level moves the player up to 0.4 of the width at marker 3 and back to 0.5 at marker
// 4; the twin keeps 0.4 throughout and takes 1050 ms for a zoom instead of 550.
INSTANTIATE_TEST_SUITE_P(BothScenes, Zoom,
                         ::testing::Values(ZoomCase{"sky2", 0, 1, 0.5, 0}, ZoomCase{"sky2", 3, 0.85, 0.4, 550},
                                           ZoomCase{"sky2", 4, 0.6, 0.5, 550}, ZoomCase{"sky2Chal", 0, 1, 0.4, 0},
                                           ZoomCase{"sky2Chal", 3, 0.85, 0.4, 1050},
                                           ZoomCase{"sky2Chal", 4, 0.6, 0.4, 1050}));

// --- the lifts -----------------------------------------------------------------------------------

class Lift : public Sky2Level, public ::testing::WithParamInterface<const char*> {
 protected:
  Lift() : Sky2Level(GetParam()) {}
};

// A player riding a lift when the pause comes still rides it after the resume: the lift and
// its balloon wait under the menu, and go on from where they stood.
TEST_P(Lift, APauseHoldsTheLiftAndItsBalloonAndThePlayerRidesOnAfterTheResume) {
  play();
  auto lift = sprite("MOVEP", 1), balloon = sprite("FG", 1);
  // Two units above the lift's top, so that he lands on it and the contact sets canJump.
  putPlayer(lift->x(), lift->y() - 8 - 45 - 2);
  ASSERT_GE(runUntil([&] { return lv().crate.canJump > 0; }, 300), 0);
  eng.advanceMs(500);
  ASSERT_GT(lv().crate.canJump, 0) << "riding";
  tap(at().pause);
  const double liftY = lift->y(), balloonY = balloon->y(), playerY = player()->y();
  eng.advanceMs(1500);
  EXPECT_EQ(lift->y(), liftY);
  EXPECT_EQ(balloon->y(), balloonY);
  EXPECT_EQ(player()->y(), playerY);
  tap(at().resume);
  eng.advanceMs(1000);
  EXPECT_NE(lift->y(), liftY) << "moving again";
  // The gap between balloon and lift must be the one from the pause; had either gone on alone or
  // started over, it would differ.
  EXPECT_NEAR(balloon->y() - lift->y(), balloonY - liftY, 0.01) << "together";
  EXPECT_GT(lv().crate.canJump, 0) << "still riding";
  EXPECT_NEAR(player()->y(), lift->y() - 8 - 45, 3);
}

INSTANTIATE_TEST_SUITE_P(BothScenes, Lift, ::testing::Values("sky2", "sky2Chal"));

// --- the run zone ---------------------------------------------------------------------------------

TEST_F(Sky2, InTheRunZoneAReleaseKeepsTheRunAndTheJumpStillWorks) {
  play();
  auto marker = sprite("RANDOM2T", 1);
  putPlayer(marker->x(), marker->y() - marker->height() / 2 - 45);
  eng.advanceMs(300);
  ASSERT_TRUE(st().flag("craterun"));
  EXPECT_EQ(player()->animationName(), "hrun");
  // A touch in two halves on the left button, since it is the release that is under test: outside
  // the zone it would be free to change the pose.
  eng.input().touch(2, engine::TouchPhase::began, sheet(at().left)->x(), sheet(at().left)->y());
  eng.advanceMs(100);
  eng.input().touch(2, engine::TouchPhase::ended, sheet(at().left)->x(), sheet(at().left)->y());
  eng.advanceMs(100);
  EXPECT_EQ(player()->animationName(), "hrun") << "the release poses nothing";
  const double y = player()->y();
  tap(at().jump);
  eng.advanceMs(300);
  EXPECT_LT(player()->y(), y - 40) << "the jump works in the zone";
}

struct JumpCase {
  int floor;
  bool jumps;
};
void PrintTo(const JumpCase& c, std::ostream* os) { *os << "floor " << c.floor; }
class JumpFrom : public Sky2Level, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpFrom, OnlyTheGroundFloorsGiveAJump) {
  const JumpCase& c = GetParam();
  play();
  auto a = car(static_cast<std::size_t>(3 * c.floor - 2));
  putPlayer(a->x(), a->y() - 8 - 45 - 2);
  // 200 ms to land and 300 for the jump stay below the 850 ms at which floor 5 starts to fall, so
  // a missing jump is the floor's doing and not the fall's.
  eng.advanceMs(200);
  const double y = player()->y();
  tap(at().jump);
  eng.advanceMs(300);
  EXPECT_EQ(player()->y() < y - 40, c.jumps) << "floor " << c.floor;
}

INSTANTIATE_TEST_SUITE_P(Sky2Floors, JumpFrom, ::testing::Values(JumpCase{5, false}, JumpCase{12, true}));

// --- the pulsing sun --------------------------------------------------------------------------------

TEST_F(Sky2, TheSunPulsesFromTwoSecondsOnAndOnUnderThePauseMenu) {
  // The pulse is timed from the build of the scene, so the clock is read before enter() lets time
  // pass.
  const double built = eng.clock().nowMs();
  enter();
  auto sun = sprite("BG2", 1);
  ASSERT_TRUE(sun);
  const double scale0 = sun->xScale(), alpha0 = sun->alpha();
  runTo(built + 2000 - kFrame);
  EXPECT_DOUBLE_EQ(sun->xScale(), scale0);
  EXPECT_DOUBLE_EQ(sun->alpha(), alpha0);
  // Paused 1000 ms into the pulse, so that all three looks below fall under the menu.
  runTo(built + 3000);
  tap(at().pause);
  ASSERT_EQ(lv().phase(), LevelPhase::phasePaused);
  struct At {
    double ms, scale, alpha;
  };
  // Each leg lasts 2000 ms: at 4000 the sun is at scale 1 and clear, at 6000 at double size and
  // opaque, at 8000 back again.
  for (const At& a : {At{4000, 1, 0}, At{6000, 2, 1}, At{8000, 1, 0}}) {
    runTo(built + a.ms + 2 * kFrame);
    EXPECT_NEAR(sun->xScale(), a.scale, 0.03) << a.ms;
    EXPECT_NEAR(sun->yScale(), a.scale, 0.03) << a.ms;
    EXPECT_NEAR(sun->alpha(), a.alpha, 0.03) << a.ms;
  }
}

// --- enemies -------------------------------------------------------------------------------------------

struct DefeatCase {
  int enemy;
  bool idles;  // turns to "enemy1idle"; else keeps its animation, its path held
};
void PrintTo(const DefeatCase& c, std::ostream* os) { *os << "enemy " << c.enemy; }

// The twin has one life, so a single touch is a defeat.
class Sky2Chal : public Sky2Level {
 protected:
  Sky2Chal() : Sky2Level("sky2Chal") {}
};
class DefeatBy : public Sky2Chal, public ::testing::WithParamInterface<DefeatCase> {};

TEST_P(DefeatBy, TheEnemyThatDefeatsThePlayerIdlesOrStandsOnItsStride) {
  const DefeatCase& c = GetParam();
  play();
  auto e = lv().enemy(c.enemy).lock();
  ASSERT_TRUE(e);
  // Enemies 7 to 13 must still show this animation after the hit, so it is read before the player
  // touches them.
  const std::string before = e->animationName();
  putPlayer(e->x(), e->y() + 5);
  ASSERT_GE(runUntil([&] { return !st().alive; }, 500), 0);
  EXPECT_FALSE(e->pathRunning());
  EXPECT_EQ(e->animationName(), c.idles ? "enemy1idle" : before);
}

INSTANTIATE_TEST_SUITE_P(AllThirteen, DefeatBy, ::testing::ValuesIn([] {
                           std::vector<DefeatCase> cases;
                           // Enemies 1 to 6 idle after the defeat, 7 to 13 hold their stride.
                           for (int k = 1; k <= 13; ++k) cases.push_back({k, k <= 6});
                           return cases;
                         }()));

struct HurtCase {
  bool byBall;
  int sounds;
};
void PrintTo(const HurtCase& c, std::ostream* os) { *os << (c.byBall ? "ball" : "body"); }
class HurtBy : public Sky2Level, public ::testing::WithParamInterface<HurtCase> {};

TEST_P(HurtBy, OnlyABodyHitIsHeard) {
  const HurtCase& c = GetParam();
  play();
  auto e = lv().enemy(1).lock();
  if (c.byBall) {
    // A stomp brings out the enemy's ball. The player then waits on the start cloud, so that
    // neither enemy nor ball touches him before the ball shows.
    ASSERT_GE(stomp(1), 0);
    putPlayer(kStartX, kStartY);
    auto ball = lv().ball(1).lock();
    ASSERT_GE(runUntil([&] { return ball->visible(); }, 2000), 0);
    // Empties the count just before the hit in question, so that what came earlier isn't heard as
    // part of it.
    played("charcollision.wav");
    putPlayer(ball->x(), ball->y());
  } else {
    played("charcollision.wav");
    putPlayer(e->x(), e->y() + 5);
  }
  ASSERT_GE(runUntil([&] { return st().clife == 1; }, 500), 0);
  eng.advanceMs(100);
  EXPECT_EQ(played("charcollision.wav") > 0, c.sounds > 0);
}

INSTANTIATE_TEST_SUITE_P(Sky2, HurtBy, ::testing::Values(HurtCase{false, 1}, HurtCase{true, 0}));

// --- the clear -------------------------------------------------------------------------------------------

struct ClearCase {
  const char* scene;
  std::vector<std::string> keysAfterClear;
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.scene; }
class ClearOf : public Sky2Level, public ::testing::WithParamInterface<ClearCase> {
 protected:
  ClearOf() : Sky2Level(GetParam().scene) {}
  // Empty when the key was not written, which keeps that apart from a stored false. The guard key
  // needs this, as false is the very value it gets.
  std::optional<bool> key(const std::string& k) { return eng.store().openSaveBox(k).value(k); }
};

TEST_P(ClearOf, WritesItsCoinAndOnlyTheNormalLevelTheMapsKeys) {
  const ClearCase& c = GetParam();
  play();
  auto coin = lv().collectList.at(2);
  putPlayer(coin->x(), coin->y());
  // Time for the coin to be collected before the player is moved on to the goal.
  eng.advanceMs(200);
  auto goal = sprite("CHALLENGE", 2);
  putPlayer(goal->x(), goal->y());
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000), 0);
  const double cleared = eng.clock().nowMs();
  const bool normal = std::string(c.scene) == "sky2";
  if (normal) {
    EXPECT_EQ(key("owm16anim"), true) << "at once";
    runTo(cleared + 200);
    EXPECT_FALSE(key("owm16animMall").has_value()) << "not before 216 ms";
  }
  // Past the 216 ms of the guard key in both scenes, so the twin's list is read when a map key
  // would have been in it.
  runTo(cleared + 250);
  std::vector<std::string> stored;
  for (const auto& v : eng.store().storedValues()) stored.push_back(v.key);
  // Sorted so that the comparison doesn't hang on the order in which the store lists its values.
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, c.keysAfterClear);
  if (normal) {
    EXPECT_EQ(key("owm16animMall"), false);
  }
}

INSTANTIATE_TEST_SUITE_P(BothScenes, ClearOf,
                         ::testing::Values(ClearCase{"sky2", {"lv15s1", "owm16anim", "owm16animMall"}},
                                           ClearCase{"sky2Chal", {"lv15g1"}}));

TEST_F(Sky2, TheMusicKeepsTheVolumeTheMapLeftAfterARestartToo) {
  // Set before the level is entered, as the map would leave it. Starting the music, here and again
  // after the restart, must not put the channel back to another volume.
  eng.audio().setVolume(1, 0.35);
  enter();
  EXPECT_EQ(played("skies2a.mp3", 1), 1);
  EXPECT_DOUBLE_EQ(eng.audio().volume(1), 0.35);
  tap(at().pause);
  tap(at().restart);
  ASSERT_GE(runUntil([&] { return eng.scenes().current() == "sky2reload"; }, 5000), 0);
  eng.advanceMs(100);
  eng.scenes().removeScene("sky2");  // as the reload scene does
  enter();
  EXPECT_EQ(played("skies2a.mp3", 1), 1);
  EXPECT_DOUBLE_EQ(eng.audio().volume(1), 0.35);
}

}  // namespace
