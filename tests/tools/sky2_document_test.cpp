#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 15's two documents, loaded as the game loads them: the crumbling floors laid out as
// the level addresses them, the run down floors 3 to 11 with no jump in it, balls parked out
// of reach, the zone and run markers in route order, and the fall-out zone under all of it.
class Sky2Document : public DocumentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Sky2Document() : DocumentTest(GetParam()) {}
  // Floor K's two halves as one box.
  Box floorBox(int k) const {
    const Box a = box(*at("CAR", 3 * k - 2)), b = box(*at("CAR", 3 * k - 1));
    return {a.left, a.top, b.right, std::max(a.bottom, b.bottom)};
  }
};

TEST_P(Sky2Document, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> exactly[] = {
      {"BG2", 1},       {"BG3", 4},   {"CAR", 39},   {"SWRBG", 78},    {"RANDOM2T", 5},    {"BUTTON", 24},
      {"COLLECT", 4},   {"CHALLENGE", 7}, {"MORE", 4}, {"ENEMY", 13},  {"MAINCHAR", 1},    {"LEVELSWITCH", 2},
      {"LS2REMOVE", 3}, {"MORE2", 108}};
  for (const auto& [tag, count] : exactly) EXPECT_EQ(doc->spritesByTag(tag).size(), count) << tag;
  EXPECT_NE(doc->parallaxByName("Parallax_1"), nullptr);
  auto player = at("MAINCHAR", 1);
  EXPECT_NEAR(player->x(), -5930, 0.01);
  EXPECT_NEAR(player->y(), 190, 0.01);
}

TEST_P(Sky2Document, BodiesAreWhatTheRulesExpect) {
  std::vector<BodyCase> cases = {
      {{"CAR", 1, 39}, solid},       {{"RANDOM2T", 1, 5}, solid}, {{"BG3", 1, 4}, sensor},
      {{"CHALLENGE", 1, 7}, sensor}, {{"COLLECT", 1, 4}, sensor}, {{"MORE", 1, 4}, sensor},
      {{"LEVELSWITCH", 1, 2}, sensor}, {{"ENEMY", 1, 13}, none},  {{"MAINCHAR", 1, 1}, none},
      {{"BUTTON", 1, 24}, none},     {{"LS2REMOVE", 1, 3}, none}, {{"BG2", 1, 1}, none},
      {{"MORE2", 1, 108}, none},
  };
  for (int k = 1; k <= 13; ++k) {
    cases.push_back({{"SWRBG", 6 * k - 5, 6 * k - 4}, solid});
    cases.push_back({{"SWRBG", 6 * k - 3, 6 * k}, none});
  }
  expectBodies(cases);
}

TEST_P(Sky2Document, CarriesTheAnimationsTheCodeRuns) {
  std::vector<AnimationCase> cases = {
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat"}},
      {{"ENEMY", 1, 13}, {"enemy1run", "enemy1attack1", "enemy1defeat", "enemy1idle"}},
  };
  expectAnimations(cases);
  // The crumble waits for the first step on its floor.
  for (int k = 1; k <= 13; ++k)
    for (int p = 6 * k - 1; p <= 6 * k; ++p) {
      auto s = at("SWRBG", p);
      EXPECT_TRUE(s->hasAnimation("crumble")) << "SWRBG " << p;
      EXPECT_FALSE(s->animationPlaying()) << "SWRBG " << p;
    }
  for (int k = 1; k <= 108; ++k) EXPECT_TRUE(at("MORE2", k)->animationPlaying()) << "MORE2 " << k;
}

TEST_P(Sky2Document, EachFloorIsTwoOneWayHalvesOverItsSupportWithItsPiecesBelow) {
  for (int k = 1; k <= 13; ++k) {
    SCOPED_TRACE("floor " + std::to_string(k));
    const Box a = box(*at("CAR", 3 * k - 2)), b = box(*at("CAR", 3 * k - 1)), support = box(*at("CAR", 3 * k));
    EXPECT_LE(a.bottom - a.top, 16);
    EXPECT_LE(b.bottom - b.top, 16);
    EXPECT_NEAR(a.top, b.top, 0.01);
    EXPECT_NEAR(a.right, b.left, 0.01) << "the halves meet";
    EXPECT_LE(support.bottom - support.top, 16);
    EXPECT_NEAR(support.top, a.bottom, 0.01) << "the support right under them";
    EXPECT_GT(support.left, a.left);
    EXPECT_LT(support.right, b.right);
    for (int p = 6 * k - 5; p <= 6 * k - 4; ++p) EXPECT_GT(box(*at("SWRBG", p)).top, support.top) << "piece " << p;
  }
}

