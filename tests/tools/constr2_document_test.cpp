#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 9's two documents, loaded as the game loads them, hold what the variants take from
// them beyond the bare counts: bodies the rules expect (a bridge that is a plain one-way
// platform under a transparent layer, markers and keys that only report), the animations the
// code runs, balls parked out of reach, the markers, key and gates in the order of the route,
// and a course closed below with the goal last.
class Constr2Document : public DocumentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Constr2Document() : DocumentTest(GetParam()) {}
  bool twin() const { return std::string(GetParam()) == "constr2Challenge"; }
};

TEST_P(Constr2Document, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> least[] = {
      {"SPAWN", 24},  {"BG2", 5},     {"LS2REMOVE", 1}, {"MOVEP", 6},    {"SLIDET", 2},  {"TESTBG", 1},
      {"MORE2", 1},   {"COLLECT", 5}, {"ABALL", 5},     {"ENEMY", 14},   {"MAINCHAR", 1}, {"HIGH", 1},
      {"BUTTON", 24}};
  for (const auto& [tag, count] : least) EXPECT_GE(doc->spritesByTag(tag).size(), count) << tag;
  EXPECT_NE(doc->parallaxByName("Parallax_1"), nullptr);
  // Tags the level never fetches would stay fixed on screen.
  for (const char* tag : {"DEFAULTOVER", "LEVELSWITCH", "NORMAL", "RANDOM2T", "MORE", "BGG3"})
    EXPECT_TRUE(doc->spritesByTag(tag).empty()) << tag;
  EXPECT_EQ(doc->spritesByTag("CHALLENGE").size(), twin() ? 7u : 0u);
  for (int k = 1; k <= 24; ++k) {
    auto load = at("SPAWN", k);
    EXPECT_TRUE(load->hasPath() && load->pathRunning()) << "SPAWN " << k;
  }
}

TEST_P(Constr2Document, BodiesAreWhatTheRulesExpect) {
  std::vector<BodyCase> cases = {
      {{"SLIDET", 1, 2}, sensor},  {{"TESTBG", 1, 1}, sensor},   {{"COLLECT", 1, 5}, sensor},
      {{"ABALL", 1, 5}, sensor},   {{"MORE2", 1, 1}, sensor},    {{"MOVEP", 1, 4}, solid},
      {{"MOVEP", 5, 5}, none},     {{"MOVEP", 6, 6}, solid},     {{"LS2REMOVE", 1, 1}, none},
      {{"ENEMY", 1, 14}, none},    {{"MAINCHAR", 1, 1}, none},   {{"HIGH", 1, 1}, none},
      {{"BUTTON", 1, 24}, none},   {{"SPAWN", 1, 24}, none},     {{"BG2", 1, 5}, none},
  };
  if (twin()) {
    cases.push_back({{"CHALLENGE", 1, 1}, solid});
    cases.push_back({{"CHALLENGE", 2, 3}, none});
    cases.push_back({{"CHALLENGE", 4, 4}, solid});
    cases.push_back({{"CHALLENGE", 5, 6}, none});
    cases.push_back({{"CHALLENGE", 7, 7}, sensor});
  }
  expectBodies(cases);
  // The pass-through rule holds a one-way board only when it is thin.
  for (const char* tag : {"JUMPLTF", "MOVEP"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) {
      if (!engine::physics::bodyOf(*list.at(k))) continue;  // the bridge's cable
      EXPECT_LE(list.at(k)->height(), 16.01) << tag << " " << k;
    }
  }
  // The revealed pieces are unseen until the key: the bridge's layer is transparent, the
  // twin's open bars hidden.
  for (int k = 5; k <= 6; ++k) EXPECT_EQ(at("MOVEP", k)->alpha(), 0) << "MOVEP " << k;
  if (twin()) {
    for (int k = 5; k <= 6; ++k) EXPECT_FALSE(at("CHALLENGE", k)->visible()) << "CHALLENGE " << k;
  }
}

TEST_P(Constr2Document, CarriesTheAnimationsTheCodeRuns) {
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat"}},
      {{"ENEMY", 1, 14}, {"enemy1run", "enemy1attack1", "enemy1defeat", "enemy1idle"}},
      {{"COLLECT", 1, 2}, {"heartn"}},
      {{"BG2", 1, 5}, {"starflash3Final"}},
      {{"HIGH", 1, 1}, {"dustoverlay"}},
  });
}

