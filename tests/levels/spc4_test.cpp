// Level 20 on its committed documents: the falling platforms' delays, the vanishing bridge,
// this level's ball heights and the pause that holds a ball, enemy 5's idle at a defeat, the
// wind zone, the roller, the first clear's key for location 21 with the coin marks, and the
// twin's one life.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "runtime/save_keys.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using engine::physics::BodyType;
using engine::physics::ContactPhase;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// Most timing checks here take the engine time before an event, hand the level a contact through
// brush() or contact(), and step with until() to just before and just after the moment a change is
// due. Where a pause comes in between, its length is added to the starting time, because the
// level's own timers stand still meanwhile.
class Spc4Level : public LevelOnItsDocument {
 protected:
  explicit Spc4Level(std::string scene = "levelJump5spc4")
      : LevelOnItsDocument(std::move(scene), {"spc4load", "spc4reload", "levelJump5spc4Return", "spc4loadChal",
                                              "spc4reloadChal", "levelJump5spc4ChallengeReturn"}) {}

  void park() { putPlayer(-133, 226); }
  BodyType type(const std::shared_ptr<engine::DocumentSprite>& s) { return engine::physics::bodyOf(*s)->type(); }
  // A contact that begins and ends at once.
  void brush(const std::shared_ptr<engine::DocumentSprite>& other, int self, int otherElement = 1) {
    // No time passes between the two contacts, so a reaction that comes later must have been set
    // off by the beginning and cannot depend on the player staying.
    contact(other, self, otherElement);
    contact(other, self, otherElement, ContactPhase::ended);
  }
  // `at` is an absolute engine time that must not lie in the past. Stepping to fixed times keeps
  // the checks from drifting by whatever earlier taps and frames have used.
  void until(double at) { eng.advanceMs(at - eng.clock().nowMs()); }
  // A second behind the pause menu, under which nothing may change `still`; the time it took.
  template <class Still>
  double pausedASecond(Still still) {
    const double from = eng.clock().nowMs();
    tap(at().pause);
    // The value is read once the menu is up, so the comparison covers the paused second itself.
    const auto before = still();
    eng.advanceMs(1000);
    EXPECT_EQ(still(), before) << "changed under the pause menu";
    tap(at().resume);
    // The result includes the time used by the two taps, not just the 1000 ms, so callers can move
    // their starting time by exactly what went by.
    return eng.clock().nowMs() - from;
  }
  bool stored(const std::string& key) { return eng.store().openSaveBox(key).valueEquals(key, true); }
  bool written(const std::string& key) { return eng.store().openSaveBox(key).value(key).has_value(); }
  // Returns the engine time at which the level was cleared, or a negative number if that did not
  // happen within a second; callers have to check it before computing with it.
  double clear() {
    auto goal = sprite("MORE2", 2);
    putPlayer(goal->x(), goal->y());
    return runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000);
  }
};

class Spc4Twin : public Spc4Level {
 protected:
  Spc4Twin() : Spc4Level("levelJump5spc4Challenge") {}
};

// --- the falling platforms ----------------------------------------------------------------------

struct PlatformCase {
  const char* name;
  std::size_t car;
  int element;      // the player's: 2 the foot sensor, 1 the body
  bool paused;      // the pause menu up for a second from the contact on
  double fallsAt;   // ms of play after the contact; 0: it never falls
};
void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }

class Spc4Platform : public Spc4Level, public ::testing::WithParamInterface<PlatformCase> {};

