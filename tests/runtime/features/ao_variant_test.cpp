// The two animation and timing sets side by side: the runtime's own on level 7, the ao set on
// level 19, each on its committed document. Every place that runs a player or enemy
// animation, the attack ball's window, the player's grip, the backdrop and the camera's
// lower bound read the set the level chose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "runtime/features/ao_variant.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using engine::TouchPhase;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// One 60 Hz frame, about 16.67 ms. The ball test uses it as the margin on either side of a
// switching time.
constexpr double kFrame = 1000.0 / 60;

// What a test expects of one set: the scene to run and its neighbours, the animation names, and
// the values that differ between the sets.
struct Profile {
  const char* scene;
  std::vector<std::string> around;
  const char* idle;
  const char* run;
  const char* fall;
  const char* hurt;
  const char* defeat;
  const char* attack;
  const char* enemyRun;
  const char* enemyDefeat;
  // Milliseconds counted from the stomp, not from the start of the attack animation. The window is
  // 2950 ms long in both sets: 1250 to 4200 and 1550 to 4500.
  double ballShown, ballEnded;
  double friction;
  bool backdrop;
  bool followsAt3200;
};
// GoogleTest finds this by argument-dependent lookup and prints the scene name for a parameter
// instead of its raw bytes.
void PrintTo(const Profile& p, std::ostream* os) { *os << p.scene; }

// Values are matched to the fields by position. Eight neighbouring fields are plain strings, so
// two swapped names would still compile and only show as a failed expectation.
const Profile kRuntime{"dt2",          {"dt2load", "dt2reload", "dt2return"},
                       "hahmoidle",    "hrun",
                       "hfall",        "hcoll",
                       "hdefeat",      "enemy1attack1",
                       "enemy1run",    "enemy1defeat",
                       1250,           4200,
                       0.2,            true,
                       true};
const Profile kAo{"levelJump4spc3ao1",
                  {"spc3load", "spc3reload", "levelJump4spc3ao1Return"},
                  "hahmoaoidle",
                  "hahmoaorun",
                  "hahmoaofall",
                  "hahmoaocoll",
                  "hahmoaodefeat",
                  "eaoattack",
                  "eaorun",
                  "eaodefeat",
                  1550,
                  4500,
                  1,
                  false,
                  false};

class AoVariant : public LevelOnItsDocument, public ::testing::WithParamInterface<Profile> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already be
  // used here.
  AoVariant() : LevelOnItsDocument(GetParam().scene, GetParam().around) {}

  std::string playerPose() { return player()->animationName(); }
  // The result of lock() is used unchecked: enemy k must still exist when this is called.
  std::string enemyPose(int k) { return lv().enemy(k).lock()->animationName(); }
  // Sends a single phase, so a test can look at the player while the button is held. Both phases
  // use touch id 3, which makes the ended call release the same touch.
  void press(std::size_t button, TouchPhase phase) {
    auto s = sheet(button);
    eng.input().touch(3, phase, s->x(), s->y());
  }
};

TEST_P(AoVariant, TheBuildStartsThePlayerFallingWithItsGripAndBackdrop) {
  const Profile& p = GetParam();
  // Goes to the scene directly instead of through play(), after which the player has already
  // landed and shows the idle animation.
  eng.scenes().gotoScene(p.scene, engine::Effect::fade, 1000);
  eng.endOfEvent();
  // The scene is looked up first, so the level is not asked for its document before the scene
  // exists.
  ASSERT_GE(runUntil([&] { return eng.scenes().find(p.scene) && lv().document() && !lv().building(); }, 2000), 0);
  EXPECT_EQ(playerPose(), p.fall);
  EXPECT_NEAR(engine::physics::bodyOf(*player())->elementFriction(1), p.friction, 1e-6);
  EXPECT_EQ(static_cast<bool>(lv().backdrop.lock()), p.backdrop);
}

