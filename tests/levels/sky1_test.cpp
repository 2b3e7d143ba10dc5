// Level 14 on its documents: the bobbing platforms' loops, the falling sofas and the giving
// bridge, the blinking lights and the spinners under the menus, the enemies' own options,
// the decor's resume and the handshake with the map.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "levels/sky1/bobbing_platforms.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using engine::physics::BodyType;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// The y of the ground enemy 2 walks on. Sky1Hits puts the player's centre 46 above it, so that he
// stands beside the enemy and not over it.
constexpr double kIsland2 = -690;

// The helpers both variants share. The scene comes in through the constructor, so that a
// parameterised suite can pick the normal level or its twin for each case.
class Sky1Level : public LevelOnItsDocument {
 protected:
  explicit Sky1Level(std::string scene)
      : LevelOnItsDocument(scene, {"sky1load", "sky1reload", "sky1return", "sky1loadChal", "sky1reloadChal",
                                   "sky1returnChal"}) {}

  // Null when the tag has no sprite at that position. type() and the tests dereference the result
  // at once, so ask only for pieces the document holds.
  engine::physics::Body* body(const char* tag, std::size_t k) {
    auto s = sprite(tag, k);
    return s ? engine::physics::bodyOf(*s) : nullptr;
  }
  BodyType type(const char* tag, std::size_t k) { return body(tag, k)->type(); }
  // True as soon as one of the names has a "frame" listener. A false therefore proves that every
  // loop in the list is gone, while a true proves no more than that one of them still runs.
  bool loops(const std::vector<std::string>& names) {
    bool any = false;
    for (const auto& n : names) any = any || eng.bus().has("frame", n);
    return any;
  }
  void toGoal() {
    auto goal = sprite("LEVELSWITCH", 2);
    putPlayer(goal->x(), goal->y());
  }
  // The player standing on a sprite's top, at dx from its centre.
  void standOn(const char* tag, std::size_t k, double dx = 0) {
    auto s = sprite(tag, k);
    // y grows downward, so the top edge is half a height above the centre, and the player's centre
    // goes 46 above that. A sprite at y 100 with height 20 puts him at 44.
    putPlayer(s->x() + dx, s->y() - s->height() / 2 - 46);
  }
};

class Sky1 : public Sky1Level {
 protected:
  Sky1() : Sky1Level("sky1") {}
};

class Sky1Chal : public Sky1Level {
 protected:
  Sky1Chal() : Sky1Level("sky1Chal") {}
};

const std::vector<std::string> kNormalLoops = {"mainloop2sky1a", "mainloop2sky1ab", "mainloop3sky1a"};

// --- the bobbing platforms ----------------------------------------------------------------------

struct RunCase {
  // The counter starts at 0, so the first run is as long as the upper limit and the later ones
  // span both limits. With 25 / -25 that is 25 up, 50 down, then 51 up, where the extra frame
  // belongs to each up run after the first.
  int upper, lower;
  std::vector<int> runs;  // the first runs' lengths in frames, up first
};

