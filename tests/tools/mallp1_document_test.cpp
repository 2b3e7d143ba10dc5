#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 3's first part, loaded as the game loads it, holds what both variants take from it
// beyond the bare counts: the runners waiting for the trigger and the enemies walking from
// load, the bodies the rules expect (no car is ground), the animations the code runs, balls
// that show on their enemies' walks and park out of reach, the trigger before the runners,
// the highlights in view, a course closed below and the goal at its end.
class Mallp1Document : public DocumentTest {
 protected:
  Mallp1Document() : DocumentTest("mallp1") {}
};

TEST_F(Mallp1Document, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> least[] = {
      {"BUTTON", 17}, {"ENEMY", 11}, {"ABALL", 5},  {"RANDOM2T", 5}, {"MORE", 4},   {"COLLECT", 2}, {"MAINCHAR", 1},
      {"MOVEP", 1},   {"SLIDET", 1}, {"MORE2", 1},  {"TESTBG", 1},   {"HIGH", 3},   {"CAR", 1},     {"SOLID", 1},
      {"JUMPLTF", 1}};
  for (const auto& [tag, count] : least) EXPECT_GE(doc->spritesByTag(tag).size(), count) << tag;
  // The sheet has no clear banner, slots or marks: its seventeenth sprite is the failed banner.
  EXPECT_EQ(doc->spritesByTag("BUTTON").size(), 17u);
  EXPECT_EQ(doc->spritesByTag("MORE2").size(), 1u);
  EXPECT_EQ(doc->spritesByTag("COLLECT").size(), 2u);
  EXPECT_NE(doc->parallaxByName("Parallax_1"), nullptr);
  auto player = at("MAINCHAR", 1);
  ASSERT_TRUE(player);
  EXPECT_NEAR(player->x(), -310, 0.01);
  EXPECT_NEAR(player->y(), 280, 0.01);
}

// The runners stand until the trigger runs their paths; enemies and balls walk from load;
// the decor the pause holds by animation walks no path.
TEST_F(Mallp1Document, RunnersWaitForTheTriggerAndEnemiesWalk) {
  struct Case {
    Range sprites;
    bool path, running;
  } cases[] = {
      {{"RANDOM2T", 1, 5}, true, false}, {{"ENEMY", 1, 11}, true, true}, {{"ABALL", 1, 5}, true, true},
      {{"MORE", 1, 4}, false, false},    {{"HIGH", 1, 3}, false, false}, {{"TESTBG", 1, 1}, false, false},
  };
  for (const auto& c : cases)
    for (int k = c.sprites.from; k <= c.sprites.to; ++k) {
      SCOPED_TRACE(std::string(c.sprites.tag) + " " + std::to_string(k));
      auto s = at(c.sprites.tag, k);
      ASSERT_TRUE(s);
      EXPECT_EQ(s->hasPath(), c.path);
      EXPECT_EQ(s->pathRunning(), c.running);
    }
  // Each runner runs on ahead, down the hall, and stays on it.
  for (int k = 1; k <= 5; ++k) {
    auto r = at("RANDOM2T", k);
    const auto [from, to] = walk(*r);
    EXPECT_GT(to, from + 1000) << "runner " << k;
  }
}

// The trigger and the pickups only report contacts; the one-way mover and the ground carry
// the player; the trigger has its body from the document; no car, runner or decor collides.
TEST_F(Mallp1Document, BodiesAreWhatTheRulesExpect) {
  const int cars = static_cast<int>(doc->spritesByTag("CAR").size());
  expectBodies({
      {{"SLIDET", 1, 1}, sensor},   {{"COLLECT", 1, 2}, sensor},  {{"ABALL", 1, 5}, sensor},
      {{"MORE2", 1, 1}, sensor},    {{"MOVEP", 1, 1}, solid},     {{"SOLID", 1, 1}, solid},
      {{"CAR", 1, cars}, none},     {{"RANDOM2T", 1, 5}, none},   {{"ENEMY", 1, 11}, none},
      {{"MAINCHAR", 1, 1}, none},   {{"MORE", 1, 4}, none},       {{"HIGH", 1, 3}, none},
      {{"TESTBG", 1, 1}, none},     {{"BUTTON", 1, 17}, none},
  });
  // The pass-through rule holds a one-way floor only when it is thin.
  for (const char* tag : {"MOVEP", "JUMPLTF"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) {
      EXPECT_LE(list.at(k)->height(), 16.01) << tag << " " << k;
      EXPECT_EQ(engine::physics::bodyOf(*list.at(k))->type(), engine::physics::BodyType::staticBody) << tag << " " << k;
    }
  }
}