TEST_P(AoVariant, PressJumpWindowHurtAndDefeatRunTheSetsPlayerAnimations) {
  const Profile& p = GetParam();
  play();
  EXPECT_EQ(playerPose(), p.idle) << "landed at the start";
  press(at().right, TouchPhase::began);
  EXPECT_EQ(playerPose(), p.run) << "a press on ground";
  press(at().right, TouchPhase::ended);
  tap(at().jump);
  ASSERT_TRUE(st().charinjump);
  ASSERT_GE(runUntil([&] { return !st().charinjump; }, 1000), 0);
  EXPECT_EQ(playerPose(), p.fall) << "the end of the jump window";
  // The jump window ends before the landing; the contacts below wait until the player can jump
  // again.
  ASSERT_GE(runUntil([&] { return lv().crate.canJump == 1; }, 3000), 0);
  eng.advanceMs(300);

  contact(lv().enemy(7).lock(), 1, 1);
  EXPECT_EQ(st().clife, 1);
  EXPECT_EQ(playerPose(), p.hurt);
  eng.advanceMs(2500);
  // The first contact left clife at 1, so this second one is the defeat.
  contact(lv().enemy(7).lock(), 1, 1);
  EXPECT_FALSE(st().alive);
  eng.advanceMs(60);
  EXPECT_EQ(playerPose(), p.defeat);
}

TEST_P(AoVariant, TheAttackSequenceRunsTheSetsEnemyAnimationsAndBallWindow) {
  const Profile& p = GetParam();
  play();
  const double stomped = stomp(1);
  ASSERT_GE(stomped, 0);
  putPlayer(lv().enemy(7).lock()->x() - 300, lv().enemy(7).lock()->y() - 10);  // out of the ball's way
  auto ball = lv().ball(1).lock();
  ASSERT_TRUE(ball);
  // advanceMs takes a duration, so each step subtracts the current time from a target counted from
  // the stomp. Overshoot in one step therefore doesn't add up in the next.
  eng.advanceMs(stomped + 60 - eng.clock().nowMs());
  EXPECT_EQ(enemyPose(1), p.attack);
  // For the runtime's set this stops at about 1233 ms, and the two frames below lead to about 1267
  // ms, on either side of 1250.
  eng.advanceMs(stomped + p.ballShown - kFrame - eng.clock().nowMs());
  EXPECT_FALSE(st().isActive) << "not before " << p.ballShown << " ms";
  eng.advanceMs(2 * kFrame);
  EXPECT_TRUE(st().isActive);
  EXPECT_TRUE(ball->visible());
  eng.advanceMs(stomped + p.ballEnded - kFrame - eng.clock().nowMs());
  EXPECT_TRUE(st().isActive) << "still shown just before " << p.ballEnded << " ms";
  eng.advanceMs(2 * kFrame);
  EXPECT_FALSE(st().isActive);
  // The local pointer still holds the ball, so an empty result means that the level no longer
  // hands it out.
  EXPECT_FALSE(lv().ball(1).lock()) << "removed for good";
  // The return to walking comes at 5100 ms in both sets, so it is no Profile field.
  eng.advanceMs(stomped + 5100 + kFrame - eng.clock().nowMs());
  EXPECT_EQ(enemyPose(1), p.enemyRun) << "walks again";
}

TEST_P(AoVariant, AOneStompEnemyRunsTheSetsDefeat) {
  play();
  ASSERT_GE(stomp(7), 0);
  eng.advanceMs(60);
  EXPECT_EQ(enemyPose(7), GetParam().enemyDefeat);
}

TEST_P(AoVariant, TheCameraLetsGoAtTheSetsLowerBound) {
  const Profile& p = GetParam();
  play();
  auto* view = lv().sceneView();
  const double y = view->y();
  // Below the ao set's bound of 3000, so there the view must stay where it was.
  putPlayer(player()->x(), 3200);
  eng.runFrame();
  EXPECT_EQ(view->y() != y, p.followsAt3200);
}

// The scene name becomes the test's suffix, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sets, AoVariant, ::testing::Values(kRuntime, kAo),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(UseAoVariant, LeavesEverythingElseOfTheLevelAlone) {
  game::LevelConfig c;
  // These three get recognisable values first, so that an overwrite by useAoVariant would show.
  c.startX = 5;
  c.camera.follow.left = -100;
  c.sounds = {{"x.wav", 4, 0.3}};
  game::useAoVariant(c);
  EXPECT_DOUBLE_EQ(c.playerScale, 1);
  EXPECT_DOUBLE_EQ(c.camera.follow.bottom, 3000);
  EXPECT_DOUBLE_EQ(c.camera.follow.left, -100);
  EXPECT_DOUBLE_EQ(c.attack.walksAgainMs, 5100);
  EXPECT_TRUE(c.backdrop.file.empty());
  EXPECT_EQ(c.playerAnimations.slide, "hahmoaoslide");
  EXPECT_DOUBLE_EQ(c.startX, 5);
  ASSERT_EQ(c.sounds.size(), 1u) << "the music stays the level's";
}

}  // namespace
