// Level 17 on its committed documents: the meteo cycle's rhythm through pause, goal, missing
// members and the teardown; the rollers' hurt, defeat and switch of body type in both
// variants; the hurt sound of an enemy body and the silent ball; the two wind zones; slides
// both ways; pauses during enemy attacks; the clear's map keys; the twin's key and gold coins.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using engine::physics::BodyType;
using engine::physics::ContactPhase;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// One frame at 60 a second, about 16.7 ms. Moments are read after a frame has run, so a switch due
// at 2674 ms may be seen up to this much later.
constexpr double kFrame = 1000.0 / 60;
// Heights of the rollers' two positions. y grows downwards, so the larger number is the lower
// place; the two lie 503 units apart.
constexpr double kDown = 2858, kUp = 2355;

// Fixture shared by the tests of both variants. Some tests drive the player through the real world
// (touch, meetRoller), others hand a single event to the level's rules (contact); the first kind
// needs frames to run before anything can be checked, the second has its result on return.
class Spc1Level : public LevelOnItsDocument {
 protected:
  // The base is initialised before scene_, so it gets the name while scene still holds it; only
  // then is the string moved.
  explicit Spc1Level(std::string scene = "levelJump2spc1fx")
      : LevelOnItsDocument(scene, {"spc1load", "spc1reload", "levelJump2spc1fxReturn", "spc1loadChal", "spc1reloadChal",
                                   "levelJump2spc1fxReturnChal"}),
        scene_(std::move(scene)) {}

  // Enters the level; the moment its build ran.
  double enterTimed() {
    // The build does not happen inside gotoScene, so frames run one by one until the scene has its
    // document. The time read then is the zero of the cycle tests. The 1100 ms afterwards outlast
    // the 1000 ms fade, so a caller starts about 1100 ms into the cycle, well before the first
    // switch at 2674.
    eng.scenes().gotoScene(scene_, engine::Effect::fade, 1000);
    eng.endOfEvent();
    // The order of the two tests matters: the scene must be found before its document can be asked
    // for.
    while (!eng.scenes().find(scene_) || !dynamic_cast<game::LevelScene*>(eng.scenes().find(scene_))->document())
      eng.runFrame();
    const double built = eng.clock().nowMs();
    eng.advanceMs(1100);
    return built;
  }
  // Positions 5 to 10 are the rollers; the cycle tests read beacons at 1, 4 and 11.
  std::shared_ptr<engine::DocumentSprite> meteo(std::size_t k) { return sprite("DEFAULTOVER", k); }
  // The handle itself, as contact events and removeSprite take it, where sprite() gives a pointer
  // to read from. Nothing here checks k, so it must be a position the tag has.
  engine::Handle<engine::DocumentSprite> handle(const char* tag, std::size_t k) {
    return lv().document()->spritesByTag(tag)[k];
  }
  // One contact event of the player, as the physics reports it.
  void contact(const engine::Handle<engine::DocumentSprite>& other, int self, int otherElement,
               ContactPhase phase = ContactPhase::began) {
    // The event goes straight to the level's handler, without a world step and without moving the
    // player. Lives, flags and sounds can therefore be checked on the next line, and no real
    // contact is needed for the two sprites to "meet".
    engine::physics::ContactEvent ev;
    ev.phase = phase;
    ev.self = lv().player();
    ev.selfElement = self;
    ev.other = other;
    ev.otherElement = otherElement;
    lv().levelContactHandler(ev);
  }
  // The player put on a sprite, as far as real contacts go, then back at the start.
  void touch(const char* tag, std::size_t k, double ms = 100) {
    // The position is read before the player arrives, since the touch may hide the sprite. Parking
    // and running 50 ms more lets the contact's end be reported too, so one call covers both
    // phases.
    auto s = sprite(tag, k);
    putPlayer(s->x(), s->y());
    eng.advanceMs(ms);
    park();
    eng.advanceMs(50);
  }
  // Roller k met by the player's body from the left, or by its foot sensor alone from above
  // (the roller's octagon lies 3.5 units inside its 44-unit picture).
  void meetRoller(std::size_t k, int element) {
    // The octagon reaches 22 - 3.5 = 18.5 units from the roller's centre. For the body the player
    // stands 22 + 10 = 32 units left of that centre; for the foot it is 65.5 above, which leaves
    // 65.5 - 18.5 = 47 units between the player's centre and the octagon's top.
    auto r = meteo(k);
    if (element == 1)
      putPlayer(r->x() - r->width() / 2 - 10, r->y() - 23);
    else
      putPlayer(r->x(), r->y() - 65.5);
    // A contact is reported only when the world steps, hence the two frames before parking; the
    // third frame takes in the move away. A hit in the first frame is thus about 33 ms old on
    // return, one in the second about 17 ms, which the callers' waits allow for.
    eng.runFrame();
    eng.runFrame();
    park();
    eng.runFrame();
  }
  // Asked of the live body at each call, as the type changes while a test runs.
  BodyType rollerType(std::size_t k) { return engine::physics::bodyOf(*meteo(k))->type(); }
  // The moments, after `from`, at which roller 5 changed height, within `ms`.
  std::vector<double> switches(double from, double ms) {
    // Roller 5 stands for the whole cycle. Its height is sampled once per frame and the moment is
    // noted after the frame that moved it. The height at the call is the starting value, so
    // back-to-back calls neither miss a switch nor count one twice.
    std::vector<double> at;
    double y = meteo(5)->y();
    const double end = eng.clock().nowMs() + ms;
    while (eng.clock().nowMs() < end) {
      eng.runFrame();
      if (meteo(5)->y() != y) {
        y = meteo(5)->y();
        at.push_back(eng.clock().nowMs() - from);
      }
    }
    return at;
  }
  // The player parked at the start, out of everything's way.
  void park() { putPlayer(43, 272); }
  // True only if the key holds true. A key written as false counts for written() but not for
  // stored(), and the map's guard key is just such a case.
  bool stored(const char* key) { return eng.store().openSaveBox(key).valueEquals(key, true); }
  bool written(const char* key) { return eng.store().openSaveBox(key).value(key).has_value(); }

