// Level 16 on its committed documents: the sinking floors (and the twin's rising one) with
// their one sound and the pause, the lower jump, the slide to the right, the one-stomp
// enemies that stay solid while they die, the reveal and what each variant writes at a clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/physics.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// Length of a frame in ms at 60 a second, about 16.67. Checks on a timed stage stop two frames to
// each side of it, so a stage at 250 ms is looked at from about 217 and again from about 283.
constexpr double kFrame = 1000.0 / 60;
const char* const kNormal = "levelJump7spc0con";
const char* const kTwin = "levelJump7spc0conChal";

// Base of all the suites here. The scene's name picks the normal level or its twin, and the
// parameterised fixtures pass on GetParam().scene, so one test body can run on both documents.
class Spc0Level : public LevelOnItsDocument {
 protected:
  explicit Spc0Level(const char* scene = kNormal)
      : LevelOnItsDocument(scene, {"spc0load", "spc0reload", "levelJump7spc0conReturn", "spc0loadChal", "spc0reloadChal",
                                   "levelJump7spc0conChalReturn"}),
        scene_(scene) {}
  engine::physics::Body* body(const std::shared_ptr<engine::DocumentSprite>& s) { return engine::physics::bodyOf(*s); }
  // The player's foot on a floor body, then back on the start rock: a began and an ended
  // event, a frame apart. The time of the first.
  double stepOn(const std::shared_ptr<engine::DocumentSprite>& s) {
    // The terms come to 50 above the floor's own y; y grows downward, so less is higher.
    putPlayer(s->x(), s->y() - 8 - 45 + 3);
    eng.runFrame();
    // Read after the frame that begins the contact and before the one that ends it, so every stage
    // a test times counts from the step on, not from the step off.
    const double t0 = eng.clock().nowMs();
    eng.runFrame();
    home();
    eng.runFrame();
    return t0;
  }
  void home() { putPlayer(lv().config().startX, 250); }
  // Returns at the first frame at or past t, so it can overshoot by part of a frame, and it runs
  // nothing when t has already gone by.
  void runTo(double t) {
    while (eng.clock().nowMs() < t) eng.runFrame();
  }
  // Leaves through the pause menu, waits until the reload scene is current, then removes the old
  // level scene so that play() starts on a new one. A failed assert ends this helper before
  // play(), not the test that called it.
  void restart() {
    tap(at().pause);
    eng.advanceMs(100);
    tap(at().restart);
    eng.advanceMs(4100);
    ASSERT_EQ(eng.scenes().current(), std::string(scene_ == kNormal ? "spc0reload" : "spc0reloadChal"));
    eng.scenes().removeScene(scene_);
    play();
  }
  // The save box carries the same name as the one value read from it. An empty result means the
  // key was never written, which the clear test tells apart from a stored false.
  std::optional<bool> key(const std::string& k) { return eng.store().openSaveBox(k).value(k); }
  std::string scene_;
};

class Spc0 : public Spc0Level {};
class Spc0Chal : public Spc0Level {
 protected:
  Spc0Chal() : Spc0Level(kTwin) {}
};

// --- the floors ---------------------------------------------------------------------------------

struct FloorCase {
  const char* scene;
  const char* name;
  // The positions in the lists below count among the sprites of this tag. The CAR floors take five
  // positions each, so car8 starts at 5 * 7 + 1 = 36; the SWRBG floors take nine, so car44, the
  // ninth of them, starts at 9 * 8 + 1 = 73.
  const char* tag;
  // The test steps on the last of these, so the list must not be empty.
  std::vector<std::size_t> touched;   // the named bodies a foot may meet
  // May hold more than the touched bodies: the twin's car47 is touched at 176 but moves 179 and
  // 180 with it. The first one's travel is measured, so this list must not be empty either.
  std::vector<std::size_t> moved;     // the bodies given the speed
  double speed;                       // down positive
  std::vector<std::size_t> animated;  // at 250 ms
  std::vector<std::size_t> hidden;    // at 850 ms
  std::vector<std::size_t> shown;     // at 850 ms
  // In these rows floor n sounds on 22 + (n - 1) % 8: car8 gives 29, car9 is back at 22 and car35
  // gives 22 + 34 % 8 = 24. The twin's car47 stands outside that pattern, at 22.
  int channel;
};
// GoogleTest finds this by the argument's type and prints a failing case with it, so it must stay
// in the namespace of FloorCase.
void PrintTo(const FloorCase& c, std::ostream* os) { *os << c.scene << " " << c.name; }

