#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 11's two documents, loaded as the game loads them: the bodies the rules expect, the
// movers waiting for the trigger, balls parked inside the ground, the winds on before off,
// every slide ending on its marker with a stop after it along the way the route goes, the
// key before its gate, the pit over the fall-out zone, and all of it inside the camera's
// rectangle.
class Swr2Document : public DocumentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Swr2Document() : DocumentTest(GetParam()) {}
  bool twin() const { return std::string(GetParam()) == "swr2challenge"; }
  int gate() const { return twin() ? 1 : 0; }  // BG3 positions shift by the twin's gate
};

TEST_P(Swr2Document, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> least[] = {
      {"MORE", 86},     {"CHALLENGE", 71}, {"LS2REMOVE", 1}, {"SOLID", 1},     {"SLIDET", 5}, {"COLLECT", 6},
      {"ABALL", 4},     {"ENEMY", 14},     {"MAINCHAR", 1},  {"MORE2", 4},     {"RANDOM2T", 2}, {"NORMAL", 6},
      {"LEVELSWITCH", 3}, {"HIGH", 6},     {"BUTTON", 24},   {"TESTBG", 3}};
  for (const auto& [tag, count] : least) EXPECT_GE(doc->spritesByTag(tag).size(), count) << tag;
  EXPECT_EQ(doc->spritesByTag("DEFAULTOVER").size(), 24u);
  EXPECT_EQ(doc->spritesByTag("BG3").size(), twin() ? 4u : 2u);
  EXPECT_NE(doc->parallaxByName("Parallax_2"), nullptr);
  auto player = at("MAINCHAR", 1);
  EXPECT_NEAR(player->x(), -4000, 0.01);
  EXPECT_NEAR(player->y(), -840, 0.01);
  // The band is the water tile about 160 wide, so the level's scale of about 4.9 spans a 21:9
  // screen.
  EXPECT_NEAR(at("HIGH", 5)->width(), 160, 5);
}

TEST_P(Swr2Document, BodiesAreWhatTheRulesExpect) {
  std::vector<BodyCase> cases = {
      {{"LS2REMOVE", 1, 1}, sensor}, {{"COLLECT", 1, 6}, sensor},   {{"ABALL", 1, 4}, sensor},  {{"SPAWN", 1, 5}, sensor},
      {{"SLIDET", 1, 2}, solid},     {{"SLIDET", 3, 5}, sensor},    {{"NORMAL", 1, 6}, sensor}, {{"DEFAULTOVER", 1, 24}, sensor},
      {{"ENEMY", 1, 14}, none},      {{"MAINCHAR", 1, 1}, none},    {{"MORE2", 1, 4}, none},    {{"RANDOM2T", 1, 4}, none},
      {{"HIGH", 1, 6}, none},        {{"LEVELSWITCH", 1, 3}, none}, {{"BUTTON", 1, 24}, none},  {{"MORE", 1, 86}, none},
      {{"CHALLENGE", 1, 71}, none},  {{"BG3", 1 + gate(), 2 + gate()}, sensor}};
  if (twin()) cases.push_back({{"BG3", 1, 1}, solid});
  if (twin()) cases.push_back({{"BG3", 4, 4}, sensor});
  expectBodies(cases);
}

TEST_P(Swr2Document, CarriesTheAnimationsTheCodeRuns) {
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat", "hslide"}},
      {{"ENEMY", 1, 14}, {"enemy1run", "enemy1attack1", "enemy1defeat"}},
      {{"MORE", 1, 86}, {"swrdrip"}},
      {{"CHALLENGE", 1, 71}, {"swrdrip"}},
      {{"MORE2", 1, 4}, {"swrbat"}},
      {{"HIGH", 1, 1}, {"highwaterdeep"}},
      {{"LEVELSWITCH", 2, 3}, {"windoverlay"}},
      {{"COLLECT", 1, 3}, {"heartn"}},
  });
}

