#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 12's one document, loaded as the game loads it, holds what both variants take from
// it beyond the bare counts: the marker bodies the rules expect, the animations the code
// runs, balls parked out of reach that show on their enemies' walks, zone and cloud markers
// in the order their flags need, a chute to the left onto the last roof and the goal at the
// route's end.
class Dt3Document : public DocumentTest {
 protected:
  Dt3Document() : DocumentTest("dt3") {}
};

TEST_F(Dt3Document, HoldsEverySpriteTheLevelIndexesAndNoneItLeaves) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> least[] = {{"MORE", 2},   {"SLIDET", 19},  {"MORE2", 2},    {"BUTTON", 27},
                                                       {"COLLECT", 8}, {"ABALL", 5},   {"ENEMY", 18},   {"MAINCHAR", 1},
                                                       {"LS2REMOVE", 1}};
  for (const auto& [tag, count] : least) EXPECT_GE(doc->spritesByTag(tag).size(), count) << tag;
  // Tags the level never fetches would stay fixed on screen.
  for (const char* tag : {"CAR", "LEVELSWITCH", "RANDOM2T", "SPAWN", "NORMAL", "CHALLENGE", "BGG2", "BGG3"})
    EXPECT_TRUE(doc->spritesByTag(tag).empty()) << tag;
  auto player = at("MAINCHAR", 1);
  ASSERT_TRUE(player);
  EXPECT_NEAR(player->x(), 803, 0.01);
  EXPECT_NEAR(player->y(), 218, 0.01);
}

// Markers, pickups, balls and the goal only report contacts; the ground, the boards and the
// chute carry the player; every piece of ground has its own body, so both variants end alike
// whatever they ask for the first one; the code gives the player and the enemies theirs.
TEST_F(Dt3Document, BodiesAreWhatTheRulesExpect) {
  std::vector<BodyCase> cases = {
      {{"SLIDET", 1, 18}, sensor}, {{"SLIDET", 19, 19}, solid}, {{"MORE2", 1, 2}, sensor},  {{"COLLECT", 1, 8}, sensor},
      {{"ABALL", 1, 5}, sensor},   {{"ENEMY", 1, 18}, none},    {{"MAINCHAR", 1, 1}, none}, {{"BUTTON", 1, 27}, none},
      {{"LS2REMOVE", 1, 1}, none}, {{"MORE", 1, 2}, none},
  };
  const int solids = static_cast<int>(doc->spritesByTag("SOLID").size());
  const int boards = static_cast<int>(doc->spritesByTag("JUMPLTF").size());
  cases.push_back({{"SOLID", 1, solids}, solid});
  cases.push_back({{"JUMPLTF", 1, boards}, solid});
  expectBodies(cases);
  for (int k = 1; k <= boards; ++k) EXPECT_LE(at("JUMPLTF", k)->height(), 16.01) << "JUMPLTF " << k;
}

TEST_F(Dt3Document, CarriesTheAnimationsTheCodeRuns) {
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat", "hslide"}},
      {{"ENEMY", 1, 18}, {"enemy1run", "enemy1attack1", "enemy1defeat"}},
      {{"COLLECT", 1, 2}, {"heartn"}},
      {{"COLLECT", 3, 5}, {"coinsilver"}},
      {{"COLLECT", 6, 8}, {"coingold"}},
      {{"LS2REMOVE", 1, 1}, {"cloudoverlay"}},
      {{"MORE", 1, 2}, {"starflash3Final"}},
  });
}

// Enemies and balls walk from load; ball K walks beside enemy K and shows at about its
// enemy's height. Balls 1, 2 and 4 park inside the street; balls 3 and 5 park higher over
// every floor under their span than a jump takes the player's head.
TEST_F(Dt3Document, BallsShowOnTheirEnemiesWalksAndParkOutOfReach) {
  expectWalkingFromLoad({{"ENEMY", 1, 18}, {"ABALL", 1, 5}});
  const struct {
    double park, show;
    bool inGround;
  } balls[] = {{575, 161, true}, {505, 196, true}, {-2450, -1012, false}, {490, 160, true}, {-3140, -2371, false}};
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    const auto& b = balls[k - 1];
    const BallSpan span = expectBallBesideItsEnemy(k, b.show);
    if (b.inGround)
      expectParkedInsideSolid(span, b.park);
    else
      expectParkedOutOfReach(span, b.park);
  }
}

// The route runs right along the street and the decks, then left on the last roof: zone
// markers 1 to 12 lie in the route's order, so each pair enters and leaves; the cloud shows
// at 13, 15 and 17 and lifts at 14, 16 and 18, all crossed before the goal.
TEST_F(Dt3Document, MarkersLieInTheOrderTheFlagsNeed) {
  for (int k = 2; k <= 12; ++k) EXPECT_GT(at("SLIDET", k)->x(), at("SLIDET", k - 1)->x()) << "zone marker " << k;
  for (int k = 14; k <= 15; ++k) EXPECT_GT(at("SLIDET", k)->x(), at("SLIDET", k - 1)->x()) << "cloud marker " << k;
  const Box ramp = box(*at("SLIDET", 19)), goal = box(*at("MORE2", 2));
  // 16 on the chute, after the high deck's end; 17 and 18 on the last roof, walked leftwards.
  EXPECT_TRUE(ramp.left < at("SLIDET", 16)->x() && at("SLIDET", 16)->x() < ramp.right);
  EXPECT_LT(at("SLIDET", 15)->x(), ramp.left);
  EXPECT_GT(at("SLIDET", 17)->x(), at("SLIDET", 18)->x());
  EXPECT_GT(at("SLIDET", 18)->x(), goal.right);
  for (int k = 11; k <= 13; ++k) EXPECT_LT(at("SLIDET", k)->y(), at("SLIDET", 16)->y()) << "marker " << k;
}

// The chute falls to the left from beyond the high deck's end to over the last roof, whose
// far end holds the goal behind a wall the escapes cannot pass; the pit has the fall-out
// zone under it.
TEST_F(Dt3Document, ChuteLeadsOntoTheLastRoofWithTheGoal) {
  auto ramp = at("SLIDET", 19);
  const Box r = box(*ramp);
  EXPECT_GT(r.bottom - r.top, 500);
  bool roofUnder = false, wallLeft = false;
  const Box goal = box(*at("MORE2", 2));
  for (const Box& s : boxes({"SOLID"})) {
    roofUnder |= s.left < r.left && s.right >= r.right && s.top > r.bottom && s.top < r.bottom + 400 &&
                 std::abs(s.top - goal.bottom) < 1;
    wallLeft |= s.right <= goal.left && goal.left - s.right < 200 && s.top < goal.top - 500;
  }
  EXPECT_TRUE(roofUnder);
  EXPECT_TRUE(wallLeft);
  const Box out = box(*at("MORE2", 1));
  EXPECT_GT(out.top, 900);
  EXPECT_LT(out.bottom, 3400);
  EXPECT_FALSE(at("MORE2", 1)->visible());
}

}  // namespace