class Spc0Floor : public Spc0Level, public ::testing::WithParamInterface<FloorCase> {
 protected:
  // The parameter is already set when GoogleTest constructs the fixture, so the scene can be
  // chosen here.
  Spc0Floor() : Spc0Level(GetParam().scene) {}
};

TEST_P(Spc0Floor, CrumblesAt250AndMovesAt850WithOneSoundOnItsChannel) {
  const FloorCase& c = GetParam();
  play();
  auto at = [&](std::size_t p) { return sprite(c.tag, p); };
  for (std::size_t b : c.touched) EXPECT_EQ(at(b)->fields().str("myName"), c.name) << "body " << b;
  for (std::size_t p : c.shown) EXPECT_FALSE(at(p)->visible()) << "hidden at build: " << p;

  // The step on and the step off both happen before the first stage is due, so a floor that
  // answered both would show up in the sound count below.
  const double t0 = stepOn(at(c.touched.back()));
  runTo(t0 + 250 - 2 * kFrame);
  for (std::size_t p : c.animated) EXPECT_FALSE(at(p)->animationPlaying()) << "not yet: " << p;
  // played() has to count from its previous call for the numbers in this test to hold: 0 here, 1
  // after the crumble, and 0 again at the end though the sound did play.
  EXPECT_EQ(played("fallingSpcFloors2.wav"), 0);
  runTo(t0 + 250 + 2 * kFrame);
  for (std::size_t p : c.animated) EXPECT_TRUE(at(p)->animationPlaying()) << "crumbling: " << p;
  EXPECT_EQ(played("fallingSpcFloors2.wav", c.channel), 1) << "the step on and the step off sound once";
  // The inner parentheses move the pointer past "car" before the strings are joined, so car36 asks
  // for "flash36".
  EXPECT_FALSE(st().flag(std::string("flash") + (c.name + 3)));
  runTo(t0 + 850 - 2 * kFrame);
  for (std::size_t b : c.moved) EXPECT_DOUBLE_EQ(body(at(b))->linearVelocity().y, 0) << "still: " << b;
  runTo(t0 + 850 + 2 * kFrame);
  for (std::size_t p : c.hidden) EXPECT_FALSE(at(p)->visible()) << "gone: " << p;
  for (std::size_t p : c.shown) EXPECT_TRUE(at(p)->visible()) << "shown: " << p;
  for (std::size_t b : c.moved) {
    EXPECT_NEAR(body(at(b))->linearVelocity().y, c.speed, 1e-3) << "body " << b;
    EXPECT_EQ(body(at(b))->type(), engine::physics::BodyType::kinematicBody) << "body " << b;
  }
  // Taken when the floor is already moving, so the second that follows is all travel at full
  // speed. The margin is 5% plus 1 unit: 3.25 at a speed of 45, and 1.15 at 3, where 5% alone
  // would be just 0.15.
  const double y = at(c.moved.front())->y();
  eng.advanceMs(1000);
  EXPECT_NEAR(at(c.moved.front())->y() - y, c.speed, std::abs(c.speed) * 0.05 + 1) << "a second on, at its speed";
  EXPECT_EQ(played("fallingSpcFloors2.wav"), 0) << "the step off's stages play nothing more";
}