// Steps the counter without an engine. bobStep moves count and rising in place and returns the
// direction of the frame; the test cuts the stream of directions into runs and compares their
// lengths.
TEST(BobbingLoop, RunsUpThenSwingsBetweenItsLimitsWithEachUpRunAFrameLonger) {
  const RunCase cases[] = {{25, -25, {25, 50, 51, 50, 51}}, {15, -45, {15, 60, 61, 60, 61}}, {35, -5, {35, 40, 41, 40, 41}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("limits " + std::to_string(c.upper) + " / " + std::to_string(c.lower));
    int count = 0;
    bool rising = true;
    std::vector<int> runs;
    int last = 0, length = 0;
    // 400 frames are enough for five finished runs in every case: the longest needs 15 + 60 + 61 +
    // 60 + 61 = 257. A run is stored when the direction turns, so the one under way at the end
    // isn't counted.
    for (int f = 0; f < 400; ++f) {
      const int sign = levels::bobStep(count, rising, c.upper, c.lower);
      EXPECT_GE(count, c.lower);
      EXPECT_LE(count, c.upper);
      // The length check keeps the very first frame, where last is still 0, from storing an empty
      // run.
      if (sign != last && length > 0) {
        runs.push_back(length);
        length = 0;
      }
      last = sign;
      ++length;
    }
    // Drops the runs beyond the listed ones. Had there been too few, the padding zeros would make
    // the comparison fail.
    runs.resize(c.runs.size());
    EXPECT_EQ(runs, c.runs);
  }
}

TEST_F(Sky1, PlatformsMoveAtTheirOwnSpeedsAndTheLoopsCountDuringTheFade) {
  // Goes to the scene directly, with a fade of 1000 ms, so that the test can look inside the fade:
  // y is read at 100 ms and again at 500 ms.
  eng.scenes().gotoScene("sky1", engine::Effect::fade, 1000);
  eng.endOfEvent();
  eng.advanceMs(100);
  const double y = sprite("CAR", 1)->y();
  eng.advanceMs(400);  // in the fade: the loops count while the physics waits
  EXPECT_NE(st().value("carBobCount"), 0);
  EXPECT_EQ(sprite("CAR", 1)->y(), y);
  eng.advanceMs(1000);
  const struct {
    const char* tag;
    std::size_t k;
    double speed;
  } rows[] = {{"BG3", 40, 25}, {"BG3", 41, 15}, {"CAR", 38, 5}, {"CAR", 1, 25}, {"FG2", 5, 5}};
  // The sign depends on where each loop stands in its run by now, so the speed alone is compared.
  for (const auto& r : rows)
    EXPECT_NEAR(std::abs(body(r.tag, r.k)->linearVelocity().y), r.speed, 1e-6) << r.tag << " " << r.k;
}

TEST_F(Sky1, APauseHoldsTheLoopsWhereTheyAreAndResumeGoesOnWithTheRun) {
  play();
  eng.runFrame();
  const double count = st().value("carBobCount");
  // Read before the pause, as it tells which way the run was going: a negative velocity is upward
  // on the screen, and upward runs count up.
  const double vy = body("CAR", 1)->linearVelocity().y;
  tap(at().pause);
  EXPECT_FALSE(loops(kNormalLoops));
  eng.advanceMs(1000);
  EXPECT_EQ(st().value("carBobCount"), count);
  tap(at().resume);
  EXPECT_TRUE(eng.bus().has("frame", "mainloop2sky1a"));
  eng.runFrame();
  // The run goes on: the counter moves one step the way the velocity pointed.
  EXPECT_EQ(st().value("carBobCount"), count + (vy < 0 ? 1 : -1));
}

class Sky1LoopsStop : public Sky1, public ::testing::WithParamInterface<int> {};

// Each case ends the play in another way, and the same check after the switch expects all three
// loops to be gone.
TEST_P(Sky1LoopsStop, OnEveryMenuAndAtTheTeardown) {
  play();
  ASSERT_TRUE(loops(kNormalLoops));
  switch (GetParam()) {
    case 0:  // the pause menu
      tap(at().pause);
      break;
    case 1:  // the failed screen, 1800 ms after a fall
      putPlayer(3000, 720);
      // runUntil gives the clock time at which the condition came true; the ASSERTs take a
      // negative result as a timeout.
      ASSERT_GE(runUntil([&] { return !st().alive; }, 1500), 0);
      eng.advanceMs(1000);
      EXPECT_TRUE(loops(kNormalLoops)) << "they run on until the failed screen";
      // 1000 + 900 = 1900 ms after the fall, just past the 1800 ms at which the failed screen
      // comes.
      eng.advanceMs(900);
      ASSERT_EQ(lv().phase(), LevelPhase::phaseFailed);
      break;
    case 2:  // the clear screen
      toGoal();
      ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000), 0);
      break;
    case 3:  // the teardown of quit
      // The additional pause and resume start the loops a second time before the quit, so the
      // listeners that a resume adds are covered as well.
      tap(at().pause);
      tap(at().resume);
      tap(at().pause);
      tap(at().quit);
      break;
  }
  EXPECT_FALSE(loops(kNormalLoops));
}

