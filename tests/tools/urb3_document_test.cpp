#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 4's document, loaded as the game loads it, holds what both variants take from it
// beyond the bare counts: the bodies the rules expect, the animations the code runs, bridges
// the collapse can index, balconies over the floors the player walks behind them, the paths
// the pause holds, balls that show on their enemies' walks, the stars' open sky, a course
// closed below and the goal at its end.
class Urb3Document : public DocumentTest {
 protected:
  Urb3Document() : DocumentTest("urb3") {}
};

TEST_F(Urb3Document, HoldsEverySpriteTheLevelIndexesAndNothingItLeaves) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> least[] = {
      {"SPAWN", 11},   {"NORMAL", 11}, {"MORE", 17},  {"TESTBG", 2},    {"MOVEP", 15}, {"BUTTON", 27}, {"MORE2", 5},
      {"COLLECT", 7},  {"ENEMY", 12},  {"HIGH", 4},   {"EFFECT", 2},    {"SOLID", 1},  {"MAINCHAR", 1}};
  for (const auto& [tag, count] : least) EXPECT_GE(doc->spritesByTag(tag).size(), count) << tag;
  // Exactly five balls: enemy 6's hold of a sixth ball then acts on nothing.
  EXPECT_EQ(doc->spritesByTag("ABALL").size(), 5u);
  for (const char* tag : {"CAR", "LEVELSWITCH", "LS2REMOVE", "RANDOM2T", "CHALLENGE", "BGG2", "BGG3"})
    EXPECT_TRUE(doc->spritesByTag(tag).empty()) << tag;
  EXPECT_NE(doc->parallaxByName("Parallax_1"), nullptr);
  auto player = at("MAINCHAR", 1);
  ASSERT_TRUE(player);
  EXPECT_NEAR(player->x(), -850, 0.01);
  EXPECT_NEAR(player->y(), 231, 0.01);
}

// Markers, pickups, balls and balconies only report contacts; the bridges and the ground
// carry the player; the code gives the player and the enemies their bodies; decor, stars,
// lights, spinners and screen sprites have none.
TEST_F(Urb3Document, BodiesAreWhatTheRulesExpect) {
  expectBodies({
      {{"MORE2", 1, 5}, sensor},   {{"COLLECT", 1, 7}, sensor}, {{"ABALL", 1, 5}, sensor},  {{"HIGH", 1, 4}, sensor},
      {{"MOVEP", 1, 15}, solid},   {{"SOLID", 1, 1}, solid},    {{"ENEMY", 1, 12}, none},   {{"MAINCHAR", 1, 1}, none},
      {{"BUTTON", 1, 27}, none},   {{"TESTBG", 1, 2}, none},    {{"EFFECT", 1, 2}, none},   {{"MORE", 1, 17}, none},
      {{"SPAWN", 1, 11}, none},    {{"NORMAL", 1, 11}, none},
  });
  // The collapse turns the pieces dynamic itself; the pass-through rule holds a one-way
  // piece only when it is thin.
  for (int k = 1; k <= 15; ++k) {
    EXPECT_EQ(engine::physics::bodyOf(*at("MOVEP", k))->type(), engine::physics::BodyType::staticBody) << "MOVEP " << k;
    EXPECT_LE(at("MOVEP", k)->height(), 16.01) << "MOVEP " << k;
  }
}

TEST_F(Urb3Document, CarriesTheAnimationsTheCodeRuns) {
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"}},
      {{"ENEMY", 1, 12}, {"enemy1run", "enemy1attack1", "enemy1defeat", "enemy1idle"}},
      {{"SPAWN", 1, 11}, {"starflash3Final"}},
      {{"NORMAL", 1, 11}, {"starflash3Final"}},
      {{"COLLECT", 1, 1}, {"heartn"}},
  });
}

