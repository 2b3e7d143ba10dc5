#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 2's document, loaded as the game loads it, holds what both variants take from it
// beyond the bare counts: the bodies the rules expect, the animations the code runs, the
// screen overlays, the markers in the order the zone flags need, bridges the collapse can
// index, balls that park out of reach and show on their enemies' walks, a slide that ends on
// its marker, the stars' open sky, a course closed below and the goal at its end.
class Urb2fDocument : public DocumentTest {
 protected:
  Urb2fDocument() : DocumentTest("urb2f") {}
};

TEST_F(Urb2fDocument, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> least[] = {
      {"LEVELSWITCH", 10}, {"NORMAL", 10}, {"CHALLENGE", 1}, {"MORE2", 1},  {"TESTBG", 5},    {"HIGH", 4},
      {"RANDOM2T", 18},    {"SOLID", 1},   {"SPAWN", 1},     {"SLIDET", 1}, {"MOVEP", 21},    {"BUTTON", 27},
      {"COLLECT", 8},      {"ABALL", 5},   {"ENEMY", 11},    {"MAINCHAR", 1}, {"CAR", 2},     {"LS2REMOVE", 21},
      {"EFFECT", 6}};
  for (const auto& [tag, count] : least) EXPECT_GE(doc->spritesByTag(tag).size(), count) << tag;
  EXPECT_NE(doc->parallaxByName("Parallax_1"), nullptr);
  auto player = at("MAINCHAR", 1);
  ASSERT_TRUE(player);
  EXPECT_NEAR(player->x(), -750, 0.01);
  EXPECT_NEAR(player->y(), 280, 0.01);
}

// Markers, pickups and balls only report contacts; the bridges, the ramp, the ground and car
// 1 carry the player; car 2 is no ground in this level, so it has no body to stand on; the
// code gives the player and the enemies their bodies; decor and screen sprites have none.
TEST_F(Urb2fDocument, BodiesAreWhatTheRulesExpect) {
  expectBodies({
      {{"RANDOM2T", 1, 18}, sensor}, {{"SPAWN", 1, 1}, sensor},    {{"COLLECT", 1, 8}, sensor},
      {{"ABALL", 1, 5}, sensor},     {{"CHALLENGE", 1, 1}, sensor}, {{"MOVEP", 1, 21}, solid},
      {{"SLIDET", 1, 1}, solid},     {{"SOLID", 1, 1}, solid},      {{"CAR", 1, 1}, solid},
      {{"CAR", 2, 2}, none},         {{"ENEMY", 1, 11}, none},      {{"MAINCHAR", 1, 1}, none},
      {{"HIGH", 1, 4}, none},        {{"BUTTON", 1, 27}, none},     {{"TESTBG", 1, 5}, none},
      {{"LS2REMOVE", 1, 21}, none},  {{"EFFECT", 1, 6}, none},      {{"MORE2", 1, 1}, none},
      {{"LEVELSWITCH", 1, 10}, none}, {{"NORMAL", 1, 10}, none},
  });
  // The collapse turns the bridges' pieces dynamic itself.
  for (int k = 1; k <= 21; ++k)
    EXPECT_EQ(engine::physics::bodyOf(*at("MOVEP", k))->type(), engine::physics::BodyType::staticBody) << "MOVEP " << k;
  // The pass-through rule holds a one-way piece only when it is thin.
  for (int k = 1; k <= 21; ++k) EXPECT_LE(at("MOVEP", k)->height(), 16.01) << "MOVEP " << k;
}

TEST_F(Urb2fDocument, CarriesTheAnimationsTheCodeRuns) {
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat", "hslide"}},
      {{"ENEMY", 1, 11}, {"enemy1run", "enemy1attack1", "enemy1defeat", "enemy1idle"}},
      {{"LEVELSWITCH", 1, 10}, {"starflash3Final"}},
      {{"NORMAL", 1, 10}, {"starflash3Final"}},
      {{"HIGH", 1, 3}, {"fireoverlay"}},
      {{"HIGH", 4, 4}, {"windoverlay"}},
  });
}

// The overlays stay fixed on screen: they must cover the widest screen from its left edge
// (the pause image starts at -110) to its right and the tallest from top to bottom.
TEST_F(Urb2fDocument, OverlaysCoverEveryScreen) {
  for (int k = 1; k <= 4; ++k) {
    const Box b = box(*at("HIGH", k));
    SCOPED_TRACE(k);
    EXPECT_LE(b.left, -110);
    EXPECT_GE(b.right, 600);
    EXPECT_LE(b.top, 0);
    EXPECT_GE(b.bottom, 362);
  }
}