INSTANTIATE_TEST_SUITE_P(
    BothScenes, Spc0Floor,
    ::testing::Values(FloorCase{kNormal, "car1", "CAR", {1}, {1}, 45, {2, 3}, {2, 3, 4, 5}, {}, 22},
                      FloorCase{kNormal, "car8", "CAR", {36}, {36}, 45, {37, 38}, {37, 38, 39, 40}, {}, 29},
                      FloorCase{kNormal, "car9", "CAR", {41}, {41}, 45, {42, 43}, {42, 43, 44, 45}, {}, 22},
                      FloorCase{kNormal, "car35", "CAR", {171}, {171}, 45, {172, 173}, {172, 173, 174, 175}, {}, 24},
                      FloorCase{kNormal, "car36", "SWRBG", {1, 2, 3}, {1, 2, 3, 4, 5}, 3, {6, 7}, {6, 7, 8, 9}, {}, 25},
                      FloorCase{kNormal, "car44", "SWRBG", {73, 74, 75}, {73, 74, 75, 76, 77}, 10, {78, 79}, {78, 79, 80, 81}, {}, 25},
                      FloorCase{kNormal, "car46", "SWRBG", {91, 92, 93}, {91, 92, 93, 94, 95}, 5, {96, 97}, {96, 97, 98, 99}, {}, 27},
                      FloorCase{kTwin, "car1", "CAR", {1}, {1}, 45, {2, 3}, {2, 3, 4, 5}, {}, 22},
                      // The twin's floor 10 stirs floor 9's second crumble piece too, and leaves it.
                      FloorCase{kTwin, "car10", "CAR", {46}, {46}, 45, {47, 48, 43}, {47, 48, 49, 50}, {}, 23},
                      FloorCase{kTwin, "car47", "CAR", {176}, {176, 179, 180}, -145, {177, 178}, {177, 178}, {179, 180}, 22}));

// The second step comes at 400 ms, between the crumble and the fall, and the third after the floor
// has begun to sink. Neither may add to the single sound on car2's channel.
TEST_F(Spc0, AFloorSoundsOnceARunAndAgainAfterARestart) {
  play();
  auto floor = sprite("CAR", 6);  // "car2"
  const double t0 = stepOn(floor);
  runTo(t0 + 400);
  stepOn(floor);
  eng.advanceMs(1500);
  stepOn(floor);
  eng.advanceMs(1500);
  EXPECT_EQ(played("fallingSpcFloors2.wav", 23), 1);
  restart();
  // Looked up again because the restart played a new scene; the pointer held above belongs to the
  // old one.
  stepOn(sprite("CAR", 6));
  eng.advanceMs(400);
  EXPECT_EQ(played("fallingSpcFloors2.wav", 23), 1) << "a fresh run";
}

// Touched just before a pause, the floor waits behind the menu, whole and silent, and after
// the resume crumbles, vanishes and sinks as late as the pause lasted.
TEST_F(Spc0, AFloorTouchedJustBeforeAPauseWaitsBehindTheMenuAndCrumblesAfterTheResume) {
  play();
  auto floor = sprite("CAR", 11);  // "car3"
  const double y = floor->y();
  const double t0 = stepOn(floor);
  runTo(t0 + 100);
  // Called for its effect alone: it clears the count, so the 0 expected behind the menu covers the
  // pause only.
  played("fallingSpcFloors2.wav");
  tap(at().pause);
  ASSERT_EQ(lv().phase(), LevelPhase::phasePaused);
  const double paused = eng.clock().nowMs();
  eng.advanceMs(1500);
  EXPECT_FALSE(sprite("CAR", 12)->animationPlaying());
  EXPECT_EQ(played("fallingSpcFloors2.wav"), 0);
  for (std::size_t p = 12; p <= 15; ++p) EXPECT_TRUE(sprite("CAR", p)->visible()) << p;
  EXPECT_DOUBLE_EQ(floor->y(), y);
  tap(at().resume);
  // The clock runs on behind the menu, so each stage is due later by the whole time from pause to
  // resume. With a pause of 1500 ms the crumble moves from 250 to about 1750 ms after the touch.
  const double late = eng.clock().nowMs() - paused;
  runTo(t0 + late + 250 + 2 * kFrame);
  EXPECT_TRUE(sprite("CAR", 12)->animationPlaying());
  EXPECT_EQ(played("fallingSpcFloors2.wav", 24), 1);
  runTo(t0 + late + 850 + 2 * kFrame);
  for (std::size_t p = 12; p <= 15; ++p) EXPECT_FALSE(sprite("CAR", p)->visible()) << p;
  eng.advanceMs(1000);
  // At 45 a second, the speed of the normal scene's CAR rows, the floor sinks about 45 units, so
  // 30 leaves room while ruling out a floor that stayed put.
  EXPECT_GT(floor->y(), y + 30);
}

