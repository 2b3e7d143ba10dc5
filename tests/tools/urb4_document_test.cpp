#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 5's two documents, loaded as the game loads them, hold what the level takes from
// them beyond the bare counts: the bodies the rules expect (markers that only report contacts
// and carry no collision type), the animations the code runs, birds that wait for their
// marker, screen overlays, balls that park out of reach, markers in the order the flags
// need, ramps that end on their markers, the stars' open sky, a closed course and the goal
// at its end.
struct Variant {
  const char* document;
  const char* coin;
};
void PrintTo(const Variant& v, std::ostream* os) { *os << v.document; }

class Urb4Document : public DocumentTest, public ::testing::WithParamInterface<Variant> {
 protected:
  Urb4Document() : DocumentTest(GetParam().document) {}

  double x(const char* tag, int k) const { return at(tag, k)->x(); }
};

TEST_P(Urb4Document, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> least[] = {
      {"SPAWN", 5},   {"NORMAL", 5},  {"CHALLENGE", 1}, {"MORE2", 4},    {"RANDOM2T", 11}, {"SWRBG", 1},
      {"SLIDET", 1},  {"TESTBG", 2},  {"MOVEP", 24},    {"BUTTON", 24},  {"COLLECT", 5},  {"ABALL", 5},
      {"ENEMY", 12},  {"MAINCHAR", 1}, {"LS2REMOVE", 7}, {"EFFECT", 4},  {"SOLID", 1},    {"JUMPLTF", 1}};
  for (const auto& [tag, count] : least) EXPECT_GE(doc->spritesByTag(tag).size(), count) << tag;
  // Tags the level never fetches would stay on screen without a role.
  for (const char* tag : {"CAR", "HIGH", "LEVELSWITCH"}) EXPECT_TRUE(doc->spritesByTag(tag).empty()) << tag;
  EXPECT_NE(doc->parallaxByName("Parallax_1"), nullptr);
  for (int b = 1; b <= 4; ++b) EXPECT_NE(doc->pathByName("bird" + std::to_string(b)), nullptr) << b;
  auto player = at("MAINCHAR", 1);
  ASSERT_TRUE(player);
  EXPECT_NEAR(player->x(), -750, 0.01);
  EXPECT_NEAR(player->y(), 280, 0.01);
}

// The markers, pickups, balls, slide ends and the goal only report contacts, and the markers
// carry no collision type of their own; the ground, ledges and ramps carry the player; the
// code gives the player and the enemies their bodies; the birds, decor and screen sprites
// have none (a screen sprite's body would collide at its screen numbers).
TEST_P(Urb4Document, BodiesAreWhatTheRulesExpect) {
  expectBodies({
      {{"MOVEP", 1, 24}, sensor},    {{"RANDOM2T", 11, 11}, sensor}, {{"COLLECT", 1, 5}, sensor},
      {{"ABALL", 1, 5}, sensor},     {{"CHALLENGE", 1, 1}, sensor},  {{"SWRBG", 1, 2}, sensor},
      {{"SLIDET", 1, 2}, solid},     {{"SOLID", 1, 1}, solid},       {{"JUMPLTF", 1, 1}, solid},
      {{"RANDOM2T", 1, 10}, none},   {{"ENEMY", 1, 12}, none},       {{"MAINCHAR", 1, 1}, none},
      {{"BUTTON", 1, 24}, none},     {{"LS2REMOVE", 1, 7}, none},    {{"EFFECT", 1, 4}, none},
      {{"SPAWN", 1, 5}, none},       {{"NORMAL", 1, 5}, none},       {{"MORE2", 1, 4}, none},
      {{"TESTBG", 1, 2}, none},
  });
  for (int k = 1; k <= 24; ++k) EXPECT_FALSE(at("MOVEP", k)->fields().has("collType")) << "MOVEP " << k;
  // Nothing is a fall-out zone: the level has none.
  for (const std::string& tag : leveldoc::kTags) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) EXPECT_NE(list.at(k)->fields().str("myName"), "out") << tag << " " << k;
  }
}

