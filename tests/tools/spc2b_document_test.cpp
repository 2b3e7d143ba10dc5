#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 18's two documents, loaded as the game loads them: a closed course whose keys come
// before their doors, the goal behind the last door, and the attack balls parked in rock
// under their enemies' decks.
class Spc2bDocument : public DocumentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Spc2bDocument() : DocumentTest(GetParam()) {}
};

TEST_P(Spc2bDocument, BodiesAreWhatTheRulesExpect) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  expectBodies({{{"SWRBG", 1, 9}, solid},  {{"TESTBG", 1, 5}, sensor}, {{"MORE2", 1, 1}, sensor},
                {{"COLLECT", 1, 8}, sensor}, {{"SLIDET", 1, 1}, solid}, {{"ENEMY", 1, 13}, none},
                {{"BG2", 1, 12}, none},      {{"SPAWN", 1, 12}, none},  {{"MAINCHAR", 1, 1}, none}});
  expectWalkingFromLoad({{"BG2", 1, 12}, {"ENEMY", 1, 13}});
}

TEST_P(Spc2bDocument, EachKeyLiesBeforeItsDoorsAndTheGoalBehindTheLast) {
  const std::vector<std::vector<int>> doorsOf = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9}};
  for (int k = 1; k <= 5; ++k) {
    const Box key = box(*at("TESTBG", k));
    for (int d : doorsOf[static_cast<std::size_t>(k - 1)]) {
      const Box door = box(*at("SWRBG", d));
      EXPECT_LT(key.right, door.left) << "key " << k << ", door " << d;
      // Too tall to jump: a jump lifts the player's feet about 140.
      EXPECT_GT(door.bottom - door.top, 150) << "door " << d;
    }
  }
  EXPECT_LT(box(*at("SWRBG", 9)).right, box(*at("MORE2", 1)).left);
}

TEST_P(Spc2bDocument, TheCourseIsClosedAndEveryBallParksInRock) {
  const Walls w = expectClosedBelow({"SOLID", "JUMPLTF"}, 3400);
  for (const Box& b : boxes({"SOLID", "JUMPLTF", "SWRBG", "TESTBG", "COLLECT", "ENEMY", "MORE2"})) {
    EXPECT_LT(b.bottom, 3400);
    EXPECT_GE(b.left, w.left.left);
    EXPECT_LE(b.right, w.right.right);
  }
  const double park[6] = {842, -320, -640, -1750, -750, -1076};
  const double shown[6] = {433, -654, -964, -2070, -1094, -1402};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    expectParkedInsideSolid(expectBallBesideItsEnemy(k, shown[k - 1]), park[k - 1]);
  }
}

// The floor runs under the ladders, so a fall lands there: from it, hops of at most a sure
// step up (100) between ground side by side must lead back to the first key's deck.
TEST_P(Spc2bDocument, AFallOntoTheFloorUnderTheDecksHasAWayBackUp) {
  const std::vector<Box> ground = boxes({"SOLID", "JUMPLTF"});
  auto widest = [&] {
    std::size_t w = 0;
    for (std::size_t i = 1; i < ground.size(); ++i)
      if (ground[i].right - ground[i].left > ground[w].right - ground[w].left) w = i;
    return w;
  };
  const Box key = box(*at("TESTBG", 1));
  std::vector<bool> reached(ground.size(), false);
  std::vector<std::size_t> todo = {widest()};
  reached[todo.front()] = true;
  bool onTheKeysDeck = false;
  while (!todo.empty()) {
    const Box from = ground[todo.back()];
    todo.pop_back();
    onTheKeysDeck |= from.left < key.left && from.right > key.right && from.top > key.bottom && from.top < key.bottom + 60;
    for (std::size_t i = 0; i < ground.size(); ++i) {
      const Box& to = ground[i];
      const double gap = std::max({0.0, to.left - from.right, from.left - to.right});
      if (reached[i] || gap > 150 || to.top < from.top - 100) continue;
      reached[i] = true;
      todo.push_back(i);
    }
  }
  EXPECT_TRUE(onTheKeysDeck);
}

INSTANTIATE_TEST_SUITE_P(BothDocuments, Spc2bDocument, ::testing::Values("spc2b", "spc2bChallenge"));

}  // namespace
