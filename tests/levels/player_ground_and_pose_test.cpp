// The player on the real levels: ground that turns into a sensor stops carrying the jump,
// the hurt pose ends with the hurt's first step, and the pause menu shows the pose it found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using game::LevelPhase;
using level_testing::LevelOnItsDocument;

template <class Case>
class OnTheLevel : public LevelOnItsDocument, public ::testing::WithParamInterface<Case> {
 protected:
  OnTheLevel() : LevelOnItsDocument(this->GetParam().scene, level_testing::transitsOf(this->GetParam().scene)) {}
  std::string animation() { return player() ? player()->animationName() : ""; }
  const game::PlayerAnimations& poses() { return lv().config().playerAnimations; }
  // Stands the player on the sprite's top: its foot touches it from the next step on.
  void standOn(const std::shared_ptr<engine::DocumentSprite>& s, double halfHeight) {
    putPlayer(s->x(), s->y() - halfHeight - 45);
    ASSERT_GE(runUntil([&] { return lv().crate.canJump > 0; }, 300), 0) << "the foot never touched it";
  }
};

// --- ground that turns into a sensor -------------------------------------------------------------

struct SensorGroundCase {
  const char* scene;
  const char* tag;  // the piece the player stands on
  std::size_t piece;
  double halfHeight;
  const char* trigger;  // a piece whose contact fires the collapse; none: the foot on `piece` does
  std::size_t triggerPiece;
};
void PrintTo(const SensorGroundCase& c, std::ostream* os) { *os << c.scene; }

using SensorGround = OnTheLevel<SensorGroundCase>;

// Riding the falling pieces down, the moment they turn into sensors the player is in the air:
// no jump is left, and the pose is the fall.
TEST_P(SensorGround, ACollapsingPieceStopsCountingAsGroundTheMomentItTurnsIntoASensor) {
  const SensorGroundCase& c = GetParam();
  play();
  auto piece = sprite(c.tag, c.piece);
  ASSERT_TRUE(piece);
  standOn(piece, c.halfHeight);
  if (c.trigger) contact(sprite(c.trigger, c.triggerPiece), 2, 1);
  ASSERT_GE(runUntil([&] { return sensor(piece); }, 2000), 0);
  EXPECT_EQ(lv().crate.canJump, 0);
  EXPECT_EQ(animation(), poses().fall);
  played("jump.wav");
  const double y = player()->y();
  tap(at().jump);
  eng.runFrames(3);
  EXPECT_FALSE(st().charinjump);
  EXPECT_EQ(played("jump.wav"), 0);
  EXPECT_GE(player()->y(), y) << "no lift in the air";
}

INSTANTIATE_TEST_SUITE_P(Levels, SensorGround,
                         ::testing::Values(SensorGroundCase{"urb2", "MOVEP", 3, 8, nullptr, 0},
                                           SensorGroundCase{"urb3", "MOVEP", 6, 8, nullptr, 0},
                                           SensorGroundCase{"dt1challenge", "RANDOM2T", 10, 10, "RANDOM2T", 19}),
                         [](const auto& info) { return std::string(info.param.scene); });

// --- the pose after a hurt --------------------------------------------------------------------------

struct HurtPoseCase {
  const char* scene;
  int enemy;
};
void PrintTo(const HurtPoseCase& c, std::ostream* os) { *os << c.scene; }

using HurtPose = OnTheLevel<HurtPoseCase>;