INSTANTIATE_TEST_SUITE_P(PauseFailClearQuit, Sky1LoopsStop, ::testing::Values(0, 1, 2, 3));

// --- sofas and the bridge -----------------------------------------------------------------------

struct SofaCase {
  const char* side;
  double dx, dy;  // from sofa 5's centre
};
void PrintTo(const SofaCase& c, std::ostream* os) { *os << c.side; }

class Sky1Sofas : public Sky1, public ::testing::WithParamInterface<SofaCase> {};

// The sofas fall in pairs: pair 3 is sofas 5 and 6. The flag "sohvaArmed3" going down marks the
// touch, and the delay is measured from there.
TEST_P(Sky1Sofas, PairThreeFalls450MsAfterATouchAndTheOthersStay) {
  play();
  auto sofa = sprite("LS2REMOVE", 5);
  putPlayer(sofa->x() + GetParam().dx, sofa->y() + GetParam().dy);
  ASSERT_GE(runUntil([&] { return !st().flag("sohvaArmed3"); }, 500), 0) << "touched";
  const double touched = eng.clock().nowMs();
  // Advances to a moment counted from the touch, whatever time has passed since: 430 ms is just
  // before the fall and the 40 ms that follow lead to 470, just after it.
  eng.advanceMs(touched + 430 - eng.clock().nowMs());
  EXPECT_EQ(type("LS2REMOVE", 5), BodyType::staticBody);
  eng.advanceMs(40);
  for (std::size_t k = 1; k <= 10; ++k)
    EXPECT_EQ(type("LS2REMOVE", k), k == 5 || k == 6 ? BodyType::dynamicBody : BodyType::staticBody) << "sofa " << k;
}

INSTANTIATE_TEST_SUITE_P(AnySide, Sky1Sofas,
                         ::testing::Values(SofaCase{"standing on it", 0, -66}, SofaCase{"from below", 0, 62}));

TEST_F(Sky1, TheBridgeDropsAt350MsAndIsSolidAt450WhileItsPlankStays) {
  play();
  // Pieces 1 to 9 start as sensors so that their turning solid at 450 ms can be seen. If they were
  // solid from the start, the last checks would pass without any change.
  for (std::size_t k = 1; k <= 9; ++k) body("RANDOM2T", k)->setSensor(true);
  standOn("RANDOM2T", 10);
  ASSERT_GE(runUntil([&] { return !st().flag("bridgeArmed"); }, 500), 0);
  const double touched = eng.clock().nowMs();
  // The three looks are at 330, 370 and 470 ms after the touch: before the drop, between the drop
  // and the solid change, and after both.
  eng.advanceMs(touched + 330 - eng.clock().nowMs());
  EXPECT_EQ(type("RANDOM2T", 1), BodyType::staticBody);
  eng.advanceMs(40);
  EXPECT_EQ(type("RANDOM2T", 9), BodyType::dynamicBody);
  EXPECT_TRUE(body("RANDOM2T", 9)->sensorSwitch());
  eng.advanceMs(100);
  for (std::size_t k = 1; k <= 9; ++k) {
    EXPECT_EQ(type("RANDOM2T", k), BodyType::dynamicBody) << "piece " << k;
    EXPECT_FALSE(body("RANDOM2T", k)->sensorSwitch()) << "piece " << k;
  }
  EXPECT_EQ(type("RANDOM2T", 10), BodyType::staticBody);
}