// Floors 3 to 11 give no jump: each starts where the one before ends, a little lower, so a
// player running on drops onto it before its end, and the landing catches the last drop.
TEST_P(Sky2Document, TheRunDownFloorsThreeToElevenNeedsNoJump) {
  const Box start = box(*at("RANDOM2T", 1));
  EXPECT_NEAR(start.right, floorBox(3).left, 0.01) << "the run marker leads onto floor 3";
  EXPECT_NEAR(start.top, floorBox(3).top, 0.01);
  for (int k = 4; k <= 11; ++k) {
    SCOPED_TRACE("floor " + std::to_string(k));
    EXPECT_NEAR(floorBox(k).left, floorBox(k - 1).right, 0.01);
    const double drop = floorBox(k).top - floorBox(k - 1).top;
    EXPECT_GT(drop, 0);
    // Running at 510 units a second, the fall carries the player this far across.
    EXPECT_LT(510 * std::sqrt(2 * drop / 294), floorBox(k).right - floorBox(k).left - 40);
  }
  const Box end = box(*at("RANDOM2T", 2));
  EXPECT_GT(end.left, floorBox(11).right);
  const Box landing = box(*at("SOLID", 6));
  EXPECT_NEAR(landing.left, floorBox(11).right, 0.01);
  EXPECT_NEAR(end.top, landing.top, 0.01) << "on the landing after floor 11";
  EXPECT_LT(510 * std::sqrt(2 * (landing.top - floorBox(11).top) / 294), landing.right - landing.left - 40);
}

// Balls 1, 3 and 4 park inside their enemies' cloud blocks, ball 2 high over its cloud.
TEST_P(Sky2Document, BallsParkWhereThePlayerCannotBe) {
  const struct {
    int ball;
    double show, park;
    bool inside;
  } balls[] = {{1, 50, 822, true}, {2, -936, -1400, false}, {3, -1574, -1196, true}, {4, -1767, -1400, true}};
  for (const auto& b : balls) {
    SCOPED_TRACE("ball " + std::to_string(b.ball));
    const BallSpan span = expectBallBesideItsEnemy(b.ball, b.show, "MORE");
    if (b.inside) {
      expectParkedInsideSolid(span, b.park);
    } else {
      expectParkedOutOfReach(span, b.park);
    }
  }
}

TEST_P(Sky2Document, MarkersLieInRouteOrderOverTheFallOutZone) {
  for (int k = 2; k <= 4; ++k) EXPECT_LT(at("BG3", k - 1)->x(), at("BG3", k)->x()) << "zone marker " << k;
  EXPECT_LT(at("RANDOM2T", 1)->x(), at("RANDOM2T", 2)->x());
  const Box out = box(*at("CHALLENGE", 1));
  const double goal = at("CHALLENGE", 2)->x();
  double lowest = -1e9;
  for (const char* tag : {"SOLID", "CAR", "RANDOM2T", "COLLECT", "ENEMY", "CHALLENGE"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) {
      const Box b = box(*list.at(k));
      if (std::string(tag) == "CHALLENGE" && k == 1) continue;
      EXPECT_GE(b.left, out.left) << tag << " " << k;
      EXPECT_LE(b.right, out.right) << tag << " " << k;
      if (std::string(tag) != "SOLID") lowest = std::max(lowest, b.bottom);
      if (std::string(tag) == "COLLECT" || std::string(tag) == "ENEMY") {
        EXPECT_LT(b.right, goal) << tag << " " << k;
      }
    }
  }
  EXPECT_GT(out.top, lowest) << "the fall-out zone under every floor";
  EXPECT_LT(out.bottom, 3000) << "inside the follow rectangle";
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Sky2Document, ::testing::Values("sky2", "sky2Challenge"));

}  // namespace
