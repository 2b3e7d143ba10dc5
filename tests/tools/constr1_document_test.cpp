#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 8's two documents, loaded as the game loads them, hold what the variants take from
// them beyond the bare counts: the bodies the rules expect, the animations the code runs,
// balls that park out of reach and show on their enemies' walks, the wind markers in the
// order the flag needs, a slide that ends on its marker, the stars' sky, a course closed
// below with the goal at its end, and in the twin a key before a gate nobody jumps.
class Constr1Document : public DocumentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Constr1Document() : DocumentTest(GetParam()) {}
  bool twin() const { return std::string(GetParam()) == "constr1challenge"; }
};

TEST_P(Constr1Document, HoldsEverySpriteTheLevelIndexesAndNoneItLeaves) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> least[] = {
      {"LEVELSWITCH", 15}, {"NORMAL", 15}, {"MORE", 1},    {"MORE2", 7},  {"COLLECT", 5},   {"ABALL", 4},
      {"ENEMY", 16},       {"MAINCHAR", 1}, {"RANDOM2T", 2}, {"HIGH", 2},  {"BUTTON", 24},   {"SLIDET", 1},
      {"LS2REMOVE", 1}};
  for (const auto& [tag, count] : least) EXPECT_GE(doc->spritesByTag(tag).size(), count) << tag;
  EXPECT_NE(doc->parallaxByName("Parallax_1"), nullptr);
  // Tags the level never fetches would stay fixed on screen.
  for (const char* tag : {"DEFAULTOVER", "SPAWN", "BGG2", "BGG3"}) EXPECT_TRUE(doc->spritesByTag(tag).empty()) << tag;
  EXPECT_EQ(doc->spritesByTag("CHALLENGE").size(), twin() ? 3u : 0u);
  auto player = at("MAINCHAR", 1);
  ASSERT_TRUE(player);
  EXPECT_NEAR(player->x(), 54, 0.01);
  EXPECT_NEAR(player->y(), 235, 0.01);
}

// Markers, pickups, balls, the goal and the key only report contacts; the ground, the
// boards and the chute carry the player; the code gives the player and the enemies their
// bodies; decor and screen sprites have none. The gate stops the player until it opens.
TEST_P(Constr1Document, BodiesAreWhatTheRulesExpect) {
  std::vector<BodyCase> cases = {
      {{"RANDOM2T", 1, 2}, sensor}, {{"LS2REMOVE", 1, 1}, sensor},  {{"COLLECT", 1, 5}, sensor},
      {{"ABALL", 1, 4}, sensor},    {{"MORE", 1, 1}, sensor},       {{"SLIDET", 1, 1}, solid},
      {{"ENEMY", 1, 16}, none},     {{"MAINCHAR", 1, 1}, none},     {{"HIGH", 1, 2}, none},
      {{"BUTTON", 1, 24}, none},    {{"MORE2", 1, 7}, none},        {{"LEVELSWITCH", 1, 15}, none},
      {{"NORMAL", 1, 15}, none},
  };
  const int solids = static_cast<int>(doc->spritesByTag("SOLID").size());
  const int boards = static_cast<int>(doc->spritesByTag("JUMPLTF").size());
  cases.push_back({{"SOLID", 1, solids}, solid});
  cases.push_back({{"JUMPLTF", 1, boards}, solid});
  if (twin()) {
    cases.push_back({{"CHALLENGE", 1, 1}, solid});
    cases.push_back({{"CHALLENGE", 2, 2}, none});
    cases.push_back({{"CHALLENGE", 3, 3}, sensor});
  }
  expectBodies(cases);
  // The pass-through rule holds a one-way board only when it is thin.
  for (int k = 1; k <= boards; ++k) EXPECT_LE(at("JUMPLTF", k)->height(), 16.01) << "JUMPLTF " << k;
}