TEST_F(Sky1, OnlyThePlankOfTheBridgeAndTheSofasGiveAJump) {
  play();
  const struct {
    const char* tag;
    std::size_t k;
    int canJump;
  } rows[] = {{"RANDOM2T", 5, 0}, {"RANDOM2T", 10, 1}, {"LS2REMOVE", 9, 1}};
  for (const auto& r : rows) {
    standOn(r.tag, r.k);
    // Time to land and for the contact to set canJump before it is read.
    eng.advanceMs(400);
    EXPECT_EQ(lv().crate.canJump, r.canJump) << r.tag << " " << r.k;
    const double y = player()->y();
    tap(at().jump);
    eng.advanceMs(200);
    EXPECT_EQ(player()->y() < y - 20, r.canJump == 1) << r.tag << " " << r.k;
    // Takes the player off the piece, so that the next row's canJump comes from its own contact
    // and not from this one.
    putPlayer(200, 200);
    eng.advanceMs(300);
  }
}

// --- lights and spinners --------------------------------------------------------------------------

TEST_F(Sky1, LightsGoFirstOut1514MsAfterTheBuildAndSettleDarkUnderAPause) {
  eng.scenes().gotoScene("sky1", engine::Effect::fade, 1000);
  eng.endOfEvent();
  // The blink is timed from the build of the scene, so the clock is read here, before any of the
  // fade has run.
  const double built = eng.clock().nowMs();
  auto light = sprite("HIGH", 1);
  auto lamp = sprite("MOVEP", 9);
  const double out = runUntil([&] { return !light->visible(); }, 3000);
  // 17 ms is one frame at 60 a second, the finest step at which the change can be seen.
  EXPECT_NEAR(out - built, 1514, 17);
  EXPECT_FALSE(lamp->visible());
  eng.advanceMs(3000);
  // Once the level is up: pause, and within 1364 ms they are dark and stay so.
  ASSERT_GE(runUntil([&] { return light->visible(); }, 1500), 0);
  tap(at().pause);
  const double paused = eng.clock().nowMs();
  const double rotation = sprite("TESTBG", 1)->rotation();
  ASSERT_GE(runUntil([&] { return !light->visible(); }, 1400), 0);
  EXPECT_LE(eng.clock().nowMs() - paused, 1364 + 17);
  eng.advanceMs(3000);
  EXPECT_FALSE(light->visible());
  EXPECT_NE(sprite("TESTBG", 1)->rotation(), rotation) << "the spinners turn on under the menu";
  tap(at().resume);
  const double resumed = eng.clock().nowMs();
  ASSERT_GE(runUntil([&] { return light->visible(); }, 800), 0);
  // After a resume the lights come back within 724 ms, a shorter wait than the first one after the
  // build.
  EXPECT_LE(eng.clock().nowMs() - resumed, 724 + 17);
}

// --- enemies ------------------------------------------------------------------------------------

struct EnemyCase {
  const char* scene;
  int enemy;
  bool atStompLook;  // the defeat's animation and sound at the stomp itself
  bool walksOn;      // its path runs on while it dies
};
void PrintTo(const EnemyCase& c, std::ostream* os) { *os << c.scene << " enemy " << c.enemy; }

class Sky1Stomps : public Sky1Level, public ::testing::WithParamInterface<EnemyCase> {
 protected:
  Sky1Stomps() : Sky1Level(GetParam().scene) {}
};