// Enemies and balls walk from load (the pause holds and resumes their paths); ball K walks
// beside enemy K, shows at about its enemy's height and parks inside solid ground wherever
// it is along its walk. The animated decor stands: the pause holds no path of it.
TEST_F(Urb2fDocument, BallsShowOnTheirEnemiesWalksAndParkOutOfReach) {
  for (const Range r : {Range{"ENEMY", 1, 11}, Range{"ABALL", 1, 5}})
    for (int k = r.from; k <= r.to; ++k) {
      auto s = at(r.tag, k);
      ASSERT_TRUE(s && s->hasPath()) << r.tag << " " << k;
      EXPECT_TRUE(s->pathRunning()) << r.tag << " " << k;
    }
  for (int k = 1; k <= 21; ++k) EXPECT_FALSE(at("LS2REMOVE", k)->hasPath()) << "LS2REMOVE " << k;

  const struct {
    double park, show;
  } balls[] = {{745, -8}, {490, -332}, {545, -576}, {620, -722}, {800, -790}};
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    expectParkedInsideSolid(expectBallBesideItsEnemy(k, balls[k - 1].show), balls[k - 1].park);
  }
}

TEST_F(Urb2fDocument, MarkersBridgesAndTheSlideLieInTheOrderTheRulesNeed) {
  // Zone markers 1 to 16 one after another along the route; the wind goes on (18) before it
  // goes off (17); the start lies before them all.
  for (int k = 2; k <= 16; ++k) EXPECT_LT(at("RANDOM2T", k - 1)->x(), at("RANDOM2T", k)->x()) << k;
  EXPECT_LT(at("RANDOM2T", 18)->x(), at("RANDOM2T", 17)->x());
  EXPECT_LT(at("MAINCHAR", 1)->x(), at("RANDOM2T", 1)->x());

  // Each bridge: pieces 1, 2, 3 side by side from left to right at one height, so that the
  // one the player meets last, and leaves from, is the third.
  for (int t = 0; t < 7; ++t) {
    SCOPED_TRACE("bridge " + std::to_string(t + 1));
    const Box p1 = box(*at("MOVEP", 3 * t + 1)), p2 = box(*at("MOVEP", 3 * t + 2)), p3 = box(*at("MOVEP", 3 * t + 3));
    EXPECT_NEAR(p1.right, p2.left, 0.5);
    EXPECT_NEAR(p2.right, p3.left, 0.5);
    EXPECT_NEAR(p1.top, p3.top, 0.5);
    EXPECT_NEAR(p2.top, p3.top, 0.5);
  }

  // The slide runs to the left: every ramp's end marker stands at its lower left foot, on
  // the floor the ramp throws the player to, and up to the ramp's foot, so that nobody
  // leaves the ramp without crossing it.
  const std::vector<Box> floors = boxes({"SOLID"});
  const auto ramps = doc->spritesByTag("SLIDET");
  const auto ends = doc->spritesByTag("SPAWN");
  for (std::size_t k = 1; k <= ramps.size(); ++k) {
    const Box ramp = box(*ramps.at(k));
    bool ended = false;
    for (std::size_t j = 1; j <= ends.size(); ++j) {
      const Box end = box(*ends.at(j));
      bool onFloor = false;
      for (const Box& f : floors) onFloor |= std::abs(f.top - end.bottom) < 1 && f.left <= end.left && end.right <= f.right;
      ended |= onFloor && end.right <= ramp.left && ramp.left - end.right < 40 && end.top <= ramp.bottom;
    }
    EXPECT_TRUE(ended) << "slide " << k << " has no end marker at its foot";
  }
}

TEST_F(Urb2fDocument, StarsInOpenSkyOverACourseClosedBelowWithTheGoalLast) {
  // Stars start inside the rectangle their flashes move them in, and nothing that stands
  // reaches into it.
  constexpr double skyLeft = 5, skyRight = 6783, skyTop = -1195, skyBottom = -300;
  for (const char* tag : {"LEVELSWITCH", "NORMAL"})
    for (int k = 1; k <= 10; ++k) {
      auto s = at(tag, k);
      EXPECT_TRUE(s->x() >= skyLeft && s->x() <= skyRight && s->y() >= skyTop && s->y() <= skyBottom) << tag << " " << k;
    }
  for (const Box& f : boxes({"SOLID", "JUMPLTF", "MOVEP", "SLIDET", "CAR"}))
    if (f.right > skyLeft && f.left < skyRight) {
      EXPECT_GT(f.top, skyBottom) << "a floor at x " << f.left << ".." << f.right;
    }

  // The goal after everything the player takes, meets or crosses.
  auto goal = at("CHALLENGE", 1);
  for (const char* tag : {"COLLECT", "ENEMY", "RANDOM2T", "MOVEP", "SLIDET", "SPAWN", "CAR"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) EXPECT_LT(list.at(k)->x(), goal->x()) << tag << " " << k;
  }

  // Solid ground under every point between the end walls, inside the camera's bottom, and
  // walls that rise higher than a jump over the floors at either end.
  const Walls w = expectClosedBelow({"SOLID", "JUMPLTF", "MOVEP", "CAR"}, 3400);
  auto player = at("MAINCHAR", 1);
  EXPECT_LT(w.left.right, player->x());
  EXPECT_GT(w.right.left, goal->x());
  EXPECT_LT(w.left.top, player->y() - 300);
  EXPECT_LT(w.right.top, w.highestFloor - 150);
}

}  // namespace