// Hit by an enemy's body and put back where it stood at the start: once the hurt's 450 ms
// step has run, the player stands idle, with no contact event to choose the pose.
TEST_P(HurtPose, ThePlayerStandsIdleFromTheHurtsFirstStepOn) {
  const HurtPoseCase& c = GetParam();
  play();
  ASSERT_GT(lv().crate.canJump, 0) << "standing at the start";
  const double hit = hurtByEnemy(c.enemy);
  ASSERT_GE(hit, 0) << "no hurt";
  ASSERT_EQ(st().clife, 1);
  eng.advanceMs(hit + 400 - eng.clock().nowMs());
  EXPECT_EQ(animation(), poses().hurt);
  ASSERT_GT(lv().crate.canJump, 0);
  eng.advanceMs(hit + 450 + 20 - eng.clock().nowMs());
  EXPECT_EQ(animation(), poses().idle);
  eng.advanceMs(hit + 2283 - eng.clock().nowMs());
  EXPECT_EQ(animation(), poses().idle);
  EXPECT_EQ(st().clife, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, HurtPose,
                         ::testing::Values(HurtPoseCase{"constr", 1}, HurtPoseCase{"levelJump1swrFx", 1},
                                           HurtPoseCase{"dt3", 1}, HurtPoseCase{"dt4", 1}, HurtPoseCase{"sky2", 1}),
                         [](const auto& info) { return std::string(info.param.scene); });

// --- the pose behind the pause menu ---------------------------------------------------------------

struct PausePoseCase {
  const char* scene;
};
void PrintTo(const PausePoseCase& c, std::ostream* os) { *os << c.scene; }

using PausePose = OnTheLevel<PausePoseCase>;

// Running when the pause comes: the menu shows the run frozen, and the resume brings the pose
// of the released direction.
TEST_P(PausePose, TheMenuShowsTheRunningPoseFrozenAndTheResumeTheReleasedOne) {
  play();
  ASSERT_GT(lv().crate.canJump, 0);
  auto right = sheet(at().right);
  eng.input().touch(1, engine::TouchPhase::began, right->x(), right->y());
  eng.advanceMs(300);
  ASSERT_EQ(animation(), poses().run);
  tap(at().pause);
  ASSERT_EQ(lv().phase(), LevelPhase::phasePaused);
  eng.runFrame();
  EXPECT_EQ(animation(), poses().run);
  const int frame = player()->animationFrame();
  eng.advanceMs(500);
  EXPECT_EQ(animation(), poses().run);
  EXPECT_EQ(player()->animationFrame(), frame) << "frozen";
  tap(at().resume);
  EXPECT_EQ(animation(), poses().idle);
  eng.input().touch(1, engine::TouchPhase::ended, right->x(), right->y());
}

INSTANTIATE_TEST_SUITE_P(Levels, PausePose,
                         ::testing::Values(PausePoseCase{"urb1"}, PausePoseCase{"levelJump4spc3ao1"},
                                           PausePoseCase{"levelJump5spc4"}),
                         [](const auto& info) { return std::string(info.param.scene); });


// --- the jump's window under a lock ----------------------------------------------------------------

struct LockJumpCase {
  const char* scene;
  int direction;  // pressed 100 ms into the jump: -1 over the edge into the lock beyond it
};
void PrintTo(const LockJumpCase& c, std::ostream* os) { *os << c.scene << (c.direction < 0 ? "_intoTheLock" : "_away"); }

using JumpAtALock = OnTheLevel<LockJumpCase>;

// A jump near the lowest tunnel's first drop, a direction held 100 ms later. Into the lock
// beyond the edge the player stops in the air with no pose of the lock's own, so the jump's
// window ends in the fall as it does on the jump away from it, and the fall stays down to the
// floor below.
TEST_P(JumpAtALock, TheJumpsWindowEndsInTheFallWhetherOrNotALockStoppedThePlayer) {
  const LockJumpCase& c = GetParam();
  play();
  auto lock = sprite("SLIDET", 4);
  ASSERT_TRUE(lock);
  ASSERT_EQ(lock->fields().str("myName"), "asdf3");
  const double floor = lock->y() + lock->height() / 2;
  putPlayer(lock->x() + 150, floor - 45 - 2);
  ASSERT_GE(runUntil([&] { return lv().crate.canJump > 0; }, 500), 0) << "not on the floor";
  eng.advanceMs(100);
  tap(at().jump);
  const double jumped = eng.clock().nowMs();
  ASSERT_TRUE(st().charinjump);
  eng.advanceMs(100);
  auto button = sheet(c.direction < 0 ? at().left : at().right);
  eng.input().touch(5, engine::TouchPhase::began, button->x(), button->y());
  eng.advanceMs(jumped + 530 - eng.clock().nowMs());
  ASSERT_EQ(st().slidecoll, c.direction < 0) << "the lock";
  ASSERT_EQ(lv().crate.canJump, 0) << "in the air";
  EXPECT_EQ(animation(), poses().jump);
  eng.advanceMs(jumped + 567 - eng.clock().nowMs());
  EXPECT_EQ(animation(), poses().fall);
  if (c.direction < 0) {
    const double x = player()->x();
    bool falling = true;
    ASSERT_GE(runUntil(
                  [&] {
                    if (lv().crate.canJump > 0) return true;
                    falling = falling && animation() == poses().fall;
                    return false;
                  },
                  3000),
              0)
        << "never landed";
    EXPECT_TRUE(falling) << "the fall all the way down";
    EXPECT_GT(player()->y(), floor + 200) << "on the floor below";
    EXPECT_NEAR(player()->x(), x, 1) << "down along the wall";
  }
  eng.input().touch(5, engine::TouchPhase::ended, button->x(), button->y());
}

INSTANTIATE_TEST_SUITE_P(Levels, JumpAtALock,
                         ::testing::Values(LockJumpCase{"levelJump2l2", -1}, LockJumpCase{"levelJump2l2", 1},
                                           LockJumpCase{"levelJump2l2Chal", -1}, LockJumpCase{"levelJump2l2Chal", 1}),
                         ::testing::PrintToStringParamName());
}  // namespace

