#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

using engine::physics::BodyType;

// Level 14's documents, loaded as the game loads them, hold what both variants take from them
// beyond the bare counts: platforms the loops can move (kinematic bodies that take a set
// velocity), sofas and bridge pieces resting until the rules drop them, the bridge's plank
// drawn whole, the animations and paths the code holds and runs, balls parked out of reach
// and the fall-out zone under the whole course.
class Sky1Document : public DocumentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Sky1Document() : DocumentTest(GetParam()) {}
  BodyType type(const char* tag, int k) const { return engine::physics::bodyOf(*at(tag, k))->type(); }
};

TEST_P(Sky1Document, MovingPlatformsAreKinematicAndTheFallingOnesRest) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const struct {
    Range sprites;
    BodyType type;
  } rows[] = {{{"CAR", 1, 39}, BodyType::kinematicBody}, {{"BG3", 1, 49}, BodyType::kinematicBody},
              {{"FG2", 1, 7}, BodyType::kinematicBody},  {{"LS2REMOVE", 1, 10}, BodyType::staticBody},
              {{"RANDOM2T", 1, 10}, BodyType::staticBody}};
  for (const auto& r : rows)
    for (int k = r.sprites.from; k <= r.sprites.to; ++k) {
      ASSERT_TRUE(at(r.sprites.tag, k) && engine::physics::bodyOf(*at(r.sprites.tag, k))) << r.sprites.tag << " " << k;
      EXPECT_EQ(type(r.sprites.tag, k), r.type) << r.sprites.tag << " " << k;
    }
  expectBodies({{{"COLLECT", 1, 4}, sensor}, {{"ABALL", 1, 3}, sensor}, {{"LEVELSWITCH", 1, 2}, sensor},
                {{"ENEMY", 1, 7}, none},     {{"MAINCHAR", 1, 1}, none}, {{"BUTTON", 1, 24}, none}});
  for (int k = 1; k <= 49; ++k) EXPECT_LE(at("BG3", k)->height(), 16.01) << "BG3 " << k;
  EXPECT_TRUE(doc->spritesByTag("BGG3").empty());
}

TEST_P(Sky1Document, CarriesTheAnimationsAndPathsTheCodeHoldsAndRuns) {
  const bool gold = std::string(GetParam()) == "sky1Challenge";
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat"}},
      {{"ENEMY", 1, 7}, {"enemy1run", "enemy1defeat", "enemy1idle"}},
      {{"ENEMY", 1, 3}, {"enemy1attack1"}},
      {{"COLLECT", 1, 1}, {"heartn"}},
      {{"COLLECT", 2, 4}, {gold ? "coingold" : "coinsilver"}},
      {{"RANDOM2T", 10, 10}, {"crumble"}},
      {{"MORE", 1, 4}, {"birdfly"}},
      {{"SLIDET", 1, 5}, {"starflash3Final"}},
  });
  expectWalkingFromLoad({{"ENEMY", 1, 7}, {"ABALL", 1, 3}, {"MORE", 1, 2}, {"MORE2", 1, 20}, {"CHALLENGE", 1, 50},
                         {"NORMAL", 1, 7}, {"HIGH", 2, 3}, {"DEFAULTOVER", 1, 2}});
  for (int k : {5, 6, 8, 10}) EXPECT_TRUE(at("MOVEP", k)->pathRunning()) << "MOVEP " << k;
}

// The trigger's crumble plays out from the load and would leave the plank drawn broken and
// faded under the feet: the trigger carries the player unseen, and FG 1 draws the plank
// whole over its box, the crumble's first frame held.
TEST_P(Sky1Document, TheBridgesPlankIsDrawnWholeOverTheTriggersBody) {
  auto trigger = at("RANDOM2T", 10), plank = at("FG", 1);
  ASSERT_TRUE(trigger && plank);
  EXPECT_FALSE(trigger->visible());
  ASSERT_TRUE(engine::physics::bodyOf(*trigger));
  EXPECT_FALSE(engine::physics::bodyOf(*trigger)->sensorSwitch());
  EXPECT_TRUE(plank->visible());
  EXPECT_FALSE(engine::physics::bodyOf(*plank));
  const Box t = box(*trigger), p = box(*plank);
  EXPECT_DOUBLE_EQ(p.left, t.left);
  EXPECT_DOUBLE_EQ(p.top, t.top);
  EXPECT_DOUBLE_EQ(p.right, t.right);
  EXPECT_DOUBLE_EQ(p.bottom, t.bottom);
  EXPECT_EQ(plank->animationFrame(), 1);
  EXPECT_FALSE(plank->animationPlaying());
}

TEST_P(Sky1Document, BallsShowOnTheirEnemiesWalksAndParkOutOfReach) {
  const double park[] = {-1807, -100, -2634}, show[] = {-1391, -737, -2071};
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    expectParkedOutOfReach(expectBallBesideItsEnemy(k, show[k - 1]), park[k - 1]);
  }
}

// One fall-out zone lies under every floor, inside the follow rectangle; the goal stands on
// the last island, the highest floor of the course.
TEST_P(Sky1Document, TheFallOutZoneLiesUnderEveryFloorAndTheGoalAtTheTop) {
  const Box out = box(*at("LEVELSWITCH", 1)), goal = box(*at("LEVELSWITCH", 2));
  EXPECT_LT(out.bottom, 3400);
  double highest = 0;
  for (const Box& f : boxes({"SOLID", "CAR", "BG3", "FG2", "LS2REMOVE", "RANDOM2T", "JUMPLTF"})) {
    EXPECT_GT(out.top, f.bottom) << "a floor at x " << f.left;
    EXPECT_TRUE(out.left < f.left && f.right < out.right) << "a floor at x " << f.left;
    highest = std::min(highest, f.top);
  }
  EXPECT_NEAR(goal.bottom, -2021, 1);
  EXPECT_GE(highest, -2030);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Sky1Document, ::testing::Values("sky1", "sky1Challenge"));

}  // namespace