// Enemies, balls and the two movers walk from load (the pause holds and resumes their
// paths); the animated decor stands. Ball K walks beside enemy K at about its show height;
// the street balls park inside the ground under their walks.
TEST_F(Urb3Document, PathsAndBallsAreWhereThePauseAndTheAttacksNeedThem) {
  for (const Range r : {Range{"ENEMY", 1, 12}, Range{"ABALL", 1, 5}, Range{"MORE", 16, 17}})
    for (int k = r.from; k <= r.to; ++k) {
      auto s = at(r.tag, k);
      ASSERT_TRUE(s && s->hasPath()) << r.tag << " " << k;
      EXPECT_TRUE(s->pathRunning()) << r.tag << " " << k;
    }
  for (int k = 1; k <= 15; ++k) EXPECT_FALSE(at("MORE", k)->hasPath()) << "MORE " << k;

  const double show[] = {-472, -540, -156, 280, 189};
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    const BallSpan span = expectBallBesideItsEnemy(k, show[k - 1]);
    if (k == 4) expectParkedInsideSolid(span, 590);
    if (k == 5) expectParkedInsideSolid(span, 500);
  }
}

TEST_F(Urb3Document, BridgesAndBalconiesStandWhereTheRulesAct) {
  // Each bridge: pieces 1, 2, 3 side by side from left to right at one height, so that the
  // one the player meets last, and leaves from, is the third; a floor lies under it.
  const std::vector<Box> solids = boxes({"SOLID"});
  for (int t = 0; t < 5; ++t) {
    SCOPED_TRACE("bridge " + std::to_string(t + 1));
    const Box p1 = box(*at("MOVEP", 3 * t + 1)), p2 = box(*at("MOVEP", 3 * t + 2)), p3 = box(*at("MOVEP", 3 * t + 3));
    EXPECT_NEAR(p1.right, p2.left, 0.5);
    EXPECT_NEAR(p2.right, p3.left, 0.5);
    EXPECT_NEAR(p1.top, p3.top, 0.5);
    EXPECT_NEAR(p2.top, p3.top, 0.5);
    bool floored = false;
    for (const Box& s : solids) floored |= s.left <= p1.left && p3.right <= s.right && s.top > p1.bottom && s.top < p1.top + 200;
    EXPECT_TRUE(floored) << "nothing close under the bridge";
  }
  // Each balcony hangs over a floor, where a standing player's body meets it and its feet
  // do not.
  const std::vector<Box> floors = boxes({"JUMPLTF"});
  for (int k = 1; k <= 4; ++k) {
    const Box b = box(*at("HIGH", k));
    bool over = false;
    for (const Box& f : floors) over |= f.left <= b.left && b.right <= f.right && b.bottom <= f.top && b.bottom > f.top - 90;
    EXPECT_TRUE(over) << "balcony " << k << " over no floor";
  }
}

TEST_F(Urb3Document, StarsInOpenSkyOverACourseClosedBelowWithTheGoalLast) {
  constexpr double skyLeft = -40, skyRight = 7280, skyTop = -510, skyBottom = -150;
  for (const char* tag : {"SPAWN", "NORMAL"})
    for (int k = 1; k <= 11; ++k) {
      auto s = at(tag, k);
      EXPECT_TRUE(s->x() >= skyLeft && s->x() <= skyRight && s->y() >= skyTop && s->y() <= skyBottom) << tag << " " << k;
    }
  for (const Box& f : boxes({"SOLID", "JUMPLTF", "MOVEP"}))
    if (f.right > skyLeft && f.left < skyRight) {
      EXPECT_GT(f.top, skyBottom) << "a floor at x " << f.left << ".." << f.right;
    }

  // The goal after everything the player takes, meets or crosses; the zoom markers between
  // the start and the goal, in their order along the route.
  auto goal = at("MORE2", 1);
  for (const char* tag : {"COLLECT", "ENEMY", "MOVEP", "HIGH"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) EXPECT_LT(list.at(k)->x(), goal->x()) << tag << " " << k;
  }
  auto player = at("MAINCHAR", 1);
  for (int k = 2; k <= 5; ++k) {
    EXPECT_GT(at("MORE2", k)->x(), k == 2 ? player->x() : at("MORE2", k - 1)->x()) << k;
    EXPECT_LT(at("MORE2", k)->x(), goal->x()) << k;
  }

  const Walls w = expectClosedBelow({"SOLID", "JUMPLTF", "MOVEP"}, 3400);
  EXPECT_LT(w.left.right, player->x());
  EXPECT_GT(w.right.left, goal->x());
  EXPECT_LT(w.left.top, player->y() - 300);
  EXPECT_LT(w.right.top, w.highestFloor - 150);
}

}  // namespace
