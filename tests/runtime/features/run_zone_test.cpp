#include "runtime/features/run_zone.h"

#include <gtest/gtest.h>

#include "tests/runtime/features/feature_fixture.h"

namespace {

using namespace level_testing;
using game::SpriteTag;

// RANDOM2T 1 is a run marker, 2 an end marker; both stand on the ground.
class RunZone : public FeatureTest {
 protected:
  explicit RunZone(bool blocksJump = true, std::string entry = "") {
    game::RunZoneSpec spec;
    spec.blocksJump = blocksJump;
    spec.entryAnimation = std::move(entry);
    levelConfig = dt2With(game::runZoneFeature(spec), game::runZoneRule());
  }
  void SetUp() override {
    FeatureTest::SetUp();
    enterAt(markerX(1) - 150);
    sprite(SpriteTag::RANDOM2T, 1)->fields().set("myName", "runner");
    sprite(SpriteTag::RANDOM2T, 2)->fields().set("myName", "notrunner");
  }
  bool running() { return st().flag("craterun"); }
  // A tap on jump standing on the ground; whether it jumped.
  bool jumps() {
    standOnGround(markerX(1) - 150);
    plays();
    tap(st().jumpBtn.lock());
    return st().charinjump && played(plays(), "jump.wav");
  }
};

TEST_F(RunZone, OnlyAnEndMarkerEndsTheZone) {
  EXPECT_FALSE(running());
  cross(1);  // on and off the run marker
  EXPECT_TRUE(running());
  cross(1);
  EXPECT_TRUE(running());
  cross(2);
  EXPECT_FALSE(running());
}

TEST_F(RunZone, TheJumpIsRefusedInsideAndBackAfterTheEndMarker) {
  cross(1);
  EXPECT_FALSE(jumps());
  EXPECT_FALSE(visible(st().jumpBtn2));
  eng.advanceMs(600);
  cross(2);
  EXPECT_TRUE(jumps());
}

TEST_F(RunZone, ASlidesJumpOffStillWorksInside) {
  cross(1);
  standOnGround(markerX(1) - 150);
  st().crateslide = true;
  plays();
  tap(st().jumpBtn.lock());
  EXPECT_TRUE(st().slideJumpUsed);
  EXPECT_FALSE(st().charinjump);  // no jump of its own
}

TEST_F(RunZone, AHurtStillShowsItsPose) {
  cross(1);
  putPlayer(enemy(7)->x() - 25, kGroundTop - 45);
  ASSERT_GE(runUntil([&] { return st().cvisible; }, 500), 0);
  EXPECT_EQ(animation(), "hcoll");
}

// What the animation choice and a release pose, in and out of the zone.
struct PoseCase {
  const char* name;
  bool inZone;
  bool release;  // a right-button release; otherwise a landing from above the ground
  const char* expected;
};

void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

class RunZonePoses : public RunZone, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(RunZonePoses, TheZoneKeepsTheRunningPose) {
  const auto& c = GetParam();
  if (c.inZone) cross(1);
  standOnGround(markerX(1) - 150);
  if (c.release) {
    press(st().rightBtn.lock(), engine::TouchPhase::began);
    eng.runFrame();
    ASSERT_EQ(animation(), "hrun");
    press(st().rightBtn.lock(), engine::TouchPhase::ended);
  } else {
    player()->runAnimation("hrun");
    putPlayer(markerX(1) - 300, kGroundTop - 80);
    eng.advanceMs(1500);
  }
  EXPECT_EQ(animation(), c.expected);
  EXPECT_GT(player()->xScale(), 0);
}

INSTANTIATE_TEST_SUITE_P(Poses, RunZonePoses,
                         ::testing::Values(PoseCase{"landingOutside", false, false, "hahmoidle"},
                                           PoseCase{"landingInside", true, false, "hrun"},
                                           PoseCase{"releaseOutside", false, true, "hahmoidle"},
                                           PoseCase{"releaseInside", true, true, "hrun"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 15's form: the jump stays, and every run-marker contact restarts "hrun".
class RunZoneWithEntry : public RunZone {
 protected:
  RunZoneWithEntry() : RunZone(false, "hrun") {}
};

TEST_F(RunZoneWithEntry, EveryRunMarkerContactRestartsItsAnimationAndTheJumpStays) {
  player()->runAnimation("hfall");
  putPlayer(markerX(1), kGroundTop - 45);
  eng.runFrames(3);
  EXPECT_EQ(animation(), "hrun");
  EXPECT_TRUE(running());
  EXPECT_TRUE(jumps());
}

}  // namespace