namespace {

using game::LevelPhase;

// --- one rule picks the pose ---------------------------------------------------------------------

struct PoseCase {
  const char* scene;
  int enemy;           // whose body hurts the player
  const char* marker;  // a run zone's on marker, by its name; none: no zone
};
void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.scene; }

class OnePose : public OnTheLevel<PoseCase> {
 protected:
  std::shared_ptr<engine::DocumentSprite> named(const std::string& name) {
    for (const auto& s : lv().document()->sprites())
      if (!s->removed() && s->fields().str("myName") == name) return s;
    return nullptr;
  }
  double now() { return eng.clock().nowMs(); }
  void until(double t) { eng.advanceMs(t - now()); }
};

using RunZoneHurt = OnePose;

// Hurt inside a run zone: the zone's pose is the run, so the hurt's 450 ms step gives the run.
TEST_P(RunZoneHurt, TheHurtsFirstStepGivesTheZonesRunningPose) {
  const PoseCase& c = GetParam();
  play();
  auto marker = named(c.marker);
  ASSERT_TRUE(marker);
  putPlayer(marker->x(), marker->y());
  ASSERT_GE(runUntil([&] { return lv().inRunZone(); }, 500), 0);
  eng.advanceMs(300);
  const double hit = hurtByEnemy(c.enemy);
  ASSERT_GE(hit, 0) << "no hurt";
  ASSERT_TRUE(lv().inRunZone());
  until(hit + 400);
  EXPECT_EQ(animation(), poses().hurt);
  until(hit + 470);
  EXPECT_EQ(animation(), poses().run);
  until(hit + 2000);
  EXPECT_EQ(animation(), poses().run);
}

INSTANTIATE_TEST_SUITE_P(Levels, RunZoneHurt,
                         ::testing::Values(PoseCase{"sky2", 1, "random2t"}, PoseCase{"mallp2", 1, "runner"}),
                         ::testing::PrintToStringParamName());

using RunZoneInTheAir = OnePose;

