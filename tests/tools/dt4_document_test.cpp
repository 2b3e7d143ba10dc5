#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 13's two documents, loaded as the game loads them: the marker bodies the rules
// expect, the animations the code runs, balls parked out of reach, the zone, wind and zoom
// markers in the order their flags need, a slide down to its end marker, the fall-out zones
// under the whole course and the screen layers without bodies.
class Dt4Document : public DocumentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Dt4Document() : DocumentTest(GetParam()) {}
};

TEST_P(Dt4Document, HoldsEverySpriteTheLevelIndexesAndNoneItLeaves) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> exactly[] = {{"SWRBG", 11}, {"MORE2", 5},  {"COLLECT", 6}, {"LS2REMOVE", 7},
                                                         {"ABALL", 5},  {"ENEMY", 17}, {"SPAWN", 2},   {"BUTTON", 24},
                                                         {"MAINCHAR", 1}};
  for (const auto& [tag, count] : exactly) EXPECT_EQ(doc->spritesByTag(tag).size(), count) << tag;
  // Tags the level never fetches would stay fixed on screen.
  for (const char* tag : {"CAR", "LEVELSWITCH", "RANDOM2T", "NORMAL", "CHALLENGE", "HIGH", "MORE", "BGG3"})
    EXPECT_TRUE(doc->spritesByTag(tag).empty()) << tag;
  EXPECT_TRUE(doc->parallaxByName("Parallax_1"));
  auto player = at("MAINCHAR", 1);
  EXPECT_NEAR(player->x(), 434, 0.01);
  EXPECT_NEAR(player->y(), 209, 0.01);
}

TEST_P(Dt4Document, BodiesAreWhatTheRulesExpect) {
  std::vector<BodyCase> cases = {
      {{"SWRBG", 1, 11}, sensor},  {{"MORE2", 1, 5}, sensor},   {{"COLLECT", 1, 6}, sensor}, {{"ABALL", 1, 5}, sensor},
      {{"BG3", 1, 1}, sensor},     {{"SLIDET", 1, 1}, solid},   {{"ENEMY", 1, 17}, none},    {{"MAINCHAR", 1, 1}, none},
      {{"BUTTON", 1, 24}, none},   {{"LS2REMOVE", 1, 7}, none}, {{"SPAWN", 1, 2}, none},
  };
  const int boards = static_cast<int>(doc->spritesByTag("JUMPLTF").size());
  cases.push_back({{"SOLID", 1, static_cast<int>(doc->spritesByTag("SOLID").size())}, solid});
  cases.push_back({{"JUMPLTF", 1, boards}, solid});
  expectBodies(cases);
  for (int k = 1; k <= boards; ++k) EXPECT_LE(at("JUMPLTF", k)->height(), 16.01) << "JUMPLTF " << k;
}

TEST_P(Dt4Document, CarriesTheAnimationsTheCodeRuns) {
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat", "hslide"}},
      {{"ENEMY", 1, 17}, {"enemy1run", "enemy1attack1", "enemy1defeat"}},
      {{"COLLECT", 1, 3}, {"heartn"}},
      {{"LS2REMOVE", 7, 7}, {"windoverlay"}},
      {{"SPAWN", 1, 2}, {"starflash3Final"}},
  });
  const char* coin = std::string(GetParam()) == "dt4b" ? "coinsilver" : "coingold";
  expectAnimations({{{"COLLECT", 4, 6}, {coin}}});
}

TEST_P(Dt4Document, BallsShowOnTheirEnemiesWalksAndParkOutOfReach) {
  expectWalkingFromLoad({{"ENEMY", 1, 17}, {"ABALL", 1, 5}, {"SPAWN", 1, 2}});
  const struct {
    double park, show;
    bool inGround;
  } balls[] = {{551, 252, true}, {-192, 176, false}, {1174, 863, true}, {1900, 811, false}, {-1700, -1332, false}};
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    const auto& b = balls[k - 1];
    const BallSpan span = expectBallBesideItsEnemy(k, b.show);
    if (b.inGround) expectParkedInsideSolid(span, b.park);
    else if (b.park < b.show) expectParkedOutOfReach(span, b.park);
  }
  // Ball 4 parks below the fall-out zone, where no player comes alive.
  EXPECT_GT(balls[3].park, box(*at("MORE2", 1)).bottom);
}

// The route runs to the right: each "movepColl2u" (odd) before the next "movepColl1s" (even),
// "movepColl3u" after them all, "winds" (11) before "windu" (10), the zoom-out before the
// zoom-in and the goal last.
TEST_P(Dt4Document, MarkersLieInTheOrderTheFlagsNeed) {
  for (int k = 2; k <= 9; ++k) EXPECT_GT(at("SWRBG", k)->x(), at("SWRBG", k - 1)->x()) << "zone marker " << k;
  EXPECT_LT(at("SWRBG", 11)->x(), at("SWRBG", 10)->x());
  EXPECT_LT(at("MORE2", 4)->x(), at("MORE2", 5)->x());
  const double goal = at("MORE2", 3)->x();
  for (const char* tag : {"SWRBG", "COLLECT", "ENEMY"})
    for (std::size_t k = 1; k <= doc->spritesByTag(tag).size(); ++k) EXPECT_LT(at(tag, k)->x(), goal) << tag << " " << k;
}

// The slide falls to the right onto ground whose start holds its end marker; both fall-out
// zones lie under the whole course, inside the camera's rectangle.
TEST_P(Dt4Document, TheSlideEndsOnGroundAndTheFallOutZonesLieUnderEveryPit) {
  const Box ramp = box(*at("SLIDET", 1)), end = box(*at("BG3", 1));
  EXPECT_GT(ramp.bottom - ramp.top, 500);
  EXPECT_GE(end.left, ramp.right - 1);
  bool groundUnderEnd = false;
  double lowestGround = -1e9, left = 1e9, right = -1e9;
  for (const Box& s : boxes({"SOLID"})) {
    groundUnderEnd |= s.left <= end.left && s.right >= end.right && std::abs(s.top - end.bottom) < 1;
    lowestGround = std::max(lowestGround, s.bottom);
    left = std::min(left, s.left);
    right = std::max(right, s.right);
  }
  EXPECT_TRUE(groundUnderEnd);
  const Box out1 = box(*at("MORE2", 1)), out2 = box(*at("MORE2", 2));
  EXPECT_GT(out1.top, lowestGround);
  EXPECT_LT(out1.bottom, 3400);
  EXPECT_LE(out1.left, left);
  EXPECT_NEAR(out1.right, out2.left, 1);
  EXPECT_GE(out2.right, right);
  EXPECT_LT(out2.right, 27000);
}

INSTANTIATE_TEST_SUITE_P(BothModes, Dt4Document, ::testing::Values("dt4b", "dt4bChallenge"));

}  // namespace
