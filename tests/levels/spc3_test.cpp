// Level 19 on its committed documents: the two keys and their gates in every order, the wall
// switch, the platform that is no ground, the two wind zones, both slides, the first clear's
// map keys, and the twin's lives, hearts and enemy bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using engine::physics::BodyType;
using engine::physics::ContactPhase;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// Tests in this fixture drive the level in two ways: they place the player on the document's
// sprites so that physics raises real contacts, or they hand a contact straight to the level
// through contact(). They then advance the engine's clock and read the outcome from alphas, sensor
// bodies, story flags, audio channels and save boxes.
class Spc3Level : public LevelOnItsDocument {
 protected:
  explicit Spc3Level(std::string scene = "levelJump4spc3ao1")
      : LevelOnItsDocument(std::move(scene), {"spc3load", "spc3reload", "levelJump4spc3ao1Return", "spc3loadChal",
                                              "spc3reloadChal", "levelJump4spc3ao1ReturnChal"}) {}

  // The player put on a sprite, as far as real contacts go, then back at the start.
  void touch(const char* tag, std::size_t k, double ms = 100) {
    auto s = sprite(tag, k);
    // The player is set on the sprite's centre, and the clock must then run for physics to see the
    // overlap. After park() another 50 ms pass, so the contact has ended before the caller's next
    // step.
    putPlayer(s->x(), s->y());
    eng.advanceMs(ms);
    park();
    eng.advanceMs(50);
  }
  void park() { putPlayer(-228, 263); }
  std::shared_ptr<engine::DocumentSprite> gate(std::size_t k) { return sprite("BG3", k); }
  // Every picture first..last at alpha `alpha`, and the first a sensor when `open`.
  void expectGate(std::size_t first, std::size_t last, bool open, const std::string& what) {
    // An open gate is one whose pictures have alpha 0 while still visible, and whose first picture
    // has a sensor body. The body check therefore looks at `first` alone, while alpha and
    // visibility are checked on the whole range.
    for (std::size_t k = first; k <= last; ++k) EXPECT_DOUBLE_EQ(gate(k)->alpha(), open ? 0 : 1) << what << ": BG3 " << k;
    EXPECT_EQ(sensor(gate(first)), open) << what << ": its body";
    for (std::size_t k = first; k <= last; ++k) EXPECT_TRUE(gate(k)->visible()) << what << ": transparent, not hidden";
  }
  // This holds only for a key whose value is true, whereas written() below accepts whatever value
  // is there. A key saved as false is thus written but not stored, which is how the clear test
  // recognises the guard.
  bool stored(const char* key) { return eng.store().openSaveBox(key).valueEquals(key, true); }
  bool written(const char* key) { return eng.store().openSaveBox(key).value(key).has_value(); }
};

class Spc3Twin : public Spc3Level {
 protected:
  Spc3Twin() : Spc3Level("levelJump4spc3ao1Chal") {}
};

// --- the keys and their gates -------------------------------------------------------------------