// A long jump while running right, over the zone's on marker once the jump's window has
// ended, right lifted in the air: the zone's pose is the run from the marker on, through the
// flight and after a landing with no direction held.
TEST_P(RunZoneInTheAir, TheZoneMetInTheAirRunsThroughTheFlightAndTheLanding) {
  play();
  auto marker = sprite("BG3", 14);
  ASSERT_TRUE(marker);
  ASSERT_EQ(marker->fields().str("myName"), GetParam().marker);
  putPlayer(marker->x() - 450, -540 - 50);  // on the start floor, a long jump short of it
  ASSERT_GE(runUntil([&] { return lv().crate.canJump > 0; }, 500), 0);
  auto right = sheet(at().right);
  eng.input().touch(5, engine::TouchPhase::began, right->x(), right->y());
  eng.runFrames(2);
  tap(at().jump);
  ASSERT_TRUE(st().charinjump);
  ASSERT_GE(runUntil([&] { return lv().inRunZone(); }, 1500), 0);
  ASSERT_EQ(lv().crate.canJump, 0) << "in the air";
  ASSERT_FALSE(st().charinjump) << "falling";
  EXPECT_EQ(animation(), poses().run);
  eng.input().touch(5, engine::TouchPhase::ended, right->x(), right->y());
  EXPECT_EQ(animation(), poses().run);
  ASSERT_GE(runUntil([&] { return lv().crate.canJump > 0; }, 3000), 0) << "never landed";
  EXPECT_EQ(animation(), poses().run);
  eng.advanceMs(650);
  EXPECT_EQ(animation(), poses().run);
  EXPECT_TRUE(lv().inRunZone());
}

INSTANTIATE_TEST_SUITE_P(Levels, RunZoneInTheAir,
                         ::testing::Values(PoseCase{"mallp2", 0, "runner"}, PoseCase{"mallp2Chal", 0, "runner"}),
                         ::testing::PrintToStringParamName());

// --- a release inside the hurt --------------------------------------------------------------------

struct HurtReleaseCase {
  const char* scene;
  int enemy;
  bool inTheAir;    // the fingers lift while the player falls
  bool facesRight;  // after both lifts
};
void PrintTo(const HurtReleaseCase& c, std::ostream* os) { *os << c.scene << (c.inTheAir ? "_inTheAir" : ""); }

using HurtRelease = OnTheLevel<HurtReleaseCase>;

// Right held, then left (running left), hit by a walking enemy, both fingers lifted 200 ms
// later, right first: the hurt pose stays to its 450 ms step, the right release turns the
// player right as it would outside the hurt (where the level turns it only with the fall,
// only in the air), and the left release, with no pose of its own, turns nothing.
TEST_P(HurtRelease, ARightReleaseInTheHurtFacesRightAndTheHurtPoseStays) {
  const HurtReleaseCase& c = GetParam();
  play();
  ASSERT_GT(lv().crate.canJump, 0);
  auto right = sheet(at().right), left = sheet(at().left);
  eng.input().touch(5, engine::TouchPhase::began, right->x(), right->y());
  eng.input().touch(6, engine::TouchPhase::began, left->x(), left->y());
  eng.advanceMs(100);
  ASSERT_EQ(animation(), poses().run);
  ASSERT_LT(player()->xScale(), 0);
  auto e = lv().enemy(c.enemy).lock();
  ASSERT_TRUE(e);
  putPlayer(e->x() + 60, e->y());  // running into it from its right
  const double hit = runUntil([&] { return st().cvisible; }, 500);
  ASSERT_GE(hit, 0) << "no hurt";
  const std::string hurt = animation();
  if (c.inTheAir) putPlayer(player()->x(), player()->y() - 200);
  eng.advanceMs(hit + 200 - eng.clock().nowMs());
  ASSERT_EQ(lv().crate.canJump == 0, c.inTheAir);
  eng.input().touch(5, engine::TouchPhase::ended, right->x(), right->y());
  eng.input().touch(6, engine::TouchPhase::ended, left->x(), left->y());
  EXPECT_EQ(animation(), hurt);
  EXPECT_EQ(player()->xScale() > 0, c.facesRight);
  eng.advanceMs(hit + 470 - eng.clock().nowMs());
  EXPECT_NE(animation(), hurt) << "the hurt's step gave the pose of the player's place";
  EXPECT_EQ(player()->xScale() > 0, c.facesRight);
}