// The platform must stay static until its delay has run and then turn dynamic, within 20 ms either
// way. For a delay of 250 that means static at 230 ms and falling at 270 ms after the contact.
TEST_P(Spc4Platform, AFootContactThatEndsAtOnceDropsThePlatformAfterItsDelay) {
  const PlatformCase& c = GetParam();
  play();
  park();
  auto car = sprite("CAR", c.car);
  ASSERT_EQ(car->fields().str("myName"), "car" + std::to_string(c.car));
  double t0 = eng.clock().nowMs();
  brush(car, c.element);
  // With a contact at 5000 and a pause that took 1100, the start becomes 6100, and a delay of 250
  // is checked at 6330 and 6370. A timer that ran on under the menu would drop the platform too
  // early.
  if (c.paused) t0 += pausedASecond([&] { return type(car); });
  if (c.fallsAt == 0) {
    // The longest delay among the cases is 850 ms, so 1500 ms is ample to show that no fall was
    // scheduled.
    eng.advanceMs(1500);
    EXPECT_EQ(type(car), BodyType::staticBody);
    return;
  }
  until(t0 + c.fallsAt - 20);
  EXPECT_EQ(type(car), BodyType::staticBody) << "not yet";
  until(t0 + c.fallsAt + 20);
  EXPECT_EQ(type(car), BodyType::dynamicBody);
  // Still ground that falls: never a sensor, hidden or renamed.
  EXPECT_FALSE(sensor(car));
  EXPECT_TRUE(car->visible());
  EXPECT_EQ(car->fields().str("myName"), "car" + std::to_string(c.car));
  EXPECT_EQ(car->fields().str("collType"), "solid");
  brush(car, 2);  // a later contact changes nothing
  EXPECT_EQ(type(car), BodyType::dynamicBody);
}