struct GateCase {
  const char* name;
  // A position may appear more than once; the repeats check that a key already taken neither
  // sounds again nor closes anything.
  std::vector<std::size_t> keys;  // BG3 positions touched in turn (22 the first key, 23 the second)
  bool first, second, final;      // which gates stand open at the end
  int sounds;
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class Spc3Gates : public Spc3Level, public ::testing::WithParamInterface<GateCase> {};

// The contacts are injected, so the order is exactly that of the case, with the player parked away
// from the real keys. In "repeats", 22 opens the first gate with one sound, the next 22 does
// nothing, 23 opens the second and the final gate with one more sound, and the last two touches
// are silent: two sounds for five touches.
TEST_P(Spc3Gates, EachKeyOpensItsGateAndBothTogetherTheFinalOneWithOneSoundEach) {
  const GateCase& c = GetParam();
  play();
  park();
  for (std::size_t k : c.keys) {
    contact(gate(k), 1, 1);
    contact(gate(k), 2, 1, ContactPhase::ended);
  }
  expectGate(1, 7, c.first, "first gate");
  expectGate(8, 14, c.second, "second gate");
  expectGate(15, 21, c.final, "final gate");
  EXPECT_DOUBLE_EQ(gate(22)->alpha(), c.first ? 0 : 1) << "the first key";
  EXPECT_DOUBLE_EQ(gate(23)->alpha(), c.second ? 0 : 1) << "the second key";
  EXPECT_EQ(played("key.wav", 2), c.sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, Spc3Gates,
    ::testing::Values(GateCase{"none", {}, false, false, false, 0}, GateCase{"first", {22}, true, false, false, 1},
                      GateCase{"second", {23}, false, true, false, 1}, GateCase{"first_then_second", {22, 23}, true, true, true, 2},
                      GateCase{"second_then_first", {23, 22}, true, true, true, 2},
                      GateCase{"repeats", {22, 22, 23, 22, 23}, true, true, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The keys come in reverse order here, and no time passes between the second contact and the
// checks. An opening left to a timer or to the next frame would fail.
TEST_F(Spc3Level, TheFinalGateOpensInTheEventOfTheSecondKey) {
  play();
  contact(gate(23), 1, 1);
  EXPECT_FALSE(sensor(gate(15)));
  contact(gate(22), 2, 1);
  EXPECT_TRUE(sensor(gate(15))) << "in the same event";
  EXPECT_DOUBLE_EQ(gate(21)->alpha(), 0);
}

TEST_F(Spc3Level, AClosedGateStopsThePlayerAndAnOpenOneLetsItThrough) {
  play();
  auto body = gate(1);
  // Sprite positions are centres and y grows downwards, so half the height added to y gives the
  // gate's bottom edge, taken as the floor line.
  const double floor = body->y() + body->height() / 2;
  // A second of holding the right button from just before the gate.
  auto runAt = [&] {
    // A standing player's centre is 45 above its footing, so this sets it on the floor, 80 to the
    // left of the gate's centre.
    putPlayer(body->x() - 80, floor - 45);
    auto right = sheet(at().right);
    eng.input().touch(2, engine::TouchPhase::began, right->x(), right->y());
    eng.advanceMs(1000);
    // The press must be released before returning, or the button would still be held when the
    // second run places the player again.
    eng.input().touch(2, engine::TouchPhase::ended, right->x(), right->y());
    return player()->x();
  };
  EXPECT_LT(runAt(), body->x()) << "closed";
  contact(gate(22), 1, 1);
  // From its start at 80 before the centre, the player has to cover more than 120 within the
  // second, which takes it well into the opening and not merely against the gate's edge.
  EXPECT_GT(runAt(), body->x() + 40) << "open";
}

TEST_F(Spc3Level, ARestartBringsTheKeysTheGatesAndTheWallBack) {
  play();
  contact(gate(22), 1, 1);
  contact(gate(23), 1, 1);
  contact(sprite("TESTBG", 2), 1, 1);
  // With one life left, the next enemy contact is a defeat, which is the way to the restart
  // button.
  st().clife = 1;
  contact(lv().enemy(7).lock(), 1, 1);
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseFailed; }, 3000), 0);
  tap(at().restart);
  eng.advanceMs(4100);
  ASSERT_EQ(eng.scenes().current(), "spc3reload");
  eng.scenes().removeScene("levelJump4spc3ao1");  // as the reload transit does
  play();
  expectGate(1, 7, false, "first gate");
  expectGate(8, 14, false, "second gate");
  expectGate(15, 21, false, "final gate");
  EXPECT_FALSE(sensor(sprite("TESTBG", 1))) << "the wall";
  // The starting values differ in sense: "key1sound" and "wall" begin true and are cleared by use,
  // while "key1" begins false. A reset that merely cleared each flag would leave the wall switch
  // and the key's sound dead.
  EXPECT_TRUE(st().flag("key1sound"));
  EXPECT_FALSE(st().flag("key1"));
  EXPECT_TRUE(st().flag("wall"));
}

// --- the wall switch and the platform that is no ground --------------------------------------

TEST_F(Spc3Level, TheSwitchOpensTheWallOnceAndSilentlyAndTheWallStillShows) {
  play();
  auto wall = sprite("TESTBG", 1), sw = sprite("TESTBG", 2);
  EXPECT_FALSE(sensor(wall));
  touch("TESTBG", 2);
  EXPECT_TRUE(sensor(wall));
  EXPECT_FALSE(st().flag("wall"));
  EXPECT_TRUE(wall->visible());
  EXPECT_DOUBLE_EQ(wall->alpha(), 1);
  EXPECT_TRUE(eng.audio().takePlays().empty()) << "no sound";
  // Later touches change nothing, even a wall made solid again by hand.
  engine::physics::bodyOf(*wall)->setSensor(false);
  // The flag "wall" was cleared by the first touch. If the switch acted again, it would turn the
  // wall back into a sensor; the wall staying solid shows that the flag blocks it.
  touch("TESTBG", 2);
  EXPECT_FALSE(sensor(wall));
  (void)sw;
}

TEST_F(Spc3Level, StandingOnTheNinthPlatformAloneGivesNoJumpAndTheFallPose) {
  play();
  auto mover = sprite("MOVEP", 9);
  // The special treatment belongs to the platform named "movep9"; its neighbour at position 8 has
  // the plain name. Checking both first makes a changed document fail here and not in the jump
  // checks below.
  ASSERT_EQ(mover->fields().str("myName"), "movep9");
  EXPECT_EQ(sprite("MOVEP", 8)->fields().str("myName"), "movep");
  putPlayer(mover->x(), mover->y() - 60);
  ASSERT_GE(runUntil([&] { return lv().crate.move == 0 && engine::physics::bodyOf(*player())->linearVelocity().y == 0; }, 2000), 0);
  eng.advanceMs(300);
  // The platform's top is its centre less half its height, and the player's centre rests 45 above
  // that. The player is thus really held up, although the level does not count this as ground.
  EXPECT_NEAR(player()->y(), mover->y() - mover->height() / 2 - 45, 2) << "it carries the player";
  EXPECT_EQ(lv().crate.canJump, 0);
  EXPECT_EQ(player()->animationName(), "hahmoaofall");
  // Plays recorded during the drop are taken away first, so the count below covers the jump press
  // alone.
  eng.audio().takePlays();
  tap(at().jump);
  EXPECT_FALSE(st().charinjump);
  EXPECT_EQ(played("jump.wav"), 0);
}

// --- the wind and the slides -----------------------------------------------------------------

struct WindCase {
  std::vector<std::size_t> markers;  // NORMAL positions touched in turn
  bool winds;
  engine::ChannelStatus channel3;
  double overlay1, overlay2;
};
void PrintTo(const WindCase& c, std::ostream* os) {
  for (std::size_t m : c.markers) *os << m << " ";
}

class Spc3Wind : public Spc3Level, public ::testing::WithParamInterface<WindCase> {};

// Markers 1 and 3 switch the wind on, 2 and 4 switch it off; 1 and 2 belong to overlay 1, 3 and 4
// to overlay 2. The flag and channel 3 follow the last marker touched, whichever pair it is from.
TEST_P(Spc3Wind, EachPairFadesItsOwnOverlayAndBothShareTheFlagAndTheLoop) {
  const WindCase& c = GetParam();
  play();
  park();
  for (std::size_t m : c.markers) touch("NORMAL", m);
  // The overlays fade over time, so they need to have reached their end values before the exact
  // comparisons below.
  eng.advanceMs(500);
  EXPECT_EQ(st().flag("winds"), c.winds);
  EXPECT_EQ(eng.audio().state(3).status, c.channel3);
  EXPECT_EQ(eng.audio().state(3).file, "windslide.mp3");
  EXPECT_DOUBLE_EQ(sprite("EFFECT", 1)->alpha(), c.overlay1);
  EXPECT_DOUBLE_EQ(sprite("EFFECT", 2)->alpha(), c.overlay2);
  EXPECT_EQ(eng.audio().state(3).loops, engine::Loops::endless());
  lv().pauseTreatment(game::PauseKind::menu);
  EXPECT_NE(eng.audio().state(3).status, engine::ChannelStatus::playing);
  lv().resumeLevel();
  // A loop that was already paused by an off marker must stay paused here; resuming the channel
  // without looking at the flag would start the wind outside a zone.
  EXPECT_EQ(eng.audio().state(3).status, c.channel3) << "resumed only inside a zone";
}

using CS = engine::ChannelStatus;
// In {1, 4}, marker 1 raises overlay 1 to 0.5, then 4 stops the shared loop but fades only its own
// overlay, so overlay 1 stays at 0.5. In {3, 2, 1}, marker 2 stops the loop that 3 began and 1
// starts it again, leaving both overlays at 0.5.
INSTANTIATE_TEST_SUITE_P(Sequences, Spc3Wind,
                         ::testing::Values(WindCase{{1}, true, CS::playing, 0.5, 0}, WindCase{{3}, true, CS::playing, 0, 0.5},
                                           WindCase{{1, 2}, false, CS::paused, 0, 0},
                                           WindCase{{1, 4}, false, CS::paused, 0.5, 0},
                                           WindCase{{3, 2, 1}, true, CS::playing, 0.5, 0.5}));

struct SlideCase {
  std::size_t marker;  // SLIDET position
  double vx, facing;
};
void PrintTo(const SlideCase& c, std::ostream* os) { *os << "SLIDET " << c.marker; }
class Spc3Slide : public Spc3Level, public ::testing::WithParamInterface<SlideCase> {};

// The player is dropped from 70 above the ramp's centre so that a real contact starts the slide.
// The speed is read as soon as "slidecoll" is set, and the slide has to end by itself at the foot.
TEST_P(Spc3Slide, EachRampSlidesItsWayUnscaledUntilItsSlideEnd) {
  const SlideCase& c = GetParam();
  play();
  auto ramp = sprite("SLIDET", c.marker);
  putPlayer(ramp->x(), ramp->y() - 70);
  ASSERT_GE(runUntil([&] { return st().slidecoll; }, 1000), 0);
  EXPECT_TRUE(st().crateslide);
  const auto v = engine::physics::bodyOf(*player())->linearVelocity();
  EXPECT_NEAR(v.x, c.vx, 1);
  EXPECT_NEAR(v.y, 300, 1);
  EXPECT_DOUBLE_EQ(player()->xScale(), c.facing);
  EXPECT_DOUBLE_EQ(player()->yScale(), 1);
  EXPECT_EQ(player()->animationName(), "hahmoaoslide");
  // A direction press is ignored while the slide runs.
  tap(at().left);
  EXPECT_DOUBLE_EQ(player()->xScale(), c.facing);
  ASSERT_GE(runUntil([&] { return !st().slidecoll; }, 8000), 0) << "down to the slide end at the foot";
  EXPECT_FALSE(st().crateslide);
  // One comparison serves both ramps: a negative speed must leave the player left of the ramp's
  // centre, a positive one must not.
  EXPECT_EQ(c.vx < 0, player()->x() < ramp->x());
}

INSTANTIATE_TEST_SUITE_P(BothWays, Spc3Slide, ::testing::Values(SlideCase{1, 300, 1}, SlideCase{2, -300, -1}));

// --- the clear ------------------------------------------------------------------------------------

struct ClearCase {
  const char* name;
  bool quitAtOnce;  // quit from the clear screen before the guard's write
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }
class Spc3FirstClear : public Spc3Level, public ::testing::WithParamInterface<ClearCase> {};

// With "quick_quit" the clear screen is left before the guard is due, so the delayed write has to
// survive the exit.
TEST_P(Spc3FirstClear, RevealsLocation20AtOnceAndClearsTheGuard220MsLater) {
  play();
  auto goal = sprite("MORE2", 2);
  putPlayer(goal->x(), goal->y());
  const double cleared = runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000);
  ASSERT_GE(cleared, 0);
  EXPECT_TRUE(stored("owm20anim"));
  EXPECT_FALSE(written("owm20animMall")) << "the guard's seed holds";
  if (GetParam().quitAtOnce) tap(at().quit);
  // runUntil() returned the engine time of the clear, and a tap on quit may have used some time
  // since. Counting from `cleared` lands the check at 200 ms in both cases; the next 40 ms carry
  // it past 220.
  eng.advanceMs(cleared + 200 - eng.clock().nowMs());
  EXPECT_FALSE(written("owm20animMall")) << "not before 220 ms";
  eng.advanceMs(40);
  EXPECT_TRUE(written("owm20animMall"));
  // The guard is written with a value other than true, so its presence is what matters, not a true
  // value.
  EXPECT_FALSE(stored("owm20animMall"));
}

INSTANTIATE_TEST_SUITE_P(Exits, Spc3FirstClear,
                         ::testing::Values(ClearCase{"stays", false}, ClearCase{"quick_quit", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the twin -------------------------------------------------------------------------------------

TEST_F(Spc3Twin, AHeartGivesASecondLifeAndTheGoldCoinsAndClearWriteOnlyTheirKeys) {
  play();
  EXPECT_EQ(st().clife, 1);
  EXPECT_FALSE(sheet(at().heart2)->visible());
  touch("COLLECT", 1);
  EXPECT_EQ(st().clife, 2);
  EXPECT_TRUE(sheet(at().heart2)->visible());
  EXPECT_EQ(played("heart.wav", 5), 1);
  // The coins are COLLECT 5 to 7, and position 1 is the heart. On the twin they write the "g" keys
  // and must leave the "s" keys without a value.
  for (std::size_t k = 1; k <= 3; ++k) touch("COLLECT", 4 + k);
  EXPECT_EQ(played("coins2.wav", 6), 3);
  for (const char* k : {"lv19g1", "lv19g2", "lv19g3"}) EXPECT_TRUE(stored(k)) << k;
  for (const char* k : {"lv19s1", "lv19s2", "lv19s3"}) EXPECT_FALSE(written(k)) << k;
  auto goal = sprite("MORE2", 2);
  putPlayer(goal->x(), goal->y());
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000), 0);
  eng.advanceMs(500);
  EXPECT_FALSE(written("owm20anim"));
  EXPECT_FALSE(written("owm20animMall"));
}

TEST_F(Spc3Twin, AHurtMakesOnlyThatEnemyASensorAndNoneKinematic) {
  play();
  touch("COLLECT", 1);  // two lives
  auto hurtBy = lv().enemy(9).lock();
  contact(hurtBy, 1, 1);
  ASSERT_EQ(st().clife, 1);
  eng.advanceMs(200);
  // This contact gives the level another event to handle while enemy 9's hurt is still in force.
  // If such an event spread the sensor state to the other enemies, the loop below would catch it.
  contact(sprite("SOLID", 1), 2, 1);  // an event inside the hurt window
  for (int k = 1; k <= 15; ++k) {
    auto e = lv().enemy(k).lock();
    EXPECT_EQ(sensor(e), k == 9) << "enemy " << k;
  }
  // By now 800 ms have passed since the hit, and each of the fifteen bodies must still be static.
  eng.advanceMs(600);
  for (int k = 1; k <= 15; ++k)
    EXPECT_EQ(engine::physics::bodyOf(*lv().enemy(k).lock())->type(), BodyType::staticBody) << "enemy " << k;
}

}  // namespace
