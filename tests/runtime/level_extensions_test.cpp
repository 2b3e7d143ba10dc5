/*
 * Checks the level options one by one, reading physics bodies, sprites, sounds and saved keys
 * after real touches and contacts. The fixtures put their option into levelConfig in the
 * constructor, because LevelTest::SetUp registers the scene with whatever levelConfig holds by
 * then; ResumeWalk and SoundAndRestart also change files on disk after SetUp has written them and
 * before enter() builds the level. Parameterised cases carry the option together with the expected
 * result. Times are counted from the moment runUntil returns, so the readings do not depend on how
 * long the contact took to arrive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "runtime/contact_rules.h"
#include "tests/runtime/level_fixture.h"

// dt2 on the fixture with the per-level extensions of the runtime that level 3's second part
// brought: enemy bodies that differ from level 7's, a path that resume runs only under a
// gate, a clear-panel mark read from a key, a sound of several channels and the restart hook.

namespace {

using namespace level_testing;
using engine::physics::BodyType;
using game::LevelPhase;

// --- enemy bodies -------------------------------------------------------------------------------

struct BodyCase {
  const char* name;
  bool dynamicBody, sensorAtHit, kinematicAtHit;
  // built is read right after the entry, after450 at 500 ms past the hit.
  BodyType built, after450;
  // Read one frame after the hit; by 2300 ms the switch is off again in all cases.
  bool sensorAtHitTime;
};

// gtest finds this by argument lookup, so it has to stay in the namespace of BodyCase; failures
// then print the name instead of raw bytes.
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class EnemyBodies : public LevelTest, public ::testing::WithParamInterface<BodyCase> {
 protected:
  // GetParam() already works in a constructor. enemies[6] counts from zero and enemy(7) from one,
  // so both mean the same enemy.
  EnemyBodies() {
    levelConfig = dt2With([](game::LevelConfig& c) {
      c.enemycollMakesAllSensors = false;  // only the hit enemy's own options act
      auto& e = c.enemies[6];
      e.dynamicBody = GetParam().dynamicBody;
      e.sensorAtHit = GetParam().sensorAtHit;
      e.kinematicAtHit = GetParam().kinematicAtHit;
    });
  }
  // Looks the body up anew on each call and needs enemy 7 to be alive, since neither pointer is
  // checked.
  engine::physics::Body& body() { return *engine::physics::bodyOf(*enemy(7)); }
};

TEST_P(EnemyBodies, TheHitChangesTheEnemyOnlyAsItsOptionsSay) {
  const auto& c = GetParam();
  enter();
  EXPECT_EQ(body().type(), c.built);
  EXPECT_TRUE(body().bullet());
  EXPECT_TRUE(body().fixedRotation());
  standOnGround(0);
  // Both sprites are 31 wide, so centres 25 apart overlap by 6 units: 7075 against the enemy's
  // 7100. At 45 above the ground the 90 high player stands on it, which makes this a touch from
  // the side and not a stomp.
  putPlayer(enemy(7)->x() - 25, kGroundTop - 45);
  const double t = runUntil([&] { return st().cvisible; }, 500);
  ASSERT_GE(t, 0);
  eng.runFrame();
  EXPECT_EQ(body().sensorSwitch(), c.sensorAtHitTime);
  // Far from the enemy again, so that the readings at 500 and 2300 ms belong to this one hit.
  putPlayer(0, kGroundTop - 45);
  runUntil([&] { return now() >= t + 500; });
  EXPECT_EQ(body().type(), c.after450);
  runUntil([&] { return now() >= t + 2300; });
  EXPECT_FALSE(body().sensorSwitch());
}

// The name given here ends the test's name, which LevelTest::SetUp uses for its folder, so the
// cases write to separate folders. gtest wants such names unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Options, EnemyBodies,
    ::testing::Values(BodyCase{"levelSeven", false, true, true, BodyType::staticBody, BodyType::kinematicBody, true},
                      BodyCase{"dynamicUntouched", true, false, false, BodyType::dynamicBody, BodyType::dynamicBody, false},
                      BodyCase{"sensorButNotKinematic", false, true, false, BodyType::staticBody, BodyType::staticBody, true}),
    [](const auto& info) { return std::string(info.param.name); });

class EnemyDefeatsPlayer : public LevelTest, public ::testing::WithParamInterface<bool> {
 protected:
  EnemyDefeatsPlayer() {
    levelConfig = dt2With([](game::LevelConfig& c) {
      // With a single life the first touch is already the defeat.
      c.lives = 1;
      c.enemies[6].sensorAtDefeat = GetParam();
    });
  }
};

TEST_P(EnemyDefeatsPlayer, TheEnemyTurnsInactiveAndASensorOnlyWhereItsOptionSays) {
  enter();
  standOnGround(0);
  putPlayer(enemy(7)->x() - 25, kGroundTop - 45);
  ASSERT_GE(runUntil([&] { return !st().alive; }, 500), 0);
  eng.runFrame();
  EXPECT_FALSE(enemy(7)->fields().flag("active"));
  EXPECT_EQ(engine::physics::bodyOf(*enemy(7))->sensorSwitch(), GetParam());
}

// Without a name function gtest numbers the cases: 0 is false, 1 is true.
INSTANTIATE_TEST_SUITE_P(SensorAtDefeat, EnemyDefeatsPlayer, ::testing::Bool());

// --- the resume gives an enemy's walk back as the pause found it ---------------------------------

// Enemy 12 stands on a path that nothing has started; a case may start it before the pause.
class ResumeWalk : public LevelTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The document's own enemies end at 11, so the one added in SetUp becomes enemy 12. The count
  // must be set here, before SetUp passes it to writeFixture.
  ResumeWalk() { enemies = 11; }
  void SetUp() override {
    LevelTest::SetUp();
    editDocument(root, [](json& objects, DocumentWriter& w) {
      // The gid is 1 + 7 = 8, the first tile after the seven player animations, "enemy1run". The
      // final false leaves the path unstarted at load.
      objects.push_back(onPath(w, "ENEMY", 1 + static_cast<int>(kPlayerAnimations.size()), -2000, -2000, "walk", false));
      objects.push_back(straightPath(w, "walk", -2000, -2000, 1000));
    });
  }
};

// The pause leaves the path still in both cases, so only the state after the resume tells them
// apart.
TEST_P(ResumeWalk, ResumeRunsAnEnemysPathOnlyWhereThePauseHeldItRunning) {
  const bool walking = GetParam();
  enter();
  ASSERT_TRUE(enemy(12));
  ASSERT_TRUE(enemy(12)->hasPath());
  if (walking) enemy(12)->runPath();
  tap(st().pause2sBtn.lock());
  EXPECT_FALSE(enemy(12)->pathRunning());
  tap(st().resumeBtn.lock());
  EXPECT_EQ(enemy(12)->pathRunning(), walking);
}

INSTANTIATE_TEST_SUITE_P(Walks, ResumeWalk, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "walking" : "standing"; });

// --- a mark read from a key at build ---------------------------------------------------------------

struct MarkCase {
  const char* name;
  bool keyAtBuild;
  bool keyDuringPlay;
  // Whether the first coin's mark is visible on the clear panel.
  bool shown;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

// The first coin of the panel was taken in another part of the level: mark 1 from "lv3s1".
class MarkFromKey : public LevelTest, public ::testing::WithParamInterface<MarkCase> {
 protected:
  MarkFromKey() {
    levelConfig = dt2With([](game::LevelConfig& c) {
      // Index 0 is the heart, so index 1 is the first coin. standardRules reads the collect list
      // and therefore runs after the entry is replaced.
      c.collect[1] = {0, game::CollectSpec::Kind::markFromKey, "mallp2silver1", "lv3s1"};
      c.rules = game::standardRules(c.collect);
    });
  }
  void commit(bool v) { eng.store().openSaveBox("lv3s1").commitValue("lv3s1", v); }
};

TEST_P(MarkFromKey, TheMarkShowsTheKeyAsTheBuildReadIt) {
  const auto& c = GetParam();
  commit(c.keyAtBuild);
  enter();
  EXPECT_EQ(st().flag("mallp2silver1"), c.keyAtBuild);
  // Committed after the build has read the key. In takenAfterTheBuild the key is false at entry
  // and true here, and the mark still stays hidden.
  if (c.keyDuringPlay) commit(true);
  standOnGround(0);
  putPlayer(kGoalX, kGroundTop - 45);
  ASSERT_GE(runUntil([&] { return level().phase() == LevelPhase::phaseCleared; }, 500), 0);
  const auto& at = level().buttonList.at;
  EXPECT_TRUE(visible(level().buttonList[at.coinSlots[0]]));
  EXPECT_EQ(visible(level().buttonList[at.coinMarks[0]]), c.shown);
  EXPECT_FALSE(visible(level().buttonList[at.coinMarks[1]]));  // the coins after it keep their slots
  EXPECT_TRUE(visible(level().buttonList[at.coinSlots[2]]));
}

INSTANTIATE_TEST_SUITE_P(Keys, MarkFromKey,
                         ::testing::Values(MarkCase{"notTaken", false, false, false}, MarkCase{"taken", true, false, true},
                                           MarkCase{"takenAfterTheBuild", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a sound of several channels and the restart hook --------------------------------------------------

class SoundAndRestart : public LevelTest {
 protected:
  SoundAndRestart() {
    levelConfig = dt2With([this](game::LevelConfig& c) {
      c.sounds.push_back(game::soundOnChannels("expls.wav", 16, 24, 0.18));
      // The hook reports through the fixture's members: how often it ran and whether the player
      // still existed at that moment.
      c.hooks.beforeRestart = [this](game::LevelScene& level) {
        ++restarts;
        playerThere = static_cast<bool>(level.player().lock());
        level.engine().audio().setVolume(1, 1);
      };
    });
  }
  void SetUp() override {
    LevelTest::SetUp();
    // writeFixture makes no expls.wav, so an existing sound is copied under that name once the
    // folder is there.
    std::filesystem::copy_file(root / "sounds" / "jump.wav", root / "sounds" / "expls.wav");
  }
  int restarts = 0;
  bool playerThere = false;
};

TEST_F(SoundAndRestart, EveryChannelOfTheSoundGetsItsVolumeAndPlaysIt) {
  enter();
  for (int ch = 16; ch <= 24; ++ch) EXPECT_DOUBLE_EQ(eng.audio().volume(ch), 0.18) << ch;
  // Channel 25 keeps full volume: the range 16 to 24 includes both ends and stops there.
  EXPECT_DOUBLE_EQ(eng.audio().volume(25), 1);
  // Drops what the entry has played, so the next call returns just the sound under test.
  plays();
  level().playSoundOn("expls.wav", 20);
  const auto p = plays();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].channel, 20);
  EXPECT_EQ(p[0].file, "expls.wav");
}

TEST_F(SoundAndRestart, TheRestartHookRunsOnceBeforeTheTeardown) {
  enter();
  // Any value but 1 will do: reading 1 afterwards shows that the hook set it.
  eng.audio().setVolume(1, 0.5);
  tap(st().pause2sBtn.lock());
  tap(st().restartBtn.lock());
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(playerThere);
  EXPECT_FALSE(player());
  EXPECT_DOUBLE_EQ(eng.audio().volume(1), 1);
  // A second request while the first restart is under way must not run the hook again.
  level().restartLevel();
  EXPECT_EQ(restarts, 1);
}

}  // namespace

// --- the plain slide's facing and an enemy solid while it dies ---------------------------------------

struct SlideCase {
  const char* name;
  double vx;
  std::optional<double> xScale;
  // The sign comes from vx and the size from xScale, or 0.85 without one: -300 with no scale gives
  // -0.85, 300 with 1.0 gives 1.
  double facing;  // the player's x scale on the slide
};
void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

// Outside the unnamed namespace, yet LevelTest is still found, because the using directive inside
// it reaches the enclosing scope.
class SlideFacing : public LevelTest, public ::testing::WithParamInterface<SlideCase> {
 protected:
  SlideFacing() {
    levelConfig = dt2With([](game::LevelConfig& c) {
      c.slideVx = GetParam().vx;
      c.slideXScale = GetParam().xScale;
    });
  }
};

TEST_P(SlideFacing, TheSlideFacesTheWayItPushesAtItsScale) {
  const SlideCase& c = GetParam();
  enter();
  // The player spans y 155 to 245 and the trigger 220 to 300, so they overlap at once.
  putPlayer(kSlideX, kGroundTop - 100);
  ASSERT_GE(runUntil([&] { return st().crateslide; }, 300), 0);
  EXPECT_DOUBLE_EQ(player()->xScale(), c.facing);
  // The height stays at 0.85 in all cases; slideXScale changes the width alone.
  EXPECT_DOUBLE_EQ(player()->yScale(), 0.85);
}

INSTANTIATE_TEST_SUITE_P(Options, SlideFacing,
                         ::testing::Values(SlideCase{"levelSevenLeft", -300, std::nullopt, -0.85},
                                           SlideCase{"right", 300, std::nullopt, 0.85},
                                           SlideCase{"rightFullWidth", 300, 1.0, 1}, SlideCase{"leftFullWidth", -300, 1.0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

class DyingEnemy : public LevelTest, public ::testing::WithParamInterface<bool> {
 protected:
  DyingEnemy() {
    levelConfig = dt2With([](game::LevelConfig& c) { c.enemies[6].solidWhileDying = GetParam(); });
  }
};

TEST_P(DyingEnemy, TheDefeatsFirstStepMakesItASensorUnlessItStaysSolid) {
  enter();
  standOnGround(0);
  const double t = stompAndStepAside(7);
  runUntil([&] { return now() >= t + 100; });
  // Shows that the defeat has begun, so a body that is still solid is not just a reading taken too
  // early.
  EXPECT_EQ(enemy(7)->animationName(), "enemy1defeat");
  EXPECT_EQ(engine::physics::bodyOf(*enemy(7))->sensorSwitch(), !GetParam());
}

INSTANTIATE_TEST_SUITE_P(SolidWhileDying, DyingEnemy, ::testing::Bool());