struct TeardownCase {
  const char* scene;
  std::vector<std::size_t> carsLeft;  // CAR positions still there after the quit
};
void PrintTo(const TeardownCase& c, std::ostream* os) { *os << c.scene; }
class Spc0Teardown : public Spc0Level, public ::testing::WithParamInterface<TeardownCase> {
 protected:
  Spc0Teardown() : Spc0Level(GetParam().scene) {}
};

// Looks one frame after the quit, while the document can still be asked. A removed sprite reads as
// null at its old position, so the numbers of the others don't shift. The bounds cover every
// floor: 35 * 5 CAR pieces and the twin's five more make 180, and 11 * 9 SWRBG pieces make 99.
TEST_P(Spc0Teardown, TheQuitTakesTheFloorsAndLeavesOnlyTheRisingOneToTheStopStep) {
  play();
  tap(at().pause);
  eng.advanceMs(100);
  tap(at().quit);
  eng.runFrame();
  for (std::size_t p = 1; p <= 180; ++p) {
    const bool left = std::count(GetParam().carsLeft.begin(), GetParam().carsLeft.end(), p) > 0;
    EXPECT_EQ(lv().document()->spritesByTag("CAR").at(p) != nullptr, left) << "CAR " << p;
  }
  for (std::size_t p = 1; p <= 99; ++p) EXPECT_FALSE(lv().document()->spritesByTag("SWRBG").at(p)) << "SWRBG " << p;
  EXPECT_FALSE(lv().document()->spritesByTag("HIGH").at(2));
}

INSTANTIATE_TEST_SUITE_P(BothScenes, Spc0Teardown,
                         ::testing::Values(TeardownCase{kNormal, {}}, TeardownCase{kTwin, {176, 177, 178, 179, 180}}));

// --- the jump and the slide ---------------------------------------------------------------------

TEST_F(Spc0, TheJumpRisesLessThanLevel7s) {
  play();
  // Gives the player time to come to rest, so that y0 is the standing height and not a point in
  // the drop at the start.
  eng.advanceMs(1500);
  const double y0 = player()->y();
  tap(at().jump);
  // The highest point is the smallest y. The 120 frames, two seconds, take in the whole jump.
  double top = y0;
  for (int i = 0; i < 120; ++i) {
    eng.runFrame();
    top = std::min(top, player()->y());
  }
  // Level 7's (0, -30) lifts the same body about 143 units.
  EXPECT_GT(y0 - top, 100);
  // Well under 143, so the stronger jump of level 7 would fail here.
  EXPECT_LT(y0 - top, 125);
}

TEST_F(Spc0, TheSlidePushesRightFacingRightAtScaleOneWithDirectionsHiddenUntilAContactEnds) {
  play();
  auto ramp = sprite("SLIDET", 1);
  ASSERT_EQ(ramp->fields().str("myName"), "asdf");
  auto left = sheet(at().left), right = sheet(at().right);
  // Onto the ramp's top end from above.
  putPlayer(8880, 444 - 47);
  // runUntil() gives a negative number when the condition doesn't come true within the limit.
  ASSERT_GE(runUntil([&] { return st().crateslide; }, 500), 0);
  EXPECT_EQ(player()->xScale(), 1);
  EXPECT_EQ(player()->yScale(), 0.85);
  EXPECT_EQ(player()->animationName(), "hslide");
  EXPECT_FALSE(left->visible() || right->visible());
  auto* b = body(player());
  EXPECT_GT(b->linearVelocity().x, 0) << "pushed right";
  // One extra push however often the jump button is touched in the slide.
  const double vy = b->linearVelocity().y;
  // Up is negative, so the push shows as a fall in the y velocity of more than 5. The second tap
  // must leave it within 1 of where the first one put it.
  tap(at().jump);
  const double once = b->linearVelocity().y;
  EXPECT_LT(once, vy - 5);
  tap(at().jump);
  EXPECT_NEAR(b->linearVelocity().y, once, 1);
  ASSERT_GE(runUntil([&] { return !st().crateslide; }, 3000), 0);
  EXPECT_TRUE(left->visible() && right->visible()) << "the next contact's end";
  // A run sets the usual width again.
  tap(at().right);
  eng.advanceMs(100);
  EXPECT_NEAR(std::abs(player()->xScale()), 0.85, 1e-9);
}