TEST_P(Sky1Stomps, TheDefeatingStompShowsAndMovesAsTheEnemySays) {
  const EnemyCase& c = GetParam();
  play();
  auto e = lv().enemy(c.enemy).lock();
  // With no lives left in reserve, the next stomp is the one that defeats the enemy.
  e->fields().set("lives", 0.0);
  ASSERT_GE(stomp(c.enemy), 0);
  EXPECT_EQ(e->animationName() == "enemy1defeat", c.atStompLook);
  EXPECT_EQ(played("enemydestroyed.wav", 10), c.atStompLook ? 1 : 0);
  EXPECT_FALSE(sensor(e));
  const double x = e->x();
  eng.advanceMs(100);
  EXPECT_TRUE(sensor(e));
  EXPECT_EQ(e->animationName(), "enemy1defeat");
  // played counts what has begun since it was last asked, so the sound shows up in one of the two
  // looks: enemy 1 gives 1 then 0, enemies 4 and 7 give 0 then 1.
  EXPECT_EQ(played("enemydestroyed.wav", 10), c.atStompLook ? 0 : 1);
  // One unit in 100 ms separates an enemy still on its path from one that stands.
  EXPECT_EQ(std::abs(e->x() - x) > 1, c.walksOn);
  eng.advanceMs(2200);
  // The enemy is held weakly by the level, so once its sprite is gone the lock comes back empty.
  EXPECT_FALSE(lv().enemy(c.enemy).lock());
}

INSTANTIATE_TEST_SUITE_P(OneAndSevenAgainstFour, Sky1Stomps,
                         ::testing::Values(EnemyCase{"sky1", 1, true, false}, EnemyCase{"sky1", 7, false, true},
                                           EnemyCase{"sky1", 4, false, false}, EnemyCase{"sky1Chal", 1, true, false},
                                           EnemyCase{"sky1Chal", 7, false, true}));

struct HitCase {
  const char* scene;
  bool byBall;
  bool kinematic;  // the enemy's body 450 ms on
  bool sounds;     // "charcollision.wav" within the hit's window
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.scene << (c.byBall ? " ball" : " body"); }

class Sky1Hits : public Sky1Level, public ::testing::WithParamInterface<HitCase> {
 protected:
  Sky1Hits() : Sky1Level(GetParam().scene) {}
};

TEST_P(Sky1Hits, OnlyTheHittingEnemyIsASensorAndOnlyABodyHitSounds) {
  const HitCase& c = GetParam();
  play();
  st().clife = 2;  // the twin with its second life from the heart
  auto e2 = lv().enemy(2).lock();
  if (c.byBall) {
    st().isActive = true;
    auto ball = lv().ball(2).lock();
    putPlayer(ball->x(), ball->y());
  } else {
    // 20 to the left of the enemy's centre and on its ground, so the two bodies overlap from the
    // side and it doesn't count as a stomp.
    putPlayer(e2->x() - 20, kIsland2 - 46);
  }
  ASSERT_GE(runUntil([&] { return st().cvisible; }, 500), 0);
  eng.advanceMs(100);
  // A body hit turns the enemy that made it into a sensor, while a ball leaves its owner solid.
  // The loop after this holds the six other enemies to solid in both cases.
  EXPECT_EQ(sensor(e2), !c.byBall);
  for (int k : {1, 3, 4, 5, 6, 7}) EXPECT_FALSE(sensor(lv().enemy(k).lock())) << "enemy " << k;
  eng.advanceMs(400);
  EXPECT_EQ(engine::physics::bodyOf(*e2)->type() == BodyType::kinematicBody, c.kinematic);
  const int sounds = played("charcollision.wav", 15);
  EXPECT_EQ(sounds > 0, c.sounds) << sounds;
}

INSTANTIATE_TEST_SUITE_P(BodyAndBallPerVariant, Sky1Hits,
                         ::testing::Values(HitCase{"sky1", false, true, true}, HitCase{"sky1Chal", false, false, true},
                                           HitCase{"sky1", true, false, false}));

TEST_F(Sky1, EnemySevenStandsStillUnderThePauseMenuAndWalksAgainAtResume) {
  play();
  auto e = lv().enemy(7).lock();
  tap(at().pause);
  // Read after the tap, so that a step made while the tap was handled isn't taken for walking
  // under the menu.
  const double x = e->x();
  eng.advanceMs(1000);
  EXPECT_EQ(e->x(), x);
  tap(at().resume);
  eng.advanceMs(500);
  EXPECT_NE(e->x(), x);
}

