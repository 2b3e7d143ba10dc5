#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 20's two documents, loaded as the game loads them: the bodies the rules expect (the
// platforms, bridge pieces and roller solid, every marker a sensor), the ao animations with
// enemy 5's idle, hidden balls parked inside rock beside their enemies, the fall-out zone
// under every falling platform with a floor far below it to catch them, the switch before
// the bridge, the wind on before off and the slide ending past its foot.
class Spc4aoDocument : public DocumentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Spc4aoDocument() : DocumentTest(GetParam()) {}
};

TEST_P(Spc4aoDocument, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> exactly[] = {
      {"CHALLENGE", 2}, {"TESTBG", 1}, {"MORE2", 2},   {"COLLECT", 6}, {"ABALL", 6},       {"CAR", 17},     {"RANDOM2T", 3},
      {"BUTTON", 24},   {"ENEMY", 15}, {"EFFECT", 1},  {"NORMAL", 2},  {"DEFAULTOVER", 1}, {"SLIDET", 1},   {"MAINCHAR", 1}};
  for (const auto& [tag, count] : exactly) EXPECT_EQ(doc->spritesByTag(tag).size(), count) << tag;
  auto player = at("MAINCHAR", 1);
  EXPECT_NEAR(player->x(), -133, 0.01);
  EXPECT_NEAR(player->y(), 226, 0.01);
}

TEST_P(Spc4aoDocument, ThePlatformsBridgeAndRollerAreSolidAndEveryMarkerASensor) {
  std::vector<BodyCase> cases = {
      {{"CAR", 1, 17}, solid},       {{"RANDOM2T", 1, 3}, solid}, {{"DEFAULTOVER", 1, 1}, solid}, {{"SLIDET", 1, 1}, solid},
      {{"TESTBG", 1, 1}, sensor},    {{"MORE2", 1, 2}, sensor},   {{"NORMAL", 1, 2}, sensor},     {{"COLLECT", 1, 6}, sensor},
      {{"ABALL", 1, 6}, sensor},     {{"ENEMY", 1, 15}, none},    {{"MAINCHAR", 1, 1}, none},     {{"CHALLENGE", 1, 2}, none},
      {{"BUTTON", 1, 24}, none},     {{"EFFECT", 1, 1}, none},
  };
  cases.push_back({{"SPAWN", 1, static_cast<int>(doc->spritesByTag("SPAWN").size())}, sensor});
  expectBodies(cases);
}

TEST_P(Spc4aoDocument, CarriesTheAoAnimationsEnemy5sIdleAndTheLoopedDecor) {
  expectAnimations({
      {{"MAINCHAR", 1, 1},
       {"hahmoaoidle", "hahmoaorun", "hahmoaojump", "hahmoaofall", "hahmoaoslide", "hahmoaocoll", "hahmoaodefeat"}},
      {{"ENEMY", 1, 15}, {"eaoattack", "eaorun", "eaodefeat"}},
      {{"ENEMY", 5, 5}, {"eidle"}},
      {{"EFFECT", 1, 1}, {"windoverlay"}},
  });
  for (int k = 1; k <= 2; ++k) EXPECT_TRUE(at("CHALLENGE", k)->animationPlaying()) << "CHALLENGE " << k;
  expectWalkingFromLoad({{"ENEMY", 1, 15}, {"DEFAULTOVER", 1, 1}});
}

TEST_P(Spc4aoDocument, EachBallIsHiddenAndParksInsideRockBesideItsEnemy) {
  const struct {
    double show, park;
  } balls[6] = {{178, 520}, {-349, 1020}, {-52, 280}, {-1173, 1500}, {-1205, -1700}, {910, 1445}};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    EXPECT_FALSE(at("ABALL", k)->visible());
    expectParkedInsideSolid(expectBallBesideItsEnemy(k, balls[k - 1].show), balls[k - 1].park);
  }
}

TEST_P(Spc4aoDocument, EveryPlatformFallsIntoTheFallOutZoneOntoAFloorFarBelowIt) {
  const Box out = box(*at("MORE2", 1));
  EXPECT_LT(out.bottom, 3000) << "inside the follow rectangle";
  const std::vector<Box> solids = boxes({"SOLID"});
  for (int k = 1; k <= 17; ++k) {
    const Box car = box(*at("CAR", k));
    EXPECT_LE(out.left, car.left) << "car" << k;
    EXPECT_GE(out.right, car.right) << "car" << k;
    bool caught = false, blocked = false;
    for (const Box& s : solids) {
      if (s.right <= car.left || s.left >= car.right) continue;
      caught |= s.top > out.bottom + 500;
      blocked |= s.top > car.bottom && s.top < out.top;
    }
    EXPECT_TRUE(caught) << "car" << k << " falls for ever";
    EXPECT_FALSE(blocked) << "ground under car" << k << " stops it above the fall-out zone";
  }
  // The bridge spans a pit over the zone too, and its switch comes before it.
  for (int k = 1; k <= 3; ++k) EXPECT_LE(out.left, box(*at("RANDOM2T", k)).left);
  EXPECT_LT(at("TESTBG", 1)->x(), box(*at("RANDOM2T", 1)).left);
}

TEST_P(Spc4aoDocument, WindSlideAndGoalLieWhereTheRulesNeedThem) {
  EXPECT_LT(at("NORMAL", 1)->x(), at("NORMAL", 2)->x()) << "on before off";
  // The ramp slides left: an end marker just past its foot, at the floor.
  const Box ramp = box(*at("SLIDET", 1));
  bool found = false;
  for (const Box& e : boxes({"SPAWN"})) found |= e.right <= ramp.left && e.right > ramp.left - 120 && e.bottom >= ramp.bottom - 30;
  EXPECT_TRUE(found) << "no slide end at the ramp's foot";
  // The goal stands on the bottom floor, under the decks the slide comes down from.
  const Box goal = box(*at("MORE2", 2));
  EXPECT_LT(goal.right, ramp.left);
  EXPECT_GT(goal.top, at("ENEMY", 5)->y());
  for (const Box& s : boxes({"SOLID", "CAR", "RANDOM2T", "SLIDET", "JUMPLTF"})) {
    EXPECT_GT(s.left, -5000);
    EXPECT_LT(s.right, 17000);
    EXPECT_GT(s.top, -7000);
    EXPECT_LT(s.bottom, 3000);
  }
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Spc4aoDocument, ::testing::Values("spc4ao", "spc4aoChallenge"));

}  // namespace
