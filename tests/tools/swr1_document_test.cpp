#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 10's two documents, loaded as the game loads them: the bodies the rules expect, the
// animations the code runs, balls parked out of reach, keys before their gates, the wind's on
// marker before its off markers, the ramp ending on its markers, the high-water triggers as
// invisible sensors on the course, and a course closed below with the goal last.
class Swr1Document : public DocumentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Swr1Document() : DocumentTest(GetParam()) {}
  bool twin() const { return std::string(GetParam()) == "swr1challenge"; }
};

TEST_P(Swr1Document, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> least[] = {
      {"MORE", 149}, {"CHALLENGE", 21}, {"BG2", 6},      {"SOLID", 1},    {"SLIDET", 1},     {"COLLECT", 5},
      {"ABALL", 5},  {"ENEMY", 15},     {"MAINCHAR", 1}, {"MORE2", 1},    {"BG3", 1},        {"RANDOM2T", 3},
      {"LS2REMOVE", 1}, {"NORMAL", 1},  {"HIGH", 10},    {"BUTTON", 24},  {"LEVELSWITCH", 5}, {"TESTBG", 3}};
  for (const auto& [tag, count] : least) EXPECT_GE(doc->spritesByTag(tag).size(), count) << tag;
  EXPECT_EQ(doc->spritesByTag("DEFAULTOVER").size(), twin() ? 2u : 0u);
  EXPECT_NE(doc->parallaxByName(twin() ? "Parallax2swr1chal" : "Parallax2swr1a"), nullptr);
  auto player = at("MAINCHAR", 1);
  EXPECT_NEAR(player->x(), 143, 0.01);
  EXPECT_NEAR(player->y(), 172, 0.01);
}

TEST_P(Swr1Document, BodiesAreWhatTheRulesExpect) {
  std::vector<BodyCase> cases = {
      {{"RANDOM2T", 1, 3}, sensor}, {{"COLLECT", 1, 5}, sensor}, {{"ABALL", 1, 5}, sensor},  {{"BG3", 1, 1}, sensor},
      {{"SPAWN", 1, 1}, sensor},    {{"HIGH", 2, 8}, sensor},    {{"BG2", 1, 1}, sensor},    {{"BG2", 4, 4}, sensor},
      {{"BG2", 2, 2}, solid},       {{"BG2", 5, 5}, solid},      {{"SLIDET", 1, 1}, solid},  {{"HIGH", 1, 1}, none},
      {{"HIGH", 9, 10}, none},      {{"ENEMY", 1, 15}, none},    {{"MAINCHAR", 1, 1}, none}, {{"MORE2", 1, 1}, none},
      {{"BUTTON", 1, 24}, none},    {{"LS2REMOVE", 1, 1}, none}, {{"MORE", 1, 149}, none},  {{"CHALLENGE", 1, 21}, none},
      {{"NORMAL", 1, 1}, twin() ? solid : none},
  };
  cases.push_back({{"SOLID", 1, static_cast<int>(doc->spritesByTag("SOLID").size())}, solid});
  expectBodies(cases);
  // Out of the view the triggers draw fixed on screen: nothing of them may show.
  for (int k = 2; k <= 8; ++k) EXPECT_FALSE(at("HIGH", k)->visible()) << "HIGH " << k;
}

TEST_P(Swr1Document, CarriesTheAnimationsTheCodeRuns) {
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat", "hslide"}},
      {{"ENEMY", 1, 15}, {"enemy1run", "enemy1attack1", "enemy1defeat", "enemy1idle"}},
      {{"MORE", 1, 149}, {"swrdrip"}},
      {{"CHALLENGE", 1, 21}, {"swrdrip"}},
      {{"MORE2", 1, 1}, {"swrbat"}},
      {{"HIGH", 1, 1}, {"highwaterdeep"}},
      {{"LS2REMOVE", 1, 1}, {"windoverlay"}},
      {{"COLLECT", 1, 2}, {"heartn"}},
  });
}

// Ball 1 parks in a block over the walkway, balls 2 to 5 inside the ground under their
// plinths; enemy 1's bat flies over its walk.
TEST_P(Swr1Document, BallsParkInsideSolidAndTheBatFliesWithEnemyOne) {
  expectParkedInsideSolid(expectBallBesideItsEnemy(1, -1784), -2381);
  for (int k = 2; k <= 5; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    expectParkedInsideSolid(expectBallBesideItsEnemy(k, 131), 590);
  }
  auto bat = at("MORE2", 1);
  ASSERT_TRUE(bat->hasPath());
  EXPECT_TRUE(bat->pathRunning());
  const auto [from, to] = walk(*at("ENEMY", 1));
  EXPECT_NEAR(bat->x(), from, 1);
  EXPECT_LT(bat->y(), at("ENEMY", 1)->y() - 50);
  EXPECT_GT(to, from);
}

TEST_P(Swr1Document, KeysWindRampAndWaterLieInTheOrderTheRulesNeed) {
  const double start = at("MAINCHAR", 1)->x();
  const struct {
    int key, gate;
  } pairs[] = {{1, 2}, {4, 5}};
  for (const auto& p : pairs) {
    const Box gate = box(*at("BG2", p.gate));
    EXPECT_LT(start, at("BG2", p.key)->x());
    EXPECT_LT(at("BG2", p.key)->x(), gate.left);
    EXPECT_GT(gate.bottom - gate.top, 250);
  }
  if (twin()) {
    const Box second = box(*at("NORMAL", 1));
    EXPECT_LT(at("BG2", 1)->x(), second.left);
    EXPECT_GT(second.bottom - second.top, 250);
  }
  EXPECT_LT(at("RANDOM2T", 1)->x(), at("RANDOM2T", 2)->x());
  EXPECT_LT(at("RANDOM2T", 2)->x(), at("RANDOM2T", 3)->x());
  // The ramp runs right and down to its end marker, then the stop marker, then the water.
  const Box ramp = box(*at("SLIDET", 1));
  const double end = at("SPAWN", 1)->x(), stop = at("HIGH", 8)->x();
  EXPECT_GT(end, ramp.right);
  EXPECT_GT(stop, end);
  for (int k = 2; k <= 7; ++k) EXPECT_GT(at("HIGH", k)->x(), stop) << "HIGH " << k;
  auto goal = at("BG3", 1);
  for (const char* tag : {"COLLECT", "ENEMY", "RANDOM2T", "BG2", "HIGH", "SPAWN"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k)
      if (std::string(tag) != "HIGH" || (k >= 2 && k <= 8)) {
        EXPECT_LT(list.at(k)->x(), goal->x()) << tag << " " << k;
      }
  }
  const Walls w = expectClosedBelow({"SOLID", "JUMPLTF"}, 3000);
  EXPECT_LT(w.left.right, start);
  EXPECT_GT(w.right.left, goal->x());
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Swr1Document, ::testing::Values("swr1", "swr1challenge"));

}  // namespace