// The birds fly on after a pause: the first and fourth from their first frame, the others
// from where the pause held them.
TEST_F(Sky1, ResumeStartsTheFirstAndFourthBirdsOverAndTheOthersFlyOn) {
  play();
  eng.advanceMs(1000);
  tap(at().pause);
  // Indexed by the sprite's position, 1 to 4, with slot 0 unused; restarted below counts from 0,
  // hence its k - 1.
  int frames[5] = {};
  for (std::size_t k = 1; k <= 4; ++k) frames[k] = sprite("MORE", k)->animationFrame();
  eng.advanceMs(500);
  tap(at().resume);
  const bool restarted[] = {true, false, false, true};
  for (std::size_t k = 1; k <= 4; ++k) {
    auto bird = sprite("MORE", k);
    EXPECT_TRUE(bird->animationPlaying()) << "MORE " << k;
    // Looked at straight after the tap. Any time let pass here could turn the animations a frame
    // on and blur the difference between a restart and a resume.
    EXPECT_EQ(bird->animationFrame(), restarted[k - 1] ? 1 : frames[k]) << "MORE " << k;
  }
}

// --- hearts and the handshake -------------------------------------------------------------------

TEST_F(Sky1Chal, TheHeartGivesTheOneLifePlayerASecondLife) {
  auto& t = *this;
  t.play();
  EXPECT_EQ(t.st().clife, 1);
  EXPECT_FALSE(t.sheet(8)->visible());
  auto heart = t.sprite("COLLECT", 1);
  t.putPlayer(heart->x(), heart->y());
  ASSERT_GE(t.runUntil([&] { return t.st().clife == 2; }, 500), 0);
  EXPECT_TRUE(t.sheet(8)->visible());
}

TEST_F(Sky1, AFirstClearRevealsLocation15AndItsGuardIsWritten215MsLaterEvenAfterAQuickQuit) {
  play();
  toGoal();
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000), 0);
  const double clear = eng.clock().nowMs();
  EXPECT_TRUE(eng.store().openSaveBox("owm15anim").valueEquals("owm15anim", true));
  tap(at().quit);
  // The looks at 200 and 230 ms after the clear enclose the write at 215 ms. Both moments lie
  // after the quit, so the pending write has to outlive it.
  eng.advanceMs(clear + 200 - eng.clock().nowMs());
  // The value to come is itself false, so this relies on an unwritten key not being equal to
  // false.
  EXPECT_FALSE(eng.store().openSaveBox("owm15animMall").valueEquals("owm15animMall", false)) << "not before 215 ms";
  eng.advanceMs(30);
  EXPECT_TRUE(eng.store().openSaveBox("owm15animMall").valueEquals("owm15animMall", false));
}

TEST_F(Sky1Chal, AClearWritesOnlyItsGoldCoins) {
  auto& t = *this;
  t.play();
  // COLLECT 1 is the heart, so the coins are 2 to 4.
  for (std::size_t k = 2; k <= 4; ++k) {
    auto coin = t.sprite("COLLECT", k);
    t.putPlayer(coin->x(), coin->y());
    t.eng.advanceMs(100);
  }
  t.toGoal();
  ASSERT_GE(t.runUntil([&] { return t.lv().phase() == LevelPhase::phaseCleared; }, 1000), 0);
  // Longer than the 215 ms after which the normal level writes its guard key, so a map key written
  // here by mistake would be among the stored values.
  t.eng.advanceMs(500);
  const auto stored = t.eng.store().storedValues();
  for (const auto& v : stored) {
    // rfind with position 0 tests for a prefix.
    EXPECT_EQ(v.key.rfind("lv14g", 0), 0u) << v.key << " written";
    EXPECT_TRUE(v.value) << v.key;
  }
  EXPECT_EQ(stored.size(), 3u);
}

}  // namespace