TEST_F(Mallp1Document, CarriesTheAnimationsTheCodeRuns) {
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat"}},
      {{"ENEMY", 1, 11}, {"enemy1run", "enemy1attack1", "enemy1defeat"}},
      {{"TESTBG", 1, 1}, {"spinner"}},
      {{"COLLECT", 1, 1}, {"heartn"}},
      {{"COLLECT", 2, 2}, {"coinsilver"}},
  });
  // The runners are people of the crowd, and the decor the pause holds animates.
  for (int k = 1; k <= 5; ++k) {
    auto r = at("RANDOM2T", k);
    EXPECT_TRUE(r->hasAnimation("crowd1") || r->hasAnimation("crowd2") || r->hasAnimation("crowd3")) << "runner " << k;
  }
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(at("MORE", k)->animationPlaying()) << "MORE " << k;
}

// Ball K walks beside enemy K and shows at about its enemy's height; balls 1 to 3 park
// inside the floor wherever they are along their walk, balls 4 and 5 far above every floor,
// where no jump reaches (a parked ball hurts while any ball is out).
TEST_F(Mallp1Document, BallsShowOnTheirEnemiesWalksAndParkOutOfReach) {
  const std::vector<Box> floors = boxes({"SOLID", "JUMPLTF", "MOVEP"});
  const struct {
    double park, show;
  } balls[] = {{500, 190}, {500, 190}, {500, 190}, {-645, -111}, {-645, -111}};
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    const BallSpan span = expectBallBesideItsEnemy(k, balls[k - 1].show);
    const double park = balls[k - 1].park;
    if (k <= 3) {
      expectParkedInsideSolid(span, park);
      continue;
    }
    // The player's top at the apex of a jump from any floor under the ball (90 tall, about
    // 140 up) stays well below the parked ball.
    for (double x = span.from; x <= span.to; x += 4)
      for (const Box& f : floors)
        if (f.left <= x + 16 && x - 16 <= f.right) {
          EXPECT_GT(f.top - 90 - 140, park + span.half + 100) << "floor under x " << x;
        }
  }
}

// Start, trigger, runners and goal in that order along the hall; the highlights stand where
// the player sees them from the start; the course is closed below inside the camera's bounds.
TEST_F(Mallp1Document, TheRouteRunsInOrderOverAClosedFloor) {
  auto player = at("MAINCHAR", 1), trigger = at("SLIDET", 1), goal = at("MORE2", 1);
  ASSERT_TRUE(player && trigger && goal);
  const Box t = box(*trigger);
  EXPECT_LT(player->x(), t.left);
  for (int k = 1; k <= 5; ++k) EXPECT_LT(t.right, box(*at("RANDOM2T", k)).left) << "runner " << k;
  // Across the whole hall, so that nobody jumps or drops past it.
  EXPECT_LE(t.top, -300);
  for (const char* tag : {"COLLECT", "ENEMY", "ABALL", "RANDOM2T", "MOVEP", "JUMPLTF", "SLIDET"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) EXPECT_LT(list.at(k)->x(), goal->x()) << tag << " " << k;
  }
  for (int k = 2; k <= 3; ++k) {
    auto h = at("HIGH", k);
    EXPECT_TRUE(h->visible()) << "HIGH " << k;
    EXPECT_LT(std::abs(h->x() - player->x()), 240) << "HIGH " << k;
    EXPECT_LT(std::abs(h->y() - player->y()), 180) << "HIGH " << k;
  }

  const Walls w = expectClosedBelow({"SOLID", "JUMPLTF", "MOVEP"}, 3400);
  EXPECT_LT(w.left.top, w.highestFloor - 150);
  EXPECT_LT(w.right.top, w.highestFloor - 150);
  EXPECT_LT(w.left.right, player->x());
  EXPECT_GT(w.right.left, goal->x());
  EXPECT_GT(w.left.left, -5000);
  EXPECT_LT(w.right.right, 17000);
}

}  // namespace