TEST_P(Urb4Document, CarriesTheAnimationsTheCodeRuns) {
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat", "hslide"}},
      {{"ENEMY", 1, 12}, {"enemy1run", "enemy1attack1", "enemy1defeat", "enemy1idle"}},
      {{"RANDOM2T", 1, 10}, {"birdfly"}},
      {{"COLLECT", 1, 2}, {"heartn"}},
      {{"COLLECT", 3, 5}, {GetParam().coin}},
      {{"SPAWN", 1, 5}, {"starflash3Final"}},
      {{"NORMAL", 1, 5}, {"starflash3Final"}},
      {{"LS2REMOVE", 6, 6}, {"cloudoverlay"}},
      {{"LS2REMOVE", 7, 7}, {"windoverlay"}},
      {{"CHALLENGE", 1, 1}, {"goalflag"}},
  });
  // The pause holds and resume continues the animated decor and overlays: each plays one.
  for (const Range r : {Range{"MORE2", 1, 4}, Range{"LS2REMOVE", 1, 7}})
    for (int k = r.from; k <= r.to; ++k) EXPECT_TRUE(at(r.tag, k)->animationPlaying()) << r.tag << " " << k;
}

// The birds sit still until their marker: each has its flight prepared, not running; the
// enemies and balls walk from load.
TEST_P(Urb4Document, BirdsWaitForTheirMarkerAndEnemiesWalk) {
  const char* flights[] = {"bird1", "bird1", "bird2", "bird2", "bird3", "bird3", "bird3", "bird4", "bird4", "bird4"};
  for (int k = 1; k <= 10; ++k) {
    auto b = at("RANDOM2T", k);
    EXPECT_EQ(b->pathName(), flights[k - 1]) << "bird " << k;
    EXPECT_FALSE(b->pathRunning()) << "bird " << k;
  }
  for (const Range r : {Range{"ENEMY", 1, 12}, Range{"ABALL", 1, 5}})
    for (int k = r.from; k <= r.to; ++k) {
      auto s = at(r.tag, k);
      ASSERT_TRUE(s->hasPath()) << r.tag << " " << k;
      EXPECT_TRUE(s->pathRunning()) << r.tag << " " << k;
    }
}

// The cloud and wind overlays stay fixed on screen: they must cover the widest screen from its
// left edge (the pause image starts at -110) to its right and the tallest from top to bottom.
TEST_P(Urb4Document, CloudAndWindCoverEveryScreen) {
  for (int k = 6; k <= 7; ++k) {
    const Box b = box(*at("LS2REMOVE", k));
    SCOPED_TRACE(k);
    EXPECT_LE(b.left, -110);
    EXPECT_GE(b.right, 600);
    EXPECT_LE(b.top, 0);
    EXPECT_GE(b.bottom, 362);
  }
}

TEST_P(Urb4Document, BallsShowOnTheirEnemiesWalksAndParkOutOfReach) {
  const struct {
    double park, show;
  } balls[] = {{573, 161}, {750, -458}, {573, 160}, {750, -289}, {573, 162}};
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    expectParkedInsideSolid(expectBallBesideItsEnemy(k, balls[k - 1].show), balls[k - 1].park);
  }
}

// Walking the route from left to right crosses the markers in an order where every one acts
// on its flag (the first, a "movepColl2u", shows what the build shows already): the zone's
// flag alternates from it, the cloud's from "cloudU2", and the wind starts before it stops. Each marker stands across the whole way, higher than a jump over its floor, so no
// jump skips one.
TEST_P(Urb4Document, MarkersLieInTheOrderTheirFlagsNeed) {
  struct Marker {
    double x;
    int k;
  };
  std::vector<Marker> route;
  for (int k = 1; k <= 24; ++k) route.push_back({x("MOVEP", k), k});
  std::sort(route.begin(), route.end(), [](auto& a, auto& b) { return a.x < b.x; });
  EXPECT_LT(at("MAINCHAR", 1)->x(), route.front().x);

  int zone = 1, cloud = 1;  // the flags as the build sets them
  bool wind = false, windStarted = false;
  for (const Marker& m : route) {
    SCOPED_TRACE("MOVEP " + std::to_string(m.k));
    if (m.k <= 16) {
      const bool leave = m.k % 2 == 1;  // "movepColl2u" acts at 1, "movepColl1s" at 0
      EXPECT_EQ(zone, leave ? 1 : 0);
      zone = leave ? 0 : 1;
    } else if (m.k <= 22) {
      const bool leave = m.k == 17 || m.k == 19 || m.k == 21;  // "cloudU2", "cloudU" act at 1
      EXPECT_EQ(cloud, leave ? 1 : 0);
      cloud = leave ? 0 : 1;
    } else if (m.k == 24) {
      wind = windStarted = true;
    } else {
      EXPECT_TRUE(wind) << "the wind stops before it starts";
      wind = false;
    }
    const Box b = box(*at("MOVEP", m.k));
    EXPECT_GE(b.bottom - b.top, 400);
  }
  EXPECT_TRUE(windStarted);
  EXPECT_FALSE(wind);

  // The birds' marker comes before every bird, so their flight happens ahead of the player.
  for (int k = 1; k <= 10; ++k) EXPECT_LT(x("RANDOM2T", 11), x("RANDOM2T", k)) << "bird " << k;
}

