/*
 * Checks one level document against fixed tables of sprite counts, bodies, positions and
 * animations. The tests look sprites up by tag and an index that starts at 1, so the order of
 * sprites within a tag is part of what they pin down. The floors rest on this: floor k owns a run
 * of three CAR sprites and a run of six SWRBG sprites, and several tests rebuild those runs by
 * arithmetic. The later tests compare edges, with y growing downward.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 22's document, loaded as the game loads it: the floors laid out as the level indexes
// them, balls parked where nobody reaches, the slide ramping right onto its end marker, the
// movers on paths and the course closed below.
class Spc6Document : public DocumentTest {
 protected:
  Spc6Document() : DocumentTest("spc6") {}
};

TEST_F(Spc6Document, HoldsWhatTheLevelIndexesWithTheBodiesItsRulesExpect) {
  ASSERT_TRUE(doc->loaded());
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> exactly[] = {
      {"BUTTON", 20}, {"MORE2", 5},   {"NORMAL", 12}, {"COLLECT", 1}, {"MAINCHAR", 1}, {"SPAWN", 30},
      {"CHALLENGE", 4}, {"ABALL", 6}, {"ENEMY", 17},  {"CAR", 39},    {"SWRBG", 78},   {"SLIDET", 1}, {"BG3", 1}};
  for (const auto& [tag, count] : exactly) EXPECT_EQ(doc->spritesByTag(tag).size(), count) << tag;
  EXPECT_NEAR(at("MAINCHAR", 1)->x(), -500, 0.01);
  EXPECT_NEAR(at("MAINCHAR", 1)->y(), 245, 0.01);
  std::vector<BodyCase> cases = {{{"CAR", 1, 39}, solid},   {{"SLIDET", 1, 1}, solid}, {{"BG3", 1, 1}, sensor},
                                 {{"MORE2", 1, 5}, sensor}, {{"NORMAL", 1, 12}, sensor}, {{"COLLECT", 1, 1}, sensor},
                                 {{"ABALL", 1, 6}, sensor}, {{"ENEMY", 1, 17}, none}, {{"BUTTON", 1, 20}, none}};
  // Floor k owns SWRBG 6k-5 to 6k: the first two are solid and the other four have no body. Floor
  // 2 owns 7 to 12, with 7 and 8 solid; floor 13 ends at 78, the count required above.
  for (int k = 1; k <= 13; ++k) {
    cases.push_back({{"SWRBG", 6 * k - 5, 6 * k - 4}, solid});
    cases.push_back({{"SWRBG", 6 * k - 3, 6 * k}, none});
  }
  expectBodies(cases);
}

TEST_F(Spc6Document, TheCrumbleWaitsForAFootAndTheDecorLoops) {
  for (int k = 1; k <= 13; ++k)
    for (int p = 6 * k - 1; p <= 6 * k; ++p) {
      auto s = at("SWRBG", p);
      EXPECT_TRUE(s->hasAnimation("crumble")) << "SWRBG " << p;
      EXPECT_FALSE(s->animationPlaying()) << "SWRBG " << p;
    }
  expectWalkingFromLoad({{"SPAWN", 1, 30}, {"ENEMY", 1, 17}, {"ABALL", 1, 6}});
  for (auto [from, to] : {std::pair{6, 10}, {26, 30}})
    for (int k = from; k <= to; ++k) EXPECT_TRUE(at("SPAWN", k)->animationPlaying()) << "SPAWN " << k;
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(at("CHALLENGE", k)->animationPlaying()) << "CHALLENGE " << k;
}

TEST_F(Spc6Document, EachFloorIsTwoOneWayHalvesOverItsSupport) {
  for (int k = 1; k <= 13; ++k) {
    SCOPED_TRACE("floor " + std::to_string(k));
    // Floor 13 takes CAR 37 and 38 as halves and 39 as support, which uses up all 39.
    const Box a = box(*at("CAR", 3 * k - 2)), b = box(*at("CAR", 3 * k - 1)), support = box(*at("CAR", 3 * k));
    EXPECT_LE(a.bottom - a.top, 16);
    EXPECT_NEAR(a.right, b.left, 0.01) << "the halves meet";
    EXPECT_NEAR(support.top, a.bottom, 0.01);
    EXPECT_GT(at("SWRBG", 6 * k - 5)->y(), a.top) << "the pieces hang below";
  }
}

TEST_F(Spc6Document, BallsWalkBesideTheirEnemiesAndParkOutOfReach) {
  struct Ball {
    int k;
    double show, park;
    bool inRock;
  };
  for (const Ball& b : {Ball{1, 180, 590, true}, Ball{2, 180, 590, true}, Ball{3, -347, -993, false},
                        Ball{4, -348, 1, true}, Ball{5, -380, -47, true}, Ball{6, -564, -2334, false}}) {
    SCOPED_TRACE("ball " + std::to_string(b.k));
    // The span found at the showing position is reused for the parking check.
    const BallSpan span = expectBallBesideItsEnemy(b.k, b.show);
    if (b.inRock)
      expectParkedInsideSolid(span, b.park);
    else
      expectParkedOutOfReach(span, b.park);
  }
}

TEST_F(Spc6Document, TheSlideRampsRightOntoItsEndBeforeTheGoalAndNothingIsOpenBelow) {
  const Box ramp = box(*at("SLIDET", 1)), end = box(*at("BG3", 1)), goal = box(*at("MORE2", 1));
  EXPECT_LT(ramp.left, end.left);
  EXPECT_GE(end.left, ramp.right) << "the end marker at the ramp's foot";
  EXPECT_GT(goal.left, end.right) << "the goal after the slide";
  const Walls w = expectClosedBelow({"SOLID", "CAR"}, 1000);
  EXPECT_GT(w.right.left, goal.right);
  for (const Box& b : boxes({"SOLID", "CAR", "ENEMY", "COLLECT"})) {
    EXPECT_GT(b.left, -5000);
    EXPECT_LT(b.right, 17000);
    EXPECT_GT(b.top, -7000);
    EXPECT_LT(b.bottom, 3400);
  }
}

}  // namespace