// The roosting bats wait for the trigger, the others fly from load; each companion flies
// over its enemy's walk.
TEST_P(Swr2Document, MoversWaitAndCompanionsFlyWithTheirEnemies) {
  for (int k = 1; k <= 2; ++k) {
    ASSERT_TRUE(at("RANDOM2T", k)->hasPath()) << k;
    EXPECT_FALSE(at("RANDOM2T", k)->pathRunning()) << k;
    EXPECT_LT(at("LS2REMOVE", 1)->x(), at("RANDOM2T", k)->x()) << "the trigger before the movers";
  }
  expectWalkingFromLoad({{"RANDOM2T", 3, 4}, {"MORE2", 1, 4}, {"ENEMY", 1, 14}});
  for (int k = 1; k <= 4; ++k) {
    const auto [from, to] = walk(*at("ENEMY", k));
    auto bat = at("MORE2", k);
    EXPECT_NEAR(bat->x(), from, 1) << k;
    EXPECT_LT(bat->y(), at("ENEMY", k)->y() - 50) << k;
    EXPECT_GT(to, from) << k;
  }
}

TEST_P(Swr2Document, BallsParkInsideTheGroundOrTheCeiling) {
  const struct {
    int k;
    double show, park;
  } balls[] = {{1, -789, -1100}, {2, 1474, 1789}, {3, 2390, 2700}, {4, 2391, 2700}};
  for (const auto& b : balls) {
    SCOPED_TRACE("ball " + std::to_string(b.k));
    expectParkedInsideSolid(expectBallBesideItsEnemy(b.k, b.show), b.park);
  }
}

// The route runs right along the top and the channel, left through the lower channel and
// the bottom tunnel: each zone's on marker first, each slide's end then its stop marker.
TEST_P(Swr2Document, MarkersLieInTheOrderOfTheRoute) {
  const struct {
    int on, off, dir;
  } winds[] = {{1, 2, 1}, {3, 4, -1}, {5, 6, -1}};
  for (const auto& w : winds)
    EXPECT_GT((at("NORMAL", w.off)->x() - at("NORMAL", w.on)->x()) * w.dir, 0) << "NORMAL " << w.on;
  const struct {
    int end, stop, dir;
  } ends[] = {{1, 16, 1}, {2, 17, -1}, {3, 18, -1}, {4, 19, -1}, {5, 20, -1}};
  for (const auto& e : ends) {
    const Box end = box(*at("SPAWN", e.end)), stop = box(*at("DEFAULTOVER", e.stop));
    EXPECT_GE(e.dir > 0 ? stop.left - end.left : end.right - stop.right, 0) << "SPAWN " << e.end;
    EXPECT_NEAR(stop.bottom, end.bottom, 1) << "on the same floor, SPAWN " << e.end;
  }
  // The ramps run down to their ends; each lock marker stands over the end it falls to.
  const Box right = box(*at("SLIDET", 1)), left = box(*at("SLIDET", 2));
  EXPECT_GT(at("SPAWN", 1)->x(), right.right);
  EXPECT_LT(at("SPAWN", 3)->x(), left.left);
  const std::pair<int, int> drops[] = {{3, 2}, {4, 4}, {5, 5}};
  for (const auto& [lock, end] : drops) {
    const Box l = box(*at("SLIDET", lock)), e = box(*at("SPAWN", end));
    EXPECT_TRUE(l.left >= e.left && l.right <= e.right && l.bottom < e.top) << "SLIDET " << lock;
  }
  if (twin()) {
    const Box gateBox = box(*at("BG3", 1));
    EXPECT_LT(at("BG3", 4)->x(), gateBox.left);
    EXPECT_GT(at("BG3", 4)->x(), at("MAINCHAR", 1)->x());
    EXPECT_GT(gateBox.bottom - gateBox.top, 250);
  }
}

TEST_P(Swr2Document, ThePitFallsIntoTheOutZoneAndTheCourseStaysInTheFrame) {
  const Box out = box(*at("BG3", 1 + gate()));
  const double start = at("MAINCHAR", 1)->y() + 45;
  EXPECT_GT(out.top, start + 200);
  const double pit = (out.left + out.right) / 2;
  for (const Box& s : boxes({"SOLID"})) {
    EXPECT_LT(s.bottom, 5400);
    EXPECT_FALSE(s.left < pit && s.right > pit && s.top > start && s.top < out.top) << "ground over the pit at " << s.left;
  }
  const Box goal = box(*at("BG3", 2 + gate()));
  for (const char* tag : {"ENEMY", "COLLECT", "SPAWN", "NORMAL"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) EXPECT_LT(list.at(k)->y(), 5400) << tag << " " << k;
  }
  EXPECT_GT(goal.top, 4000) << "the goal at the bottom of the course";
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Swr2Document, ::testing::Values("swr2", "swr2challenge"));

}  // namespace