 private:
  std::string scene_;
};

// The same fixture on the twin's scene, for tests that need no parameter.
class Spc1Twin : public Spc1Level {
 protected:
  Spc1Twin() : Spc1Level("levelJump2spc1fxChal") {}
};

// --- the meteo cycle ----------------------------------------------------------------------------

struct CycleCase {
  // Also becomes part of the generated test's name, so it has to be unique and made of letters,
  // digits or underscores.
  const char* name;
  std::function<void(game::LevelScene&)> at3000;  // what happens 3000 ms after the build
};
void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }

// Runs the one cycle test once for each result screen, and once with play simply going on.
class Spc1Cycle : public Spc1Level, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(Spc1Cycle, SwitchesFirst2674MsAfterTheBuildThenEvery2016MsWhateverTheResultScreen) {
  const double built = enterTimed();
  // Both pointers are taken before the result screen comes up and read again at the end, so they
  // follow the same two sprites throughout.
  auto beacon = meteo(1), lamp = meteo(11);
  EXPECT_DOUBLE_EQ(meteo(5)->y(), kUp) << "the document's height until the first switch";
  // About 1100 ms have gone by since the build, so this watches the remaining 1900 and stops near
  // 3000, after the switch at 2674 and before the one at 4690.
  std::vector<double> at = switches(built, 3000 - (eng.clock().nowMs() - built));
  ASSERT_EQ(at.size(), 1u);
  EXPECT_NEAR(at[0], 2674, kFrame);
  EXPECT_DOUBLE_EQ(meteo(8)->y(), kDown);
  EXPECT_DOUBLE_EQ(meteo(9)->y(), sprite("DEFAULTOVER", 9)->y());
  GetParam().at3000(lv());
  // Watching from 3000 to 10000 ms takes in the switches at 4690, 6706 and 8722; the next, at
  // 10738, is out of reach. With the first that makes four.
  for (double t : switches(built, 7000)) at.push_back(t);
  ASSERT_EQ(at.size(), 4u);
  // Each moment is measured from the build and not from the switch before, so a delay of a few
  // milliseconds per round would add up and fail the later ones.
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i], 2674 + 2016.0 * i, kFrame) << "switch " << i;
  // Lit with the rollers down, dark with them up: four switches end dark.
  EXPECT_DOUBLE_EQ(meteo(7)->y(), kUp);
  EXPECT_DOUBLE_EQ(beacon->alpha(), 0);
  EXPECT_DOUBLE_EQ(lamp->alpha(), 0);
  EXPECT_EQ(st().value("meteo2"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Spc1Cycle,
    ::testing::Values(CycleCase{"playing", [](game::LevelScene&) {}},
                      CycleCase{"cleared", [](game::LevelScene& l) { l.clearFlow(); }},
                      CycleCase{"failed", [](game::LevelScene& l) { l.pauseTreatment(game::PauseKind::failed); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Behind the pause menu the cycle stands still, rollers, beacons and the drop it had pending
// alike; after the resume it switches on the beat it had, as late as the pause lasted.
TEST_F(Spc1Level, ThePauseMenuHoldsTheCycleAndTheResumeKeepsItsBeat) {
  const double built = enterTimed();
  // Only the switch at 2674 falls before 3000 ms; the second is still pending when the menu opens.
  std::vector<double> at = switches(built, 3000 - (eng.clock().nowMs() - built));
  ASSERT_EQ(at.size(), 1u);
  eng.advanceMs(built + 4500 - eng.clock().nowMs());  // the next switch 190 ms away
  tap(lv().config().buttons.pause);
  ASSERT_EQ(lv().phase(), game::LevelPhase::phasePaused);
  const double paused = eng.clock().nowMs();
  const double y = meteo(5)->y(), lit = meteo(1)->alpha(), phase = st().value("meteo2");
  // Without the hold the switch due at 4690 would fall inside these 1500 ms, as they reach to
  // about 6000.
  EXPECT_TRUE(switches(built, 1500).empty());
  EXPECT_DOUBLE_EQ(meteo(5)->y(), y);
  EXPECT_DOUBLE_EQ(meteo(1)->alpha(), lit);
  EXPECT_EQ(st().value("meteo2"), phase);
  tap(lv().config().buttons.resume);
  // The time spent behind the menu. Taking it off each later moment puts that moment back on the
  // unpaused beat: a switch seen at 4690 + late counts as 4690. The 4200 ms watched then hold the
  // switches at 4690 and 6706, but not the one at 8722.
  const double late = eng.clock().nowMs() - paused;
  for (double t : switches(built, 4200)) at.push_back(t - late);
  ASSERT_EQ(at.size(), 3u);
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i], 2674 + 2016.0 * i, kFrame) << "switch " << i;
}

TEST_F(Spc1Level, TheCycleSwitchesTheBeaconsAndRollersItStillHas) {
  enterTimed();
  // Takes away one roller and four sprites of the beacons' group before the first switch, so each
  // later round of the cycle meets gaps at those positions.
  for (std::size_t k : {11u, 12u, 13u, 14u, 6u}) lv().document()->removeSprite(handle("DEFAULTOVER", k));
  // Now about 3100 ms after the build, past the first switch (down, lit); another 2016 ms lead
  // past the second (up, dark).
  eng.advanceMs(2000);
  EXPECT_DOUBLE_EQ(meteo(5)->y(), kDown);
  EXPECT_DOUBLE_EQ(meteo(1)->alpha(), 1);
  eng.advanceMs(2016);
  EXPECT_DOUBLE_EQ(meteo(5)->y(), kUp);
  EXPECT_DOUBLE_EQ(meteo(4)->alpha(), 0);
  // A removed position stays empty: roller 7 does not move up into place 6, so the other numbers
  // keep their meaning.
  EXPECT_FALSE(meteo(6));
}

TEST_F(Spc1Level, TheTeardownEndsTheCycle) {
  enterTimed();
  // Leaving starts about 2100 ms after the build. The 1900 ms that follow pass the 2674 mark while
  // the sprites can still be read, so a cycle that outlived the quit would show as a change.
  eng.advanceMs(1000);  // the first switch, 2674 ms after the build, is still to come
  lv().quitLevelToMap();
  const double y = meteo(5)->y(), alpha = meteo(1)->alpha();
  eng.advanceMs(1900);  // the 2000 ms of leaving
  EXPECT_DOUBLE_EQ(meteo(5)->y(), y);
  EXPECT_DOUBLE_EQ(meteo(1)->alpha(), alpha);
}

// --- the rollers ----------------------------------------------------------------------------

struct RollerCase {
  bool twin;
  int self;  // the player's element: 1 body, 2 foot
  int lives;
  // A hurt costs one of two lives, a defeat takes the last, and nothing means the contact is
  // ignored.
  enum { hurt, defeat, nothing } outcome;
  bool swaps;  // rollers 5 to 10 turn kinematic 450 ms later
};
void PrintTo(const RollerCase& c, std::ostream* os) {
  *os << (c.twin ? "twin" : "normal") << (c.self == 1 ? " body" : " foot") << " at " << c.lives;
}

class Spc1Roller : public Spc1Level, public ::testing::WithParamInterface<RollerCase> {
 protected:
  // GetParam is static and the parameter is set before the fixture is built, so it can already
  // choose the scene here.
  Spc1Roller() : Spc1Level(GetParam().twin ? "levelJump2spc1fxChal" : "levelJump2spc1fx") {}
};

TEST_P(Spc1Roller, HurtsOrDefeatsTheBodyAndInTheNormalLevelSwapsTheRollersAfterAHurt) {
  const RollerCase& c = GetParam();
  play();
  park();
  st().clife = c.lives;
  // Empties the record of plays, so the count below holds only what the roller sets off.
  eng.audio().takePlays();
  meetRoller(9, c.self);
  // A defeat clears alive at once while clife still reads 1 at this point; by the last line of the
  // test it is 0. Code that asks whether the player has been defeated should therefore look at
  // alive.
  EXPECT_EQ(st().clife, c.outcome == RollerCase::hurt ? 1 : c.lives);
  EXPECT_EQ(st().cvisible, c.outcome == RollerCase::hurt);
  EXPECT_EQ(st().alive, c.outcome != RollerCase::defeat);
  EXPECT_EQ(played("charcollision.wav", 15), c.outcome == RollerCase::hurt ? 1 : 0);
  // The swap is due 450 ms after the hit. With the 17 to 33 ms already spent in meetRoller, this
  // wait ends at 417 to 433 ms, just before it, and the next 50 ms end at 467 to 483, just after.
  eng.advanceMs(400);
  for (std::size_t k = 5; k <= 10; ++k) EXPECT_EQ(rollerType(k), BodyType::staticBody) << "roller " << k << " before 450 ms";
  eng.advanceMs(50);
  for (std::size_t k = 5; k <= 10; ++k)
    EXPECT_EQ(rollerType(k), c.swaps ? BodyType::kinematicBody : BodyType::staticBody) << "roller " << k;
  EXPECT_EQ(st().clife, c.outcome == RollerCase::defeat ? 0 : (c.outcome == RollerCase::hurt ? 1 : c.lives));
}

// Differences to note: the foot gives nothing at either life count, and a hurt swaps the rollers
// in the normal level but not in the twin.
INSTANTIATE_TEST_SUITE_P(
    Cases, Spc1Roller,
    ::testing::Values(RollerCase{false, 1, 2, RollerCase::hurt, true}, RollerCase{false, 1, 1, RollerCase::defeat, false},
                      RollerCase{false, 2, 2, RollerCase::nothing, false}, RollerCase{false, 2, 1, RollerCase::nothing, false},
                      RollerCase{true, 1, 2, RollerCase::hurt, false}, RollerCase{true, 1, 1, RollerCase::defeat, false},
                      RollerCase{true, 2, 2, RollerCase::nothing, false}, RollerCase{true, 2, 1, RollerCase::nothing, false}));

TEST_F(Spc1Level, ASecondRollerHurtSwapsTheRollersBack) {
  play();
  park();
  // The level starts with two lives, so this first meeting is a hurt and leaves one.
  meetRoller(10, 1);
  eng.advanceMs(600);
  ASSERT_EQ(rollerType(7), BodyType::kinematicBody);
  // With one life left this would be a defeat if it counted, and a second swap would turn the
  // rollers static too early.
  meetRoller(10, 1);  // still invulnerable: nothing
  eng.advanceMs(1800);
  // Two lives again make the next meeting a hurt and not a defeat, as only a hurt swaps. Each such
  // swap reverses the one before: static, kinematic, static.
  st().clife = 2;  // a heart picked up
  meetRoller(9, 1);
  EXPECT_EQ(st().clife, 1);
  eng.advanceMs(500);
  for (std::size_t k = 5; k <= 10; ++k) EXPECT_EQ(rollerType(k), BodyType::staticBody) << "roller " << k;
}

// --- the hurt sound -----------------------------------------------------------------------------

TEST_F(Spc1Level, AnEnemyBodySoundsOnEveryEventOfItsWindowAndABallIsSilent) {
  play();
  park();
  // The body of an enemy, handed over as an event, opens the window in which later contacts sound
  // as well.
  contact(handle("ENEMY", 7), 1, 1);
  EXPECT_EQ(st().clife, 1);
  EXPECT_EQ(played("charcollision.wav", 15), 1);
  eng.advanceMs(200);
  // Neither the enemy nor a new contact is needed: the foot leaving the ground is enough to sound
  // again. The count is a lower bound, because real contacts of the parked player may add to it.
  contact(handle("SOLID", 1), 2, 1, ContactPhase::ended);
  EXPECT_GE(played("charcollision.wav", 15), 1) << "again inside the 450 ms";
  // 500 ms after the hit, so the 450 ms window has closed.
  eng.advanceMs(300);
  contact(handle("SOLID", 1), 2, 1);
  EXPECT_EQ(played("charcollision.wav", 15), 0) << "the window is over";

  // Long enough for the invulnerability of the first hit to run out; otherwise the ball's contact
  // would be ignored.
  eng.advanceMs(2000);
  st().clife = 2;
  // No stomp has run in this test, so the flag is set by hand before the ball's contact.
  st().isActive = true;
  contact(handle("ABALL", 2), 1, 1);
  EXPECT_EQ(st().clife, 1);
  eng.advanceMs(100);
  contact(handle("SOLID", 1), 2, 1);
  EXPECT_EQ(played("charcollision.wav"), 0);
}

// --- the wind -----------------------------------------------------------------------------------

struct WindCase {
  std::vector<std::size_t> markers;  // NORMAL positions touched in turn
  bool winds;
  // Expected once the markers are done, and again after a pause and a resume.
  engine::ChannelStatus channel3;
  double overlay1, overlay2;
};
void PrintTo(const WindCase& c, std::ostream* os) {
  for (std::size_t m : c.markers) *os << m << " ";
}

// Each case is a walk over several markers, so what one marker leaves behind is tested along with
// what the next one does.
class Spc1Wind : public Spc1Level, public ::testing::WithParamInterface<WindCase> {};

TEST_P(Spc1Wind, OnAndOffMarkersSwitchTheFlagTheSoundAndTheirOwnOverlay) {
  const WindCase& c = GetParam();
  play();
  park();
  // Real touches with a return to the start between them; each marker is entered and left before
  // the next.
  for (std::size_t m : c.markers) touch("NORMAL", m);
  eng.advanceMs(500);
  EXPECT_EQ(st().flag("winds"), c.winds);
  EXPECT_EQ(eng.audio().state(3).status, c.channel3);
  EXPECT_EQ(eng.audio().state(3).file, "windslide.mp3");
  EXPECT_DOUBLE_EQ(sprite("LEVELSWITCH", 1)->alpha(), c.overlay1);
  EXPECT_DOUBLE_EQ(sprite("LEVELSWITCH", 2)->alpha(), c.overlay2);
  EXPECT_EQ(eng.audio().state(3).loops, engine::Loops::once()) << "played once, not looped";
  // A pause and a resume: the sound goes on only while the wind is on.
  lv().pauseTreatment(game::PauseKind::menu);
  // Holds in both cases: a playing sound is paused by the menu, and one paused by an off marker
  // stays so.
  EXPECT_NE(eng.audio().state(3).status, engine::ChannelStatus::playing);
  lv().resumeLevel();
  EXPECT_EQ(eng.audio().state(3).status, c.channel3);
}

using CS = engine::ChannelStatus;
// Markers 1 and 3 switch on the first zone, 5 and 7 the second; 2 switches off the first, 6 and 8
// the second. Flag and sound are shared, overlays are not. In {1, 5, 2} both overlays come on,
// then 2 clears the flag, pauses the sound and hides overlay 1, while overlay 2 stays at 1.
INSTANTIATE_TEST_SUITE_P(Sequences, Spc1Wind,
                         ::testing::Values(WindCase{{1}, true, CS::playing, 1, 0}, WindCase{{5}, true, CS::playing, 0, 1},
                                           WindCase{{1, 7}, true, CS::playing, 1, 1}, WindCase{{1, 5, 2}, false, CS::paused, 0, 1},
                                           WindCase{{3, 8}, false, CS::paused, 1, 0}, WindCase{{5, 6, 3}, true, CS::playing, 1, 0}));

TEST_F(Spc1Level, AResumeNeverRestartsAWindSoundThatHasEnded) {
  play();
  park();
  touch("NORMAL", 1);
  // runUntil gives a negative number if the condition does not come within the limit, which is why
  // its results are compared with 0.
  ASSERT_GE(runUntil([&] { return eng.audio().state(3).status == engine::ChannelStatus::idle; }, 30000), 0);
  lv().pauseTreatment(game::PauseKind::menu);
  lv().resumeLevel();
  // The flag alone is not enough for a resume to start the sound: the wind is still on here, yet
  // the finished channel has to stay idle.
  EXPECT_TRUE(st().flag("winds"));
  EXPECT_EQ(eng.audio().state(3).status, engine::ChannelStatus::idle);
}

// --- the slides -----------------------------------------------------------------------------------

struct SlideCase {
  std::size_t marker;  // SLIDET position
  // The push along x and the xScale that goes with it: negative is left, and the picture turns the
  // same way.
  double vx, facing;
};
void PrintTo(const SlideCase& c, std::ostream* os) { *os << "SLIDET " << c.marker; }
class Spc1Slide : public Spc1Level, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(Spc1Slide, EachRampSlidesItsWayUntilASlideEnd) {
  const SlideCase& c = GetParam();
  play();
  // Over the ramp's middle, dropped onto it.
  auto ramp = sprite("SLIDET", c.marker);
  putPlayer(ramp->x(), ramp->y() - 70);
  // Waits for the landing; the speed below is read in the very frame in which the flag rises,
  // before the ride can alter it.
  ASSERT_GE(runUntil([&] { return st().slidecoll; }, 1000), 0);
  EXPECT_TRUE(st().crateslide);
  const auto v = engine::physics::bodyOf(*player())->linearVelocity();
  EXPECT_NEAR(v.x, c.vx, 1);
  EXPECT_NEAR(v.y, 300, 1);
  EXPECT_DOUBLE_EQ(player()->xScale(), c.facing);
  EXPECT_EQ(player()->animationName(), "hslide");
  EXPECT_TRUE(sheet(at().left)->visible()) << "the controls stay";
  ASSERT_GE(runUntil([&] { return !st().slidecoll; }, 8000), 0) << "down to the slide end at the foot";
  EXPECT_FALSE(st().crateslide);
  // The player was dropped at the ramp's own x, so its side of that point at the end tells which
  // way it went: left for a negative push, right for a positive one.
  EXPECT_EQ(c.vx < 0, player()->x() < ramp->x());
}

INSTANTIATE_TEST_SUITE_P(BothWays, Spc1Slide,
                         ::testing::Values(SlideCase{1, -300, -1}, SlideCase{2, -300, -1}, SlideCase{3, 300, 1},
                                           SlideCase{4, 300, 1}));

// --- pauses during an attack ------------------------------------------------------------------

struct AttackPause {
  int enemy;
  // Picks how far the attack has got when the menu opens.
  double pauseAt;  // ms after the stomp
};
void PrintTo(const AttackPause& c, std::ostream* os) { *os << "enemy " << c.enemy << " at " << c.pauseAt; }

class Spc1AttackPause : public Spc1Level, public ::testing::WithParamInterface<AttackPause> {};

// Every step of the sequence waits for the resume and comes its remaining time after it.
TEST_P(Spc1AttackPause, EveryStepWaitsOutThePauseAndKeepsItsRemainingTime) {
  const AttackPause& c = GetParam();
  play();
  const double stomped = stomp(c.enemy);
  ASSERT_GE(stomped, 0);
  park();
  // Aims at an absolute moment counted from the stomp, so the time spent parking is not added on
  // top.
  eng.advanceMs(stomped + c.pauseAt - eng.clock().nowMs());
  auto e = lv().enemy(c.enemy).lock();
  auto ball = lv().ball(c.enemy).lock();
  // Whatever the enemy's sensor and the ball look like at this moment must still hold after the
  // pause.
  const bool sensorBefore = sensor(e), shownBefore = ball->visible();
  lv().pauseTreatment(game::PauseKind::menu);
  // Longer than the whole 5100 ms sequence, so a step that ignored the pause would have to show by
  // now.
  eng.advanceMs(6000);
  EXPECT_EQ(sensor(e), sensorBefore);
  EXPECT_EQ(ball->visible(), shownBefore);
  EXPECT_TRUE(st().sequenceFlag(c.enemy));
  EXPECT_EQ(e->fields().num("lives"), 1);
  lv().resumeLevel();
  const double resumed = eng.clock().nowMs();
  const double walks = runUntil([&] { return !st().sequenceFlag(c.enemy); }, 6000);
  ASSERT_GE(walks, 0);
  // The sequence lasts 5100 ms from the stomp. Paused at 600 it has 4500 left, and the enemy must
  // walk again that long after the resume, whatever the pause lasted.
  EXPECT_NEAR(walks - resumed, 5100 - c.pauseAt, 2 * kFrame);
  // Looked up afresh, since the pointer taken before the pause would still be set.
  EXPECT_FALSE(lv().ball(c.enemy).lock()) << "the ball went before";
  EXPECT_EQ(e->animationName(), "enemy1run");
}

INSTANTIATE_TEST_SUITE_P(Moments, Spc1AttackPause,
                         ::testing::Values(AttackPause{1, 10}, AttackPause{1, 600}, AttackPause{1, 2000}, AttackPause{3, 10},
                                           AttackPause{3, 600}, AttackPause{3, 2000}));

// --- the clear ------------------------------------------------------------------------------------

class Spc1Clear : public Spc1Level {
 protected:
  // Puts the player on the goal and returns the moment of the clear, or a negative number if it
  // does not come within a second.
  double clear() {
    auto goal = sprite("LS2REMOVE", 2);
    putPlayer(goal->x(), goal->y());
    return runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000);
  }
};

TEST_F(Spc1Clear, TheFirstClearRevealsLocation18AtOnceAndClosesItsGuard218MsLaterThroughAQuit) {
  play();
  const double cleared = clear();
  ASSERT_GE(cleared, 0);
  // Two writes with different timing: the reveal key is there at once, the guard key comes 218 ms
  // later. The quit is tapped at 100 ms, so the pending write has to survive it: still absent at
  // 200, present at 240.
  EXPECT_TRUE(stored("owm18anim"));
  EXPECT_FALSE(written("owm18animMall"));
  eng.advanceMs(cleared + 100 - eng.clock().nowMs());
  tap(at().quit);
  EXPECT_FALSE(sheet(at().clearBanner)) << "the clear banner goes with the quit";
  eng.advanceMs(cleared + 200 - eng.clock().nowMs());
  EXPECT_FALSE(written("owm18animMall")) << "not before 218 ms";
  eng.advanceMs(40);
  EXPECT_TRUE(written("owm18animMall"));
  // The guard is written as false. Its presence is what counts, not its value.
  EXPECT_FALSE(stored("owm18animMall"));
}

TEST_F(Spc1Clear, ALaterClearWritesNoMapKey) {
  // Puts the store in the state a first clear leaves behind. The guard exists, though false, and
  // that alone must keep the reveal key from being written.
  eng.store().openSaveBox("owm18animMall").commitValue("owm18animMall", false);
  eng.advanceMs(100);
  play();
  ASSERT_GE(clear(), 0);
  eng.advanceMs(500);
  EXPECT_FALSE(written("owm18anim"));
}

TEST_F(Spc1Level, QuitFromTheFailedScreenLeavesItsBanner) {
  play();
  // On the last life a single body hit is fatal, so no second hit and no wait for invulnerability
  // is needed.
  st().clife = 1;
  contact(handle("ENEMY", 7), 1, 1);
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseFailed; }, 3000), 0);
  tap(at().quit);
  eng.advanceMs(500);
  // Unlike the clear banner, which a quit removes, this one stays up while the level is being
  // left.
  ASSERT_TRUE(sheet(at().failedBanner));
  EXPECT_TRUE(sheet(at().failedBanner)->visible());
}