// Enemies and balls walk from load; ball K walks beside enemy K at its show height. Balls 1
// to 4 park inside solid ground; ball 5 parks higher over every floor under its span than a
// jump takes the player's head.
TEST_P(Constr2Document, BallsShowOnTheirEnemiesWalksAndParkOutOfReach) {
  for (const Range r : {Range{"ENEMY", 1, 14}, Range{"ABALL", 1, 5}})
    for (int k = r.from; k <= r.to; ++k) {
      auto s = at(r.tag, k);
      ASSERT_TRUE(s && s->hasPath()) << r.tag << " " << k;
      EXPECT_TRUE(s->pathRunning()) << r.tag << " " << k;
    }
  const struct {
    double park, show;
  } balls[] = {{-748, -1047}, {-1736, -2030}, {735, -2759}, {1150, -3434}, {-5850, -4112}};
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    expectParkedInsideSolid(expectBallBesideItsEnemy(k, balls[k - 1].show), balls[k - 1].park);
  }
  constexpr double kHeadAtApex = 90 + 140;  // the player's height and a jump's rise
  const BallSpan span = expectBallBesideItsEnemy(5, balls[4].show);
  for (const Box& f : boxes({"SOLID", "JUMPLTF", "MOVEP"}))
    if (f.right > span.from && f.left < span.to) {
      EXPECT_GT(f.top - kHeadAtApex, balls[4].park + span.half + 50) << "a floor at x " << f.left << ".." << f.right;
    }
}

TEST_P(Constr2Document, MarkersKeysAndGatesLieInTheRoutesOrder) {
  auto player = at("MAINCHAR", 1);
  EXPECT_NEAR(player->x(), 150, 0.01);
  EXPECT_NEAR(player->y(), 100, 0.01);
  // The haze's markers: the clearing one first, then the one that brings it.
  EXPECT_LT(player->x(), at("SLIDET", 1)->x());
  EXPECT_LT(at("SLIDET", 1)->x(), at("SLIDET", 2)->x());

  // The white key lies before the bridge, on the floor that ends at the gap; no floor but the
  // bridge lies in the gap, which is wider than a jump carries.
  const Box bridge = box(*at("MOVEP", 6));
  EXPECT_LT(at("TESTBG", 1)->x(), bridge.left);
  double gapLeft = -1e9, gapRight = 1e9;
  for (const Box& f : boxes({"SOLID", "JUMPLTF", "MOVEP"})) {
    if (std::abs(f.top - bridge.top) > 100 || (f.left == bridge.left && f.right == bridge.right)) continue;
    if (f.right <= bridge.left) gapLeft = std::max(gapLeft, f.right);
    if (f.left >= bridge.right) gapRight = std::min(gapRight, f.left);
  }
  EXPECT_GT(gapRight - gapLeft, 1050);
  EXPECT_LT(bridge.left - gapLeft, 400);
  EXPECT_LT(gapRight - bridge.right, 400);

  auto goal = at("MORE2", 1);
  EXPECT_GT(goal->x(), bridge.right);
  for (const char* tag : {"COLLECT", "ENEMY", "SLIDET", "TESTBG"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) EXPECT_LT(list.at(k)->x(), goal->x()) << tag << " " << k;
  }
  if (twin()) {
    // The challenge key before both gates, which stand on their floors higher than a jump.
    for (int k : {1, 4}) {
      const Box gate = box(*at("CHALLENGE", k));
      EXPECT_LT(at("CHALLENGE", 7)->x(), gate.left) << "gate " << k;
      EXPECT_GT(gate.bottom - gate.top, 250) << "gate " << k;
      EXPECT_LT(gate.right, goal->x()) << "gate " << k;
    }
  }

  // Solid ground under every point between the end walls, inside the camera's bottom, and
  // walls higher than a jump over the floors at either end.
  const Walls w = expectClosedBelow({"SOLID", "JUMPLTF", "MOVEP"}, 3400);
  EXPECT_LT(w.left.right, player->x());
  EXPECT_GT(w.right.left, goal->x());
  EXPECT_LT(w.left.top, player->y() - 300);
  EXPECT_LT(w.right.top, goal->y() - 300);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Constr2Document, ::testing::Values("constr2", "constr2Challenge"));

}  // namespace