INSTANTIATE_TEST_SUITE_P(Levels, HurtRelease,
                         ::testing::Values(HurtReleaseCase{"urb1", 1, false, true}, HurtReleaseCase{"dt3", 1, false, true},
                                           HurtReleaseCase{"sky1", 1, false, true}, HurtReleaseCase{"urb3", 1, false, true},
                                           HurtReleaseCase{"levelJump2spc1fx", 1, true, true},
                                           HurtReleaseCase{"levelJump2spc1fx", 1, false, false}),
                         ::testing::PrintToStringParamName());

using JumpHurt = OnePose;

// Hurt 300 ms into a jump: the hurt pose lasts its 450 ms like any other, and the jump's
// window ending meanwhile takes nothing from it.
TEST_P(JumpHurt, AHurtInTheJumpWindowKeepsItsPoseUntilItsOwnStep) {
  const PoseCase& c = GetParam();
  play();
  ASSERT_GT(lv().crate.canJump, 0);
  tap(at().jump);
  const double jumped = now();
  until(jumped + 300);
  ASSERT_TRUE(st().charinjump);
  const double hit = hurtByEnemy(c.enemy);
  ASSERT_GE(hit, 0) << "no hurt";
  ASSERT_LT(hit, jumped + 550);
  until(jumped + 550 + 20);
  EXPECT_FALSE(st().charinjump);
  EXPECT_EQ(animation(), poses().hurt);
  until(hit + 430);
  EXPECT_EQ(animation(), poses().hurt);
  until(hit + 460);
  EXPECT_NE(animation(), poses().hurt);
}

INSTANTIATE_TEST_SUITE_P(Levels, JumpHurt,
                         ::testing::Values(PoseCase{"urb1", 1, ""}, PoseCase{"dt2", 1, ""}, PoseCase{"sky1", 1, ""}),
                         ::testing::PrintToStringParamName());

using Seam = OnePose;

// Standing across the seam of two ground pieces (two ground contacts): a press runs, facing
// the press, and a release stands idle, as on one piece.
TEST_P(Seam, OnASeamAPressRunsFacingItAndAReleaseStandsIdle) {
  play();
  ASSERT_EQ(lv().crate.canJump, 1);
  auto right = sheet(at().right), left = sheet(at().left);
  eng.input().touch(1, engine::TouchPhase::began, right->x(), right->y());
  ASSERT_GE(runUntil([&] { return lv().crate.canJump == 2; }, 3000), 0) << "no seam on the way";
  eng.input().touch(1, engine::TouchPhase::ended, right->x(), right->y());
  ASSERT_EQ(lv().crate.canJump, 2);
  EXPECT_EQ(animation(), poses().idle) << "a release stands idle";
  eng.runFrames(10);
  EXPECT_EQ(animation(), poses().idle);
  ASSERT_EQ(lv().crate.canJump, 2);
  eng.input().touch(2, engine::TouchPhase::began, left->x(), left->y());
  EXPECT_EQ(animation(), poses().run);
  EXPECT_LT(player()->xScale(), 0) << "facing the press";
  eng.runFrames(5);
  EXPECT_EQ(animation(), poses().run);
  EXPECT_LT(player()->xScale(), 0);
  eng.input().touch(2, engine::TouchPhase::ended, left->x(), left->y());
}

INSTANTIATE_TEST_SUITE_P(Levels, Seam, ::testing::Values(PoseCase{"spc6spc", 0, ""}), ::testing::PrintToStringParamName());

}  // namespace
