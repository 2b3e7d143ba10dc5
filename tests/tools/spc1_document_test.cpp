#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 17's two documents, loaded as the game loads them: the bodies the rules expect, the
// animations the code and the pause hold, balls parked inside rock beside their enemies, the
// meteo rollers blocking the corridor only when down, every slide ending downstream, each wind
// stretch on before off, the fall-out zone under the one pit and the goal last.
class Spc1Document : public DocumentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Spc1Document() : DocumentTest(GetParam()) {}
  bool twin() const { return std::string(GetParam()) == "spc1Challenge"; }
  // The top of the highest SOLID under x below y, or a large number where there is none.
  double floorUnder(double x, double below) const {
    double top = 1e9;
    for (const Box& s : boxes({"SOLID"}))
      if (s.left <= x && x <= s.right && s.top >= below) top = std::min(top, s.top);
    return top;
  }
};

TEST_P(Spc1Document, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> exactly[] = {
      {"MORE2", 24},  {"CHALLENGE", 12}, {"RANDOM2T", 20}, {"LS2REMOVE", 4}, {"COLLECT", 7},     {"ABALL", 6},
      {"SLIDET", 4},  {"BUTTON", 24},    {"ENEMY", 17},    {"MAINCHAR", 1}, {"NORMAL", 8},      {"LEVELSWITCH", 2},
      {"DEFAULTOVER", 14}, {"HIGH", 0},  {"BGG2", twin() ? 0u : 3u}, {"MORE", twin() ? 1u : 0u}};
  for (const auto& [tag, count] : exactly) EXPECT_EQ(doc->spritesByTag(tag).size(), count) << tag;
  EXPECT_NE(doc->parallaxByName("Parallax_1"), nullptr);
  auto player = at("MAINCHAR", 1);
  EXPECT_NEAR(player->x(), 43, 0.01);
  EXPECT_NEAR(player->y(), 272, 0.01);
}

TEST_P(Spc1Document, BodiesAreWhatTheRulesExpect) {
  std::vector<BodyCase> cases = {
      {{"LS2REMOVE", 1, 4}, sensor},   {{"NORMAL", 1, 8}, sensor},      {{"COLLECT", 1, 7}, sensor},
      {{"ABALL", 1, 6}, sensor},       {{"SLIDET", 1, 4}, solid},       {{"DEFAULTOVER", 1, 4}, none},
      {{"DEFAULTOVER", 5, 10}, solid}, {{"DEFAULTOVER", 11, 14}, none}, {{"ENEMY", 1, 17}, none},
      {{"MAINCHAR", 1, 1}, none},      {{"CHALLENGE", 1, 12}, none},    {{"MORE2", 1, 24}, none},
      {{"RANDOM2T", 1, 20}, none},     {{"BUTTON", 1, 24}, none},       {{"LEVELSWITCH", 1, 2}, none},
  };
  cases.push_back({{"SPAWN", 1, static_cast<int>(doc->spritesByTag("SPAWN").size())}, sensor});
  cases.push_back({{"SOLID", 1, static_cast<int>(doc->spritesByTag("SOLID").size())}, solid});
  if (twin()) cases.push_back({{"MORE", 1, 1}, sensor});
  expectBodies(cases);
}

TEST_P(Spc1Document, CarriesTheAnimationsAndPathsTheCodeHolds) {
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat", "hslide"}},
      {{"ENEMY", 1, 17}, {"enemy1run", "enemy1attack1", "enemy1defeat"}},
      {{"DEFAULTOVER", 1, 4}, {"spcbeacon"}},
      {{"DEFAULTOVER", 11, 14}, {"spcbeacon"}},
      {{"CHALLENGE", 1, 12}, {"spcsatellite"}},
      {{"RANDOM2T", 1, 20}, {"spctwinkle"}},
      {{"LEVELSWITCH", 1, 2}, {"windoverlay"}},
  });
  expectWalkingFromLoad({{"CHALLENGE", 1, 12}, {"MORE2", 1, 24}, {"ENEMY", 1, 17}});
}

TEST_P(Spc1Document, EachBallParksInsideRockBesideItsEnemy) {
  const struct {
    double show, park;
  } balls[6] = {{186, 573}, {-665, -323}, {2865, 2326}, {-1159, -1558}, {3204, 3545}, {-1216, -1792}};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    expectParkedInsideSolid(expectBallBesideItsEnemy(k, balls[k - 1].show), balls[k - 1].park);
  }
}

// Down at 2858 a roller leaves the player no room under it; up at 2355 a jump does not reach
// it; the fixed rollers stand on the floor.
TEST_P(Spc1Document, TheMeteoRollersBlockTheCorridorOnlyWhenDown) {
  constexpr double kBody = 90, kJump = 140, kInset = 3.5;  // the roller's octagon inside its picture
  for (int k = 5; k <= 8; ++k) {
    SCOPED_TRACE("roller " + std::to_string(k));
    auto r = at("DEFAULTOVER", k);
    const double half = r->height() / 2 - kInset;
    const double floor = floorUnder(r->x(), 2400);
    EXPECT_DOUBLE_EQ(r->y(), 2355) << "up at load";
    EXPECT_GT(2858 + half, floor - kBody);
    EXPECT_LT(2858 + half, floor);
    EXPECT_LT(2355 + half, floor - kBody - kJump);
  }
  for (int k = 9; k <= 10; ++k) {
    auto r = at("DEFAULTOVER", k);
    EXPECT_NEAR(r->y() + r->height() / 2, floorUnder(r->x(), r->y()), 1) << "roller " << k;
  }
}

TEST_P(Spc1Document, SlidesWindPitAndGoalLieWhereTheRulesNeedThem) {
  // Each ramp ends on a slide end just past its foot, downstream.
  const auto ends = boxes({"SPAWN"});
  for (int k = 1; k <= 4; ++k) {
    const Box ramp = box(*at("SLIDET", k));
    const bool left = k <= 2;
    const double foot = left ? ramp.left : ramp.right;
    bool found = false;
    for (const Box& e : ends)
      found |= (left ? e.right <= foot && e.right > foot - 120 : e.left >= foot && e.left < foot + 120) &&
               std::abs(e.bottom - ramp.bottom) < 30;
    EXPECT_TRUE(found) << "SLIDET " << k << " has no slide end at its foot";
  }
  for (int k = 1; k <= 8; k += 2) EXPECT_LT(at("NORMAL", k)->x(), at("NORMAL", k + 1)->x()) << "NORMAL " << k;
  // The goal after everything the route takes; the fall-out zone fills the one pit.
  const auto goal = at("LS2REMOVE", 2);
  for (const char* tag : {"COLLECT", "ENEMY", "NORMAL", "SLIDET"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) EXPECT_LT(list.at(k)->x(), goal->x()) << tag << " " << k;
  }
  const Box out = box(*at("LS2REMOVE", 1));
  EXPECT_LT(out.bottom, 3400) << "inside the follow rectangle";
  const Walls w = expectClosedBelow({"SOLID", "JUMPLTF"}, 3500);
  for (double x = w.left.right; x <= w.right.left; x += 8)
    if (floorUnder(x, -1e9) > 3300) {
      EXPECT_GE(x, out.left) << "a pit without the fall-out zone at x " << x;
      EXPECT_LE(x, out.right) << "a pit without the fall-out zone at x " << x;
    }
  EXPECT_GT(w.right.left, goal->x());
  EXPECT_LT(w.left.right, at("MAINCHAR", 1)->x());
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Spc1Document, ::testing::Values("spc1", "spc1Challenge"));

}  // namespace