// Every slide runs to the right: its end marker stands at the ramp's lower right foot, on the
// floor the ramp throws the player to and up over the player there, so that nobody leaves the
// ramp without crossing it; and a kerb a little further on, a step up, stops the run-out.
TEST_P(Urb4Document, SlidesEndOnTheirMarkersAndStopAtAKerb) {
  const std::vector<Box> floors = boxes({"SOLID"});
  const auto ramps = doc->spritesByTag("SLIDET");
  const auto ends = doc->spritesByTag("SWRBG");
  ASSERT_EQ(ramps.size(), ends.size());
  for (std::size_t k = 1; k <= ramps.size(); ++k) {
    SCOPED_TRACE("slide " + std::to_string(k));
    const Box ramp = box(*ramps.at(k));
    const Box end = box(*ends.at(k));
    EXPECT_GE(end.left, ramp.right - 0.5);
    EXPECT_LT(end.left - ramp.right, 40);
    EXPECT_LE(end.top, end.bottom - 150);
    bool onFloor = false, kerb = false;
    for (const Box& f : floors) {
      onFloor |= std::abs(f.top - end.bottom) < 1 && f.left <= end.left && end.right <= f.right;
      kerb |= f.left > end.right && f.left - end.right < 400 && end.bottom - f.top > 40 && end.bottom - f.top <= 100;
    }
    EXPECT_TRUE(onFloor);
    EXPECT_TRUE(kerb);
  }
}

TEST_P(Urb4Document, StarsInOpenSkyOverACourseClosedBelowWithTheGoalLast) {
  // Stars start inside the rectangles their flashes move them in, and no floor reaches up
  // into the lower one (the upper lies over it).
  const struct {
    const char* tag;
    double left, right, top, bottom;
  } skies[] = {{"SPAWN", 1210, 6075, -1400, -340}, {"NORMAL", 500, 7000, -470, -250}};
  for (const auto& sky : skies) {
    const auto stars = doc->spritesByTag(sky.tag);
    for (std::size_t k = 1; k <= stars.size(); ++k) {
      auto s = stars.at(k);
      EXPECT_TRUE(s->x() >= sky.left && s->x() <= sky.right && s->y() >= sky.top && s->y() <= sky.bottom)
          << sky.tag << " " << k;
    }
  }
  for (const Box& f : boxes({"SOLID", "JUMPLTF", "SLIDET"}))
    if (f.right > 500 && f.left < 7000) {
      EXPECT_GT(f.top, -250) << "a floor at x " << f.left << ".." << f.right;
    }

  // The goal after everything the player takes, meets or crosses.
  auto goal = at("CHALLENGE", 1);
  for (const char* tag : {"COLLECT", "ENEMY", "RANDOM2T", "MOVEP", "SLIDET", "SWRBG"}) {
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
  EXPECT_LT(w.right.top, w.highestFloor - 150);
}

INSTANTIATE_TEST_SUITE_P(BothModes, Urb4Document,
                         ::testing::Values(Variant{"urb4", "coinsilver"}, Variant{"urb4Challenge", "coingold"}),
                         ::testing::PrintToStringParamName());

}  // namespace