// --- the enemies --------------------------------------------------------------------------------

TEST_F(Spc0, AStompDefeatsAt50MsKeepsTheEnemySolidAndRemovesItAPauseLaterThan2250) {
  play();
  auto e = lv().enemy(3).lock();
  ASSERT_TRUE(e);
  const double t0 = stomp(3);
  ASSERT_GE(t0, 0);
  EXPECT_EQ(played("collision1.wav"), 1);
  runTo(t0 + 50 + 2 * kFrame);
  EXPECT_EQ(e->animationName(), "enemy1defeat");
  EXPECT_EQ(played("enemydestroyed.wav"), 1);
  EXPECT_FALSE(sensor(e)) << "solid while it dies";
  EXPECT_EQ(played("collision1.wav"), 0) << "one stomp sound";
  runTo(t0 + 1000);
  tap(at().pause);
  eng.advanceMs(700);
  tap(at().resume);
  // The pause separates two clocks. Without it the enemy would be gone 2250 ms after the stomp;
  // held for 700 ms it is due at 2950. So at 2750 it must still be there, and three frames past
  // 2950 it must not.
  runTo(t0 + 2250 + 500);
  EXPECT_TRUE(lv().enemy(3).lock()) << "held by the pause";
  EXPECT_FALSE(sensor(e));
  runTo(t0 + 2250 + 700 + 3 * kFrame);
  // The test's own pointer still holds the sprite, so an empty lock here means that the level
  // itself has let go of enemy 3.
  EXPECT_FALSE(lv().enemy(3).lock());
}

struct HurtCase {
  int enemy;
  // Whether the enemy turns into a sensor, which touches without blocking, while the hurt lasts.
  bool passedThrough;
};
void PrintTo(const HurtCase& c, std::ostream* os) { *os << "enemy " << c.enemy; }
class Spc0HurtBy : public Spc0Level, public ::testing::WithParamInterface<HurtCase> {};

TEST_P(Spc0HurtBy, OnlyEnemiesFiveAndSixTurnSensorsForTheHurtsWindow) {
  const HurtCase& c = GetParam();
  play();
  auto e = lv().enemy(c.enemy).lock();
  ASSERT_TRUE(e);
  // Stopped first, so the enemy doesn't walk off. The player is then set 20 to its left and 5
  // lower, a touch from the side and not a stomp.
  body(e)->setLinearVelocity(0, 0);
  putPlayer(e->x() - 20, e->y() + 5);
  ASSERT_GE(runUntil([&] { return st().cvisible; }, 1000), 0);
  const double t0 = eng.clock().nowMs();
  EXPECT_EQ(st().clife, 1);
  EXPECT_EQ(sensor(e), c.passedThrough);
  EXPECT_EQ(body(e)->type(), engine::physics::BodyType::dynamicBody) << "no turn to kinematic";
  // Away from the enemy, so that no second touch starts a new window before the first one's end is
  // checked.
  home();
  runTo(t0 + 2250 + 3 * kFrame);
  EXPECT_FALSE(sensor(e));
}

INSTANTIATE_TEST_SUITE_P(Spc0Enemies, Spc0HurtBy,
                         ::testing::Values(HurtCase{1, false}, HurtCase{2, false}, HurtCase{4, false}, HurtCase{5, true},
                                           HurtCase{6, true}));

// The same side touch that costs the normal level one life ends the twin's run: alive goes false
// without the hurt state, and clife reads 0 where the normal level keeps 1.
TEST_F(Spc0Chal, ABodyContactDefeatsAtOnce) {
  play();
  auto e = lv().enemy(1).lock();
  ASSERT_TRUE(e);
  putPlayer(e->x() - 20, e->y() + 5);
  ASSERT_GE(runUntil([&] { return !st().alive; }, 1000), 0);
  EXPECT_EQ(played("defeat1.wav"), 1);
  EXPECT_FALSE(st().cvisible) << "no hurt first";
  eng.advanceMs(100);
  EXPECT_EQ(st().clife, 0);
}

// --- the reveal and the clear -------------------------------------------------------------------

