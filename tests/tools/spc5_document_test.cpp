#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 21's two documents, loaded as the game loads them: the bodies the rules expect (each
// floor's support a sensor just under its two pieces, SLIDET 2 left for the build's body),
// the animations and paths the pause holds, balls parked out of the player's way beside
// their enemies, every slide ending at its foot, each wind on marker before its off marker,
// a fall-out zone under every pit and the goal last.
class Spc5Document : public DocumentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Spc5Document() : DocumentTest(GetParam()) {}
};

TEST_P(Spc5Document, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> exactly[] = {
      {"CAR", 9},      {"MORE2", 5},    {"COLLECT", 5},  {"ABALL", 6},     {"SLIDET", 4},       {"ENEMY", 10},
      {"SPAWN", 10},   {"NORMAL", 8},   {"LEVELSWITCH", 2}, {"BUTTON", 24}, {"BG2", 32},        {"RANDOM2T", 8},
      {"MAINCHAR", 1}, {"LS2REMOVE", 0}, {"CHALLENGE", 0}, {"DEFAULTOVER", 0}, {"MORE", 0}};
  for (const auto& [tag, count] : exactly) EXPECT_EQ(doc->spritesByTag(tag).size(), count) << tag;
  EXPECT_NE(doc->parallaxByName("Parallax_1"), nullptr);
  auto player = at("MAINCHAR", 1);
  EXPECT_NEAR(player->x(), -75, 0.01);
  EXPECT_NEAR(player->y(), 272, 0.01);
}

TEST_P(Spc5Document, BodiesAreWhatTheRulesExpect) {
  std::vector<BodyCase> cases = {
      {{"MORE2", 1, 5}, sensor},   {{"NORMAL", 1, 8}, sensor},  {{"COLLECT", 1, 5}, sensor},
      {{"ABALL", 1, 6}, sensor},   {{"SLIDET", 1, 1}, solid},   {{"SLIDET", 2, 2}, none},
      {{"SLIDET", 3, 3}, solid},   {{"SLIDET", 4, 4}, sensor},  {{"SPAWN", 1, 10}, sensor},
      {{"ENEMY", 1, 10}, none},    {{"MAINCHAR", 1, 1}, none},  {{"BG2", 1, 32}, none},
      {{"RANDOM2T", 1, 8}, none},  {{"BUTTON", 1, 24}, none},   {{"LEVELSWITCH", 1, 2}, none},
  };
  for (int k = 1; k <= 3; ++k) {
    cases.push_back({{"CAR", 3 * k - 2, 3 * k - 1}, solid});
    cases.push_back({{"CAR", 3 * k, 3 * k}, sensor});
  }
  cases.push_back({{"SOLID", 1, static_cast<int>(doc->spritesByTag("SOLID").size())}, solid});
  expectBodies(cases);
}

TEST_P(Spc5Document, EachSupportLiesJustUnderItsTwoPieces) {
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("floor " + std::to_string(k));
    const Box a = box(*at("CAR", 3 * k - 2)), b = box(*at("CAR", 3 * k - 1)), support = box(*at("CAR", 3 * k));
    EXPECT_NEAR(a.right, b.left, 0.5) << "the pieces side by side";
    EXPECT_DOUBLE_EQ(a.top, b.top);
    EXPECT_LE(b.bottom - a.top, 16) << "one-way pieces";
    EXPECT_NEAR(support.top, a.bottom, 0.5);
    EXPECT_GE(support.left, a.left);
    EXPECT_LE(support.right, b.right);
  }
}

TEST_P(Spc5Document, CarriesTheAnimationsAndPathsTheCodeHolds) {
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat", "hslide"}},
      {{"ENEMY", 1, 10}, {"enemy1run", "enemy1attack1", "enemy1defeat"}},
      {{"BG2", 6, 10}, {"spctwinkle"}},
      {{"BG2", 26, 32}, {"spcsatellite"}},
      {{"RANDOM2T", 1, 3}, {"spctwinkle"}},
      {{"RANDOM2T", 4, 4}, {"spcbeacon"}},
      {{"LEVELSWITCH", 1, 2}, {"windoverlay"}},
  });
  expectWalkingFromLoad({{"BG2", 1, 32}, {"ENEMY", 1, 10}});
}

TEST_P(Spc5Document, EachBallParksOutOfTheWayBesideItsEnemy) {
  const struct {
    double show, park;
    bool inRock;
  } balls[6] = {{-1178, -1490, true}, {179, 550, true},     {-1202, -1500, true},
                {-926, 1140, true},   {-1780, -2451, false}, {-1393, -455, true}};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    const BallSpan span = expectBallBesideItsEnemy(k, balls[k - 1].show);
    if (balls[k - 1].inRock)
      expectParkedInsideSolid(span, balls[k - 1].park);
    else
      expectParkedOutOfReach(span, balls[k - 1].park);
  }
}

TEST_P(Spc5Document, SlidesWindPitsAndGoalLieWhereTheRulesNeedThem) {
  // Each ramp ends on a slide end at its foot, downstream: SLIDET 1 to the left, 3 to the right.
  const auto ends = boxes({"SPAWN"});
  for (int k : {1, 3}) {
    const Box ramp = box(*at("SLIDET", k));
    const bool left = k == 1;
    const double foot = left ? ramp.left : ramp.right;
    bool found = false;
    for (const Box& e : ends)
      found |= (left ? e.right <= foot && e.right > foot - 120 : e.left >= foot && e.left < foot + 120) &&
               std::abs(e.bottom - ramp.bottom) < 30;
    EXPECT_TRUE(found) << "SLIDET " << k << " has no slide end at its foot";
  }
  const std::pair<int, int> winds[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  for (auto [on, off] : winds) EXPECT_LT(at("NORMAL", on)->x(), at("NORMAL", off)->x()) << "NORMAL " << on;

  const auto goal = at("MORE2", 3);
  for (const char* tag : {"COLLECT", "ENEMY", "NORMAL", "SLIDET", "CAR"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) EXPECT_LT(list.at(k)->x(), goal->x()) << tag << " " << k;
  }
  // Rock goes deep under every x between the end walls but in the pits, where an "out" waits.
  const std::vector<Box> solids = boxes({"SOLID"}), outs = {box(*at("MORE2", 1)), box(*at("MORE2", 2))};
  for (const Box& o : outs) EXPECT_LT(o.bottom, 3400) << "inside the follow rectangle";
  double leftWall = 1e9, rightWall = -1e9;
  for (const Box& s : solids) {
    leftWall = std::min(leftWall, s.right);
    rightWall = std::max(rightWall, s.left);
  }
  for (double x = leftWall; x <= rightWall; x += 8) {
    bool deep = false, caught = false;
    for (const Box& s : solids) deep |= s.left <= x && x <= s.right && s.bottom > 2000;
    for (const Box& o : outs) caught |= o.left <= x && x <= o.right;
    EXPECT_TRUE(deep || caught) << "a pit without a fall-out zone at x " << x;
  }
  EXPECT_GT(rightWall, goal->x());
  EXPECT_LT(leftWall, at("MAINCHAR", 1)->x());
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Spc5Document, ::testing::Values("spc5", "spc5Challenge"));

}  // namespace