// Cars 1 and 2 wait 850 ms, while 3 and 17 go after 250. Car 5 is touched by the player's body in
// place of the foot sensor and has to stay where it is.
INSTANTIATE_TEST_SUITE_P(Delays, Spc4Platform,
                         ::testing::Values(PlatformCase{"car1", 1, 2, false, 850}, PlatformCase{"car2", 2, 2, false, 850},
                                           PlatformCase{"car3", 3, 2, false, 250}, PlatformCase{"car17", 17, 2, false, 250},
                                           PlatformCase{"car3_in_a_pause", 3, 2, true, 250},
                                           PlatformCase{"car5_by_the_body", 5, 1, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spc4Level, ThePlayerJumpsOffAPlatformAsItFalls) {
  play();
  auto car = sprite("CAR", 3);
  putPlayer(car->x(), car->y() - 60);
  const double fell = runUntil([&] { return type(car) == BodyType::dynamicBody; }, 2000);
  ASSERT_GE(fell, 0);
  const double top = car->y();
  // A dynamic body has not necessarily moved yet. Waiting until it is more than 5 lower makes sure
  // that the jump is taken from a platform in motion.
  ASSERT_GE(runUntil([&] { return car->y() > top + 5; }, 500), 0) << "it falls";
  EXPECT_GE(lv().crate.canJump, 1) << "still ground under the feet";
  // The result is dropped on purpose: the call takes away the plays recorded so far, so the count
  // after the tap is that of this jump alone.
  played("jump.wav");
  tap(at().jump);
  EXPECT_TRUE(st().charinjump);
  EXPECT_EQ(played("jump.wav", 4), 1);
  // Since y grows downwards, a negative speed means that the player is rising.
  EXPECT_LT(engine::physics::bodyOf(*player())->linearVelocity().y, 0);
}

// --- the vanishing bridge -----------------------------------------------------------------------

struct BridgeCase {
  const char* name;
  int contacts;  // 30 ms apart
  int element;
  bool paused;
};
void PrintTo(const BridgeCase& c, std::ostream* os) { *os << c.name; }

class Spc4Bridge : public Spc4Level, public ::testing::WithParamInterface<BridgeCase> {
 protected:
  void expectBridge(bool gone, const std::string& when) {
    for (std::size_t k = 1; k <= 3; ++k) {
      auto piece = sprite("RANDOM2T", k);
      EXPECT_EQ(sensor(piece), gone) << when << ": piece " << k;
      // Piece 2 is the exception: when the bridge is gone, pieces 1 and 3 have alpha 0, but the
      // middle one keeps alpha 1. It carries nothing all the same, as its body is a sensor like
      // the others.
      EXPECT_DOUBLE_EQ(piece->alpha(), gone && k != 2 ? 0 : 1) << when << ": piece " << k;
      EXPECT_TRUE(piece->visible()) << when << ": piece " << k;
    }
  }
};

// Either the foot sensor or the body may set the switch off, unlike the falling platforms, which
// need the foot.
TEST_P(Spc4Bridge, TheBridgeGoes100MsAfterTheFirstContactAndRepeatsChangeNothing) {
  const BridgeCase& c = GetParam();
  play();
  park();
  auto sw = sprite("TESTBG", 1);
  ASSERT_EQ(sw->fields().str("myName"), "testbg1");
  EXPECT_EQ(sprite("RANDOM2T", 1)->fields().str("myName"), "random2t");
  double t0 = eng.clock().nowMs();
  brush(sw, c.element);
  if (c.paused) t0 += pausedASecond([&] { return sensor(sprite("RANDOM2T", 1)); });
  until(t0 + 80);
  expectBridge(false, "at 80 ms");
  // The first contact was made above, so the loop starts at 1. With four contacts the repeats come
  // at 130, 160 and 190 ms, after the bridge has gone, and the last check is at 240 ms; a switch
  // that toggled would bring the bridge back.
  for (int i = 1; i < c.contacts; ++i) {
    until(t0 + 100 + 30 * i);
    brush(sw, c.element);
  }
  until(t0 + 120 + 30 * c.contacts);
  expectBridge(true, "after");
  EXPECT_TRUE(sw->visible()) << "the switch stays";
  EXPECT_EQ(played("switch.wav") + played("key.wav"), 0) << "silent";
}

INSTANTIATE_TEST_SUITE_P(Contacts, Spc4Bridge,
                         ::testing::Values(BridgeCase{"first", 1, 2, false}, BridgeCase{"by_the_body", 1, 1, false},
                                           BridgeCase{"repeated", 4, 2, false}, BridgeCase{"in_a_pause", 1, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spc4Level, TheSunkBridgeCarriesNothing) {
  play();
  brush(sprite("TESTBG", 1), 2);
  // This is past the 100 ms delay, so the pieces are already sensors when the player is dropped
  // over the middle one.
  eng.advanceMs(200);
  auto middle = sprite("RANDOM2T", 2);
  putPlayer(middle->x(), middle->y() - 60);
  eng.advanceMs(1200);
  EXPECT_GT(player()->y(), middle->y() + 100) << "through the middle piece, still in sight";
}

// --- the enemies and their balls ----------------------------------------------------------------

struct BallCase {
  int k;
  double park, show;
};
void PrintTo(const BallCase& c, std::ostream* os) { *os << "ball " << c.k; }

class Spc4Ball : public Spc4Level, public ::testing::WithParamInterface<BallCase> {};

// The stomp is the player's foot sensor meeting the enemy's element 2. Each step of the attack is
// checked about 20 ms to either side of its time or just after it, all counted from that one
// contact.
TEST_P(Spc4Ball, AFirstStompShowsTheBallAt1550MsAtItsHeightEndsItAt4500AndWalksAt5100) {
  const BallCase& c = GetParam();
  play();
  park();
  auto ball = lv().ball(c.k).lock();
  auto e = lv().enemy(c.k).lock();
  ASSERT_TRUE(ball && e);
  EXPECT_DOUBLE_EQ(ball->y(), c.park);
  EXPECT_FALSE(ball->visible());
  const double t0 = eng.clock().nowMs();
  contact(e, 2, 2);
  // Takes away earlier plays of this sound, so that the zero at 1530 ms and the single play at
  // 1570 ms both belong to this attack.
  played("field.wav");
  until(t0 + 1530);
  EXPECT_FALSE(ball->visible());
  EXPECT_EQ(played("field.wav"), 0);
  until(t0 + 1570);
  EXPECT_TRUE(ball->visible());
  EXPECT_DOUBLE_EQ(ball->y(), c.show);
  EXPECT_TRUE(st().isActive);
  EXPECT_EQ(played("field.wav", 8), 1);
  until(t0 + 4520);
  // The local `ball` still holds the sprite, so an empty result here means that the level itself
  // has let go of it, not merely that the last owner went away.
  EXPECT_FALSE(lv().ball(c.k).lock()) << "removed";
  EXPECT_FALSE(st().isActive);
  EXPECT_FALSE(e->fields().flag("active"));
  until(t0 + 5120);
  EXPECT_TRUE(e->fields().flag("active"));
  EXPECT_TRUE(e->pathRunning());
  EXPECT_EQ(e->animationName(), "eaorun");
  EXPECT_EQ(e->fields().num("lives"), 0);
}

// Being further down means a larger y. Five of the balls wait below the height at which they
// appear, but ball 5 waits above it, at -1700, and comes down to -1205, so the move cannot be
// assumed to go upwards.
INSTANTIATE_TEST_SUITE_P(Heights, Spc4Ball,
                         ::testing::Values(BallCase{1, 520, 178}, BallCase{2, 1020, -349}, BallCase{3, 280, -52},
                                           BallCase{4, 1500, -1173}, BallCase{5, -1700, -1205}, BallCase{6, 1445, 910}));

// The pause holds every step of an attack: enemy 1's ball step is in a handle the pause
// reaches, enemy 3's shares its handle with the ball's end, and the 50 ms step has none.
struct PausedAttackCase {
  int k;
  double pauseAt;  // ms after the stomp
};
void PrintTo(const PausedAttackCase& c, std::ostream* os) { *os << "enemy " << c.k << " paused at " << c.pauseAt; }

class Spc4PausedAttack : public Spc4Level, public ::testing::WithParamInterface<PausedAttackCase> {};

// The 2500 ms under the pause are longer than what is left of the attack in each case, so a step
// that kept running would show the ball or play its sound before the resume.
TEST_P(Spc4PausedAttack, APauseWithin1550MsOfTheStompHoldsTheAttackUntilResume) {
  const PausedAttackCase& c = GetParam();
  play();
  park();
  auto ball = lv().ball(c.k).lock();
  auto e = lv().enemy(c.k).lock();
  contact(e, 2, 2);
  eng.advanceMs(c.pauseAt);
  lv().pauseTreatment(game::PauseKind::menu);
  played("field.wav");
  eng.advanceMs(2500);
  // The enemy turns into a sensor 50 ms after the stomp. Paused at 20 ms it must still be solid,
  // while at 500 or 1200 ms it already is a sensor.
  EXPECT_EQ(sensor(e), c.pauseAt >= 50);
  EXPECT_FALSE(ball->visible());
  EXPECT_FALSE(st().isActive);
  EXPECT_EQ(played("field.wav"), 0);
  lv().resumeLevel();
  const double resumed = eng.clock().nowMs();
  const double shown = runUntil([&] { return ball->visible(); }, 2000);
  ASSERT_GE(shown, 0);
  // The remaining time is what must pass after the resume: 1050 ms for a pause at 500, 1530 for
  // one at 20 and 350 for one at 1200. A timer started afresh would take the full 1550.
  EXPECT_NEAR(shown - resumed, 1550 - c.pauseAt, 40) << "the rest of its time";
  EXPECT_TRUE(sensor(e));
}

INSTANTIATE_TEST_SUITE_P(Enemies, Spc4PausedAttack,
                         ::testing::Values(PausedAttackCase{1, 500}, PausedAttackCase{3, 500}, PausedAttackCase{3, 20},
                                           PausedAttackCase{6, 1200}));

// Two causes make enemy 1 a sensor at once: its own attack and the player's hurt window. When the
// window ends, its restore has to pass over an enemy still attacking, or enemy 1 would become
// solid in the middle of its attack.
TEST_F(Spc4Level, TheHurtWindowsRestoreLeavesAnAttackingEnemyASensor) {
  play();
  park();
  contact(lv().enemy(1).lock(), 2, 2);  // enemy 1 attacks until 5100 ms
  eng.advanceMs(100);
  contact(lv().enemy(7).lock(), 1, 1);
  ASSERT_EQ(st().clife, 1);
  EXPECT_TRUE(sensor(lv().enemy(9).lock())) << "the window makes every enemy a sensor";
  // This is 2500 ms after the stomp: the hurt window is over, as enemy 9 shows, but the attack
  // runs until 5100.
  eng.advanceMs(2400);
  EXPECT_TRUE(sensor(lv().enemy(1).lock())) << "still attacking";
  EXPECT_FALSE(sensor(lv().enemy(9).lock()));
}

struct IdleCase {
  const char* name;
  int enemy;
  bool byBall;
  const char* pose;  // of the enemy that struck
};
void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class Spc4Idle : public Spc4Level, public ::testing::WithParamInterface<IdleCase> {};

// With one life left, a single contact with the enemy or its ball is a defeat. A ball's hit must
// be credited to the enemy of the same number, since it is that enemy's pose which is checked.
TEST_P(Spc4Idle, OnlyEnemy5IdlesAfterItsDefeatOfThePlayerTheOthersFreeze) {
  const IdleCase& c = GetParam();
  play();
  park();
  st().clife = 1;
  if (c.byBall) st().isActive = true;  // as while any ball is shown
  contact(c.byBall ? lv().ball(c.enemy).lock() : lv().enemy(c.enemy).lock(), 1, 1);
  EXPECT_FALSE(st().alive);
  auto striker = lv().enemy(c.enemy).lock();
  EXPECT_EQ(striker->animationName(), c.pose);
  EXPECT_FALSE(striker->pathRunning());
  // Enemy 5 is not in this sample, and the striker is skipped because its pose was checked above.
  // The others keep the name of the running animation but stand still in it.
  for (int k : {1, 4, 6, 9}) {
    if (k == c.enemy) continue;
    auto e = lv().enemy(k).lock();
    EXPECT_EQ(e->animationName(), "eaorun") << "enemy " << k;
    EXPECT_FALSE(e->animationPlaying()) << "enemy " << k;
    EXPECT_FALSE(e->pathRunning()) << "enemy " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Strikers, Spc4Idle,
                         ::testing::Values(IdleCase{"enemy5", 5, false, "eidle"}, IdleCase{"ball5", 5, true, "eidle"},
                                           IdleCase{"enemy4", 4, false, "eaorun"}, IdleCase{"ball4", 4, true, "eaorun"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the roller ---------------------------------------------------------------------------------

struct RollerCase {
  int lives;
  int clifeAfter;
  bool alive;
  const char* sound;
  int channel;
};
void PrintTo(const RollerCase& c, std::ostream* os) { *os << c.lives << " lives"; }

class Spc4Roller : public Spc4Level, public ::testing::WithParamInterface<RollerCase> {};

// The roller takes a life without setting "enemycoll", so the sensor window that follows an
// enemy's hit must not open, either at once or on a later event.
TEST_P(Spc4Roller, TheRollerHurtsWithItsOwnSoundAndNoSensorWindowOrDefeats) {
  const RollerCase& c = GetParam();
  play();
  park();
  st().clife = c.lives;
  auto roller = sprite("DEFAULTOVER", 1);
  ASSERT_EQ(roller->fields().str("myName"), "roller");
  contact(roller, 1, 1);
  EXPECT_EQ(played(c.sound, c.channel), 1);
  EXPECT_EQ(st().alive, c.alive);
  EXPECT_FALSE(st().enemycoll);
  // The sound and the loss of `alive` are checked straight after the contact, but the life count
  // is read only after this short wait.
  eng.advanceMs(100);
  EXPECT_EQ(st().clife, c.clifeAfter);
  contact(sprite("SOLID", 1), 2, 1);  // a later event: no hurt window sounds
  // In the two-life case the one expected play was already taken by the count above, so a zero
  // here means that no second one followed.
  EXPECT_EQ(played("charcollision.wav"), 0);
  EXPECT_FALSE(sensor(roller));
  for (int k = 1; k <= 15; ++k) EXPECT_FALSE(sensor(lv().enemy(k).lock())) << "enemy " << k;
}

INSTANTIATE_TEST_SUITE_P(Lives, Spc4Roller,
                         ::testing::Values(RollerCase{2, 1, true, "charcollision.wav", 15},
                                           RollerCase{1, 0, false, "defeat1.wav", 14}));

// --- the wind -----------------------------------------------------------------------------------

struct WindCase {
  std::vector<std::size_t> markers;  // NORMAL positions touched in turn
  bool winds;
  engine::ChannelStatus channel3;
  double overlay;
};
void PrintTo(const WindCase& c, std::ostream* os) {
  for (std::size_t m : c.markers) *os << m << " ";
}

class Spc4Wind : public Spc4Level, public ::testing::WithParamInterface<WindCase> {};

// Unlike a real touch, the injected contacts leave the player parked, so just the listed markers
// are met, in that order.
TEST_P(Spc4Wind, OnBeforeOffSetsTheFlagTheLoopAndTheOverlayAndResumeRestartsTheLoopOnlyInside) {
  const WindCase& c = GetParam();
  play();
  park();
  for (std::size_t m : c.markers) {
    contact(sprite("NORMAL", m), 1, 1);
    eng.advanceMs(100);
  }
  eng.advanceMs(500);
  EXPECT_EQ(st().flag("winds"), c.winds);
  EXPECT_EQ(eng.audio().state(3).status, c.channel3);
  EXPECT_DOUBLE_EQ(sprite("EFFECT", 1)->alpha(), c.overlay);
  if (c.winds) {
    EXPECT_EQ(eng.audio().state(3).loops, engine::Loops::endless());
  }
  lv().pauseTreatment(game::PauseKind::menu);
  EXPECT_NE(eng.audio().state(3).status, engine::ChannelStatus::playing);
  lv().resumeLevel();
  // Pausing stops the loop in each case, so the resume has to consult the zone's flag. Resuming
  // without it would start the wind after marker 2 had ended it.
  EXPECT_EQ(eng.audio().state(3).status, c.channel3) << "resumed only inside the zone";
}

using CS = engine::ChannelStatus;
// Marker 1 switches the wind on and 2 switches it off. The off marker alone leaves the channel
// idle and not paused, because no loop was ever started; a repeated on marker changes nothing.
INSTANTIATE_TEST_SUITE_P(Sequences, Spc4Wind,
                         ::testing::Values(WindCase{{1}, true, CS::playing, 0.5}, WindCase{{1, 1}, true, CS::playing, 0.5},
                                           WindCase{{1, 2}, false, CS::paused, 0},
                                           WindCase{{2}, false, CS::idle, 0}));

// --- the clear ----------------------------------------------------------------------------------

class Spc4Clear : public Spc4Level, public ::testing::WithParamInterface<std::vector<int>> {};

// The cases run from no coin to all three, so a coin's mark and key must follow that very coin and
// not the number taken.
TEST_P(Spc4Clear, TheFirstClearRevealsLocation21ClosesTheGuardAt221MsAndMarksTheCoinsTaken) {
  const auto& coins = GetParam();
  play();
  park();
  // Coin k sits at index 3 + k of the list, so coins 1 to 3 are entries 4 to 6.
  for (int k : coins) brush(lv().collectList.at(static_cast<std::size_t>(3 + k)), 1);
  const double cleared = clear();
  ASSERT_GE(cleared, 0);
  EXPECT_TRUE(stored(game::revealKey(21))) << "the key the map reads";
  EXPECT_FALSE(written("owm21animMall"));
  // The two checks stand at 215 and 235 ms after the clear, on either side of the 221 ms at which
  // the guard is due.
  until(cleared + 215);
  EXPECT_FALSE(written("owm21animMall")) << "not before 221 ms";
  until(cleared + 235);
  EXPECT_TRUE(written("owm21animMall"));
  // The guard is saved with a value other than true, so a test for true would wrongly take it as
  // missing.
  EXPECT_FALSE(stored("owm21animMall"));
  for (int k = 1; k <= 3; ++k) {
    const bool taken = std::find(coins.begin(), coins.end(), k) != coins.end();
    EXPECT_EQ(sheet(20 + static_cast<std::size_t>(k))->visible(), taken) << "coin mark " << k;
    EXPECT_EQ(stored("lv20s" + std::to_string(k)), taken) << "coin " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Coins, Spc4Clear,
                         ::testing::Values(std::vector<int>{}, std::vector<int>{2}, std::vector<int>{1, 3},
                                           std::vector<int>{1, 2, 3}));

TEST_F(Spc4Level, ALaterClearWritesNoMapKey) {
  // Puts the guard in the state a first clear leaves behind: present, with the value false. Its
  // presence alone must keep this clear from writing the reveal key.
  eng.store().openSaveBox("owm21animMall").commitValue("owm21animMall", false);
  eng.advanceMs(100);
  play();
  ASSERT_GE(clear(), 0);
  eng.advanceMs(500);
  EXPECT_FALSE(written("owm21anim"));
}

// --- the twin -------------------------------------------------------------------------------------

TEST_F(Spc4Twin, TheFirstHitDefeatsAHeartDoesNothingAndTheClearWritesOnlyGoldKeys) {
  play();
  park();
  EXPECT_EQ(st().clife, 1);
  EXPECT_FALSE(sheet(at().heart2)->visible());
  // Entry 1 is the heart. On this twin it adds no life, shows no second heart and makes no sound,
  // so the next hit is still a defeat.
  brush(lv().collectList.at(1), 1);
  EXPECT_EQ(st().clife, 1);
  EXPECT_FALSE(sheet(at().heart2)->visible());
  EXPECT_EQ(played("heart.wav"), 0);
  for (std::size_t k = 1; k <= 3; ++k) brush(lv().collectList.at(3 + k), 1);
  EXPECT_EQ(played("coins2.wav", 6), 3);
  for (const char* k : {"lv20g1", "lv20g2", "lv20g3"}) EXPECT_TRUE(stored(k)) << k;
  for (const char* k : {"lv20s1", "lv20s2", "lv20s3"}) EXPECT_FALSE(written(k)) << k;
  ASSERT_GE(clear(), 0);
  eng.advanceMs(500);
  EXPECT_FALSE(written("owm21anim"));
  EXPECT_FALSE(written("owm21animMall"));
}

TEST_F(Spc4Twin, ThePauseHidesThePressedImages) {
  play();
  for (std::size_t b : {at().left, at().jump}) {
    auto s = sheet(b);
    // The button's index doubles as the touch id, which keeps the two presses apart so that both
    // are held at the same time.
    eng.input().touch(static_cast<int>(b), engine::TouchPhase::began, s->x(), s->y());
  }
  eng.runFrame();
  // Without this the final check could pass simply because no pressed image had ever been shown.
  ASSERT_TRUE(sheet(at().leftPressed)->visible());
  tap(at().pause);
  eng.runFrame();
  for (std::size_t b : {at().jumpPressed, at().leftPressed, at().rightPressed}) EXPECT_FALSE(sheet(b)->visible()) << "BUTTON " << b;
}

TEST_F(Spc4Twin, TheFirstEnemyHitDefeats) {
  play();
  park();
  contact(lv().enemy(7).lock(), 1, 1);
  // `alive` falls within the contact itself, the life count is read 100 ms later, and the failed
  // phase follows after a further delay.
  EXPECT_FALSE(st().alive);
  eng.advanceMs(100);
  EXPECT_EQ(st().clife, 0);
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseFailed; }, 2500), 0);
}

}  // namespace