TEST_F(Spc0, TheRevealStaysShownThroughPauseAndResume) {
  play();
  auto reveal = sprite("HIGH", 2);
  EXPECT_FALSE(reveal->visible());
  auto trigger = sprite("HIGH", 1);
  putPlayer(trigger->x(), 396 - 45);
  eng.advanceMs(300);
  EXPECT_TRUE(reveal->visible());
  // Off the trigger before the pause, so the strip can't be staying up merely because the player
  // still stands there.
  putPlayer(trigger->x() + 200, 396 - 45);
  eng.advanceMs(300);
  tap(at().pause);
  eng.advanceMs(300);
  EXPECT_TRUE(reveal->visible());
  tap(at().resume);
  eng.advanceMs(300);
  EXPECT_TRUE(reveal->visible());
}

// Shown, the strip covers the top of the screen from edge to edge, the bands at the sides
// of a wide screen included.
struct Shape {
  int w, h;
  double contentW, contentH;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class Spc0RevealOn : public Spc0Level, public ::testing::WithParamInterface<Shape> {};

TEST_P(Spc0RevealOn, TheRevealSpansTheTopOfTheScreen) {
  const Shape& shape = GetParam();
  // Set before play(), so the level is built for this screen shape.
  eng.stage().setPixelSize(shape.w, shape.h);
  eng.stage().setContentSize(shape.contentW, shape.contentH);
  play();
  auto trigger = sprite("HIGH", 1);
  putPlayer(trigger->x(), 396 - 45);
  eng.advanceMs(300);
  auto reveal = sprite("HIGH", 2);
  ASSERT_TRUE(reveal->visible());
  // The same view is drawn with the strip and without it. A pixel that differs between the two can
  // only come from the strip, whatever lies behind it.
  const auto shown = screenPixels();
  reveal->setVisible(false);
  const auto hidden = screenPixels();
  // The outermost columns matter most: 490 x 320 at double size is 980 x 640, which leaves 156 of
  // the 1136 pixels to the sides.
  for (int x : {0, 3, shape.w / 2, shape.w - 4, shape.w - 1})
    for (int y : {2, 12}) {
      const auto i = static_cast<std::size_t>(y * shape.w + x);
      EXPECT_FALSE(shown[i] == hidden[i]) << "the strip is drawn at pixel (" << x << ", " << y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(BothShots, Spc0RevealOn, ::testing::Values(Shape{1136, 640, 490, 320}, Shape{1024, 768, 478, 362}));

struct ClearCase {
  const char* scene;
  // Compared as a whole and in order, so an extra key fails the test as surely as a lost one.
  std::vector<std::string> keysAfterClear;
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.scene; }
class Spc0ClearOf : public Spc0Level, public ::testing::WithParamInterface<ClearCase> {
 protected:
  Spc0ClearOf() : Spc0Level(GetParam().scene) {}
};

TEST_P(Spc0ClearOf, WritesItsCoinsAndOnlyTheNormalLevelTheMapsKeys) {
  const ClearCase& c = GetParam();
  play();
  for (std::size_t k = 1; k <= 3; ++k) {
    auto coin = lv().collectList.at(k);
    putPlayer(coin->x(), coin->y());
    eng.advanceMs(200);
  }
  const double cleared = clearOn(sprite("MORE2", 2));
  ASSERT_GE(cleared, 0);
  const bool normal = std::string(c.scene) == kNormal;
  if (normal) {
    EXPECT_EQ(key("owm17anim"), true) << "at once";
    // Even with a full frame of overshoot this stops at about 216.7 ms, still short of 217.
    runTo(cleared + 200);
    EXPECT_FALSE(key("owm17animMall").has_value()) << "not before 217 ms";
  }
  runTo(cleared + 250);
  EXPECT_EQ(storedKeys(), c.keysAfterClear);
  if (normal) {
    EXPECT_EQ(key("owm17animMall"), false);
  }
}

INSTANTIATE_TEST_SUITE_P(BothScenes, Spc0ClearOf,
                         ::testing::Values(ClearCase{kNormal, {"lv16s1", "lv16s2", "lv16s3", "owm17anim", "owm17animMall"}},
                                           ClearCase{kTwin, {"lv16g1", "lv16g2", "lv16g3"}}));

}  // namespace