// --- the twin -------------------------------------------------------------------------------------

TEST_F(Spc1Twin, ItsKeyGoesOnceWithOneSoundAndItsGoldCoinsAndClearWriteOnlyTheirKeys) {
  play();
  EXPECT_EQ(st().clife, 1);
  EXPECT_FALSE(sheet(at().heart2)->visible());
  // The hearts are both hidden and inactive, as hiding the picture alone would not say that they
  // can no longer be picked up.
  for (std::size_t k = 1; k <= 4; ++k) {
    EXPECT_FALSE(lv().collectList.at(k)->visible()) << "heart " << k;
    EXPECT_FALSE(lv().collectList.at(k)->fields().flag("active")) << "heart " << k;
  }
  auto key = sprite("MORE", 1);
  // The second round must find nothing left to take: still one sound in all.
  for (int round = 0; round < 2; ++round) touch("MORE", 1);
  EXPECT_FALSE(key->visible());
  EXPECT_FALSE(st().flag("keychallenge"));
  EXPECT_EQ(played("key.wav", 2), 1);
  // The coins follow the four hearts in the COLLECT list, at positions 5 to 7. Six touches give
  // three sounds, one for each coin.
  for (std::size_t k = 1; k <= 3; ++k)
    for (int round = 0; round < 2; ++round) touch("COLLECT", 4 + k);
  EXPECT_EQ(played("coins2.wav", 6), 3);
  for (const char* k : {"lv17g1", "lv17g2", "lv17g3"}) EXPECT_TRUE(stored(k)) << k;
  auto goal = sprite("LS2REMOVE", 2);
  putPlayer(goal->x(), goal->y());
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000), 0);
  eng.advanceMs(500);
  // 500 ms would be enough for the normal level's late guard write, so neither map key belongs to
  // the twin.
  EXPECT_FALSE(written("owm18anim"));
  EXPECT_FALSE(written("owm18animMall"));
  for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(sheet(at().coinMarks[k])->visible()) << "mark " << k + 1;
}

}  // namespace
