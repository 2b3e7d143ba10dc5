#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 19's two documents, loaded as the game loads them: the bodies the rules expect (only
// the gates' first sprites and the wall block, keys and switch are sensors), the ao
// animations, hidden balls parked inside rock beside their enemies, each key before its gate
// and both before the final gate, the switch before the wall, both slides ending downstream,
// each wind zone on before off, the fall-out zone under the one pit and the goal last.
class Spc3aoDocument : public DocumentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Spc3aoDocument() : DocumentTest(GetParam()) {}
  double x(const char* tag, int k) const { return at(tag, k)->x(); }
};

TEST_P(Spc3aoDocument, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> exactly[] = {
      {"CHALLENGE", 16}, {"TESTBG", 2}, {"BG3", 23},    {"MORE2", 4},   {"COLLECT", 7},  {"ABALL", 6},   {"MOVEP", 9},
      {"SLIDET", 2},     {"BUTTON", 24}, {"ENEMY", 15}, {"EFFECT", 2},  {"NORMAL", 4},   {"MAINCHAR", 1}};
  for (const auto& [tag, count] : exactly) EXPECT_EQ(doc->spritesByTag(tag).size(), count) << tag;
  auto player = at("MAINCHAR", 1);
  EXPECT_NEAR(player->x(), -228, 0.01);
  EXPECT_NEAR(player->y(), 263, 0.01);
}

TEST_P(Spc3aoDocument, OnlyTheGatesAndTheWallBlockAndTheKeysAndSwitchAreSensors) {
  std::vector<BodyCase> cases = {
      {{"BG3", 1, 1}, solid},      {{"BG3", 2, 7}, none},       {{"BG3", 8, 8}, solid},     {{"BG3", 9, 14}, none},
      {{"BG3", 15, 15}, solid},    {{"BG3", 16, 21}, none},     {{"BG3", 22, 23}, sensor},  {{"TESTBG", 1, 1}, solid},
      {{"TESTBG", 2, 2}, sensor},  {{"MORE2", 1, 4}, sensor},   {{"NORMAL", 1, 4}, sensor}, {{"COLLECT", 1, 7}, sensor},
      {{"ABALL", 1, 6}, sensor},   {{"SLIDET", 1, 2}, solid},   {{"MOVEP", 1, 9}, solid},   {{"ENEMY", 1, 15}, none},
      {{"MAINCHAR", 1, 1}, none},  {{"CHALLENGE", 1, 16}, none}, {{"BUTTON", 1, 24}, none}, {{"EFFECT", 1, 2}, none},
  };
  cases.push_back({{"SPAWN", 1, static_cast<int>(doc->spritesByTag("SPAWN").size())}, sensor});
  expectBodies(cases);
}

TEST_P(Spc3aoDocument, CarriesTheAoAnimationsAndTheLoopedDecor) {
  expectAnimations({
      {{"MAINCHAR", 1, 1},
       {"hahmoaoidle", "hahmoaorun", "hahmoaojump", "hahmoaofall", "hahmoaoslide", "hahmoaocoll", "hahmoaodefeat"}},
      {{"ENEMY", 1, 15}, {"eaodefeat"}},
      {{"ENEMY", 1, 6}, {"eaoattack", "eaorun"}},
      {{"EFFECT", 1, 2}, {"windoverlay"}},
  });
  for (int k = 1; k <= 16; ++k) EXPECT_TRUE(at("CHALLENGE", k)->animationPlaying()) << "CHALLENGE " << k;
  expectWalkingFromLoad({{"ENEMY", 1, 15}});
}

TEST_P(Spc3aoDocument, EachBallIsHiddenAndParksInsideRockBesideItsEnemy) {
  const struct {
    double show, park;
  } balls[6] = {{180, 520}, {180, 520}, {1021, 1380}, {-657, -343}, {-2179, -1878}, {-2879, -2550}};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    EXPECT_FALSE(at("ABALL", k)->visible());
    expectParkedInsideSolid(expectBallBesideItsEnemy(k, balls[k - 1].show), balls[k - 1].park);
  }
}

TEST_P(Spc3aoDocument, KeysComeBeforeTheirGatesAndTheSwitchBeforeTheWall) {
  // The route runs right on the pad and the decks, and right again from the shaft's floor.
  EXPECT_LT(x("BG3", 22), x("BG3", 1)) << "the first key before its gate";
  EXPECT_LT(x("BG3", 23), x("BG3", 8)) << "the second key before its gate";
  EXPECT_LT(x("BG3", 8), x("BG3", 15)) << "both before the final gate";
  EXPECT_LT(x("TESTBG", 2), x("TESTBG", 1)) << "the switch before the wall";
  // A gate and the wall are taller than a jump clears.
  for (const auto& [tag, k] : {std::pair{"BG3", 1}, {"BG3", 8}, {"BG3", 15}, {"TESTBG", 1}})
    EXPECT_GT(at(tag, k)->height(), 90 + 150) << tag << " " << k;
}

TEST_P(Spc3aoDocument, SlidesWindPitAndGoalLieWhereTheRulesNeedThem) {
  const auto ends = boxes({"SPAWN"});
  for (int k = 1; k <= 2; ++k) {
    const Box ramp = box(*at("SLIDET", k));
    const bool right = k == 1;  // "asdf" slides right, "asdf2" left
    const double foot = right ? ramp.right : ramp.left;
    bool found = false;
    for (const Box& e : ends)
      found |= (right ? e.left >= foot && e.left < foot + 120 : e.right <= foot && e.right > foot - 120) &&
               e.top < ramp.bottom && e.bottom > ramp.bottom;
    EXPECT_TRUE(found) << "SLIDET " << k << " has no slide end at its foot";
  }
  EXPECT_LT(x("NORMAL", 1), x("NORMAL", 2));
  EXPECT_LT(x("NORMAL", 3), x("NORMAL", 4));
  // The fall-out zone under the pit the ninth platform spans, inside the follow rectangle.
  const Box out = box(*at("MORE2", 1)), mover = box(*at("MOVEP", 9));
  EXPECT_LT(out.bottom, 3000);
  EXPECT_GT(out.top, mover.bottom);
  EXPECT_LE(out.left, mover.left);
  EXPECT_GE(out.right, mover.right);
  const auto goal = at("MORE2", 2);
  for (const char* tag : {"COLLECT", "ENEMY", "BG3", "TESTBG"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) EXPECT_LT(list.at(k)->x(), goal->x()) << tag << " " << k;
  }
  for (const Box& s : boxes({"SOLID", "JUMPLTF", "MOVEP", "SLIDET"})) EXPECT_LT(s.bottom, 3000);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Spc3aoDocument, ::testing::Values("spc3ao", "spc3aoChallenge"));

}  // namespace