TEST_P(Constr1Document, CarriesTheAnimationsTheCodeRuns) {
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat", "hslide"}},
      {{"ENEMY", 1, 16}, {"enemy1run", "enemy1attack1", "enemy1defeat", "enemy1idle"}},
      {{"LEVELSWITCH", 1, 15}, {"starflash3Final"}},
      {{"NORMAL", 1, 15}, {"starflash3Final"}},
      {{"MORE2", 1, 7}, {"birdfly"}},
      {{"COLLECT", 1, 2}, {"heartn"}},
      {{"HIGH", 1, 1}, {"birdfly"}},
      {{"HIGH", 2, 2}, {"windoverlay"}},
  });
}

// Enemies and balls walk from load; ball K walks beside enemy K and shows at about its
// enemy's height. Balls 1 and 2 park inside the ground; balls 3 and 4 park higher over every
// floor under their span than a jump takes the player's head.
TEST_P(Constr1Document, BallsShowOnTheirEnemiesWalksAndParkOutOfReach) {
  expectWalkingFromLoad({{"ENEMY", 1, 16}, {"ABALL", 1, 4}});
  const struct {
    double park, show;
  } balls[] = {{573, 186}, {573, 155}, {-1500, -978}, {-1700, -1203}};
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    expectParkedInsideSolid(expectBallBesideItsEnemy(k, balls[k - 1].show), balls[k - 1].park);
  }
  for (int k = 3; k <= 4; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    expectParkedOutOfReach(expectBallBesideItsEnemy(k, balls[k - 1].show), balls[k - 1].park);
  }
}

TEST_P(Constr1Document, WindChuteAndGateLieInTheOrderTheRulesNeed) {
  // The wind goes on (2) before it goes off (1), both after the start.
  EXPECT_LT(at("MAINCHAR", 1)->x(), at("RANDOM2T", 2)->x());
  EXPECT_LT(at("RANDOM2T", 2)->x(), at("RANDOM2T", 1)->x());

  // The chute runs to the left and down: its end marker lies left of its low end, under it,
  // standing on a floor, so nobody leaves the chute without crossing it.
  const Box ramp = box(*at("SLIDET", 1)), end = box(*at("LS2REMOVE", 1));
  EXPECT_LT(end.left, ramp.left);
  EXPECT_GT(end.top, ramp.bottom);
  bool onFloor = false;
  for (const Box& f : boxes({"SOLID"})) onFloor |= std::abs(f.top - end.bottom) < 1 && f.left <= end.left && end.right <= f.right;
  EXPECT_TRUE(onFloor);

  if (!twin()) return;
  // The key before the gate; the gate stands on the floor, higher than a jump, before the goal.
  const Box gate = box(*at("CHALLENGE", 1));
  EXPECT_LT(at("CHALLENGE", 3)->x(), gate.left);
  EXPECT_GT(gate.bottom - gate.top, 250);
  EXPECT_LT(gate.right, at("MORE", 1)->x());
  EXPECT_FALSE(at("CHALLENGE", 2)->visible());
}

TEST_P(Constr1Document, StarsInTheSkyOverACourseClosedBelowWithTheGoalLast) {
  // Stars start inside the rectangle their flashes move them in.
  for (const char* tag : {"LEVELSWITCH", "NORMAL"})
    for (int k = 1; k <= 15; ++k) {
      auto s = at(tag, k);
      EXPECT_TRUE(s->x() >= 75 && s->x() <= 12400 && s->y() >= -1245 && s->y() <= 75) << tag << " " << k;
    }

  // The goal after everything the player takes, meets or crosses.
  auto goal = at("MORE", 1);
  for (const char* tag : {"COLLECT", "ENEMY", "RANDOM2T", "SLIDET", "LS2REMOVE"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) EXPECT_LT(list.at(k)->x(), goal->x()) << tag << " " << k;
  }

  // Solid ground under every point between the end walls, inside the camera's bottom, and
  // walls that rise higher than a jump over the floors at either end.
  const Walls w = expectClosedBelow({"SOLID", "JUMPLTF"}, 3400);
  auto player = at("MAINCHAR", 1);
  EXPECT_LT(w.left.right, player->x());
  EXPECT_GT(w.right.left, goal->x());
  EXPECT_LT(w.left.top, player->y() - 300);
  EXPECT_LT(w.right.top, goal->y() - 300);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Constr1Document, ::testing::Values("constr1", "constr1challenge"));

}  // namespace
