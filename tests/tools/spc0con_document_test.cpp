/*
 * Loads each of two level documents by name and checks that sprite counts, bodies, animations and
 * boxes match the index arithmetic used here. The fixture passes the document name to its base,
 * and twin() picks the expectations that differ between the two. Floors 1 to 35 are groups of five
 * CAR sprites, and floors 36 to 46 are groups of nine SWRBG sprites. The exact counts matter
 * because one sprite added or lost inside a tag would shift every later group.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "tests/tools/document_test.h"

namespace {

// Level 16's two documents, loaded as the game loads them: the floors laid out in the units
// the level addresses, kinematic so that they keep the speed it gives them, their crumble
// waiting for a foot, the reveal's trigger a sensor on the route and the fall-out zone under
// everything.
class Spc0Document : public DocumentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Spc0Document() : DocumentTest(GetParam()) {}
  // Wrapping the name in std::string compares the text; comparing two const char* values would
  // compare addresses.
  bool twin() const { return std::string(GetParam()) == "spc0conChallenge"; }
  // The sprite must exist and have a body, as both results are dereferenced directly.
  bool kinematic(const char* tag, int k) const {
    return engine::physics::bodyOf(*at(tag, k))->type() == engine::physics::BodyType::kinematicBody;
  }
};

TEST_P(Spc0Document, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  // The streamed front() is evaluated only when the expectation fails, so an empty list is never
  // read.
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> exactly[] = {
      {"CAR", twin() ? 180u : 175u}, {"SWRBG", 99}, {"MORE2", 2}, {"COLLECT", 3},  {"BUTTON", 24},
      {"ENEMY", 6},                  {"HIGH", 2},   {"SLIDET", 1}, {"MAINCHAR", 1}, {"BG2", twin() ? 4u : 0u}};
  for (const auto& [tag, count] : exactly) EXPECT_EQ(doc->spritesByTag(tag).size(), count) << tag;
  auto player = at("MAINCHAR", 1);
  EXPECT_NEAR(player->x(), twin() ? 1100 : 350, 0.01);
  EXPECT_NEAR(player->y(), 250, 0.01);
}

TEST_P(Spc0Document, BodiesAreWhatTheRulesExpect) {
  std::vector<BodyCase> cases = {{{"MORE2", 1, 2}, sensor},  {{"COLLECT", 1, 3}, sensor}, {{"HIGH", 1, 1}, sensor},
                                 {{"HIGH", 2, 2}, none},     {{"ENEMY", 1, 6}, none},     {{"MAINCHAR", 1, 1}, none},
                                 {{"BUTTON", 1, 24}, none},  {{"SLIDET", 1, 1}, solid}};
  // The first of five carries the body: floor 35 has it at CAR 171, with 172 to 175 bodiless.
  for (int k = 1; k <= 35; ++k) {
    cases.push_back({{"CAR", 5 * k - 4, 5 * k - 4}, solid});
    cases.push_back({{"CAR", 5 * k - 3, 5 * k}, none});
  }
  // Here j counts from zero, so the last group, j = 10, covers SWRBG 91 to 99.
  for (int j = 0; j < 11; ++j) {
    cases.push_back({{"SWRBG", 9 * j + 1, 9 * j + 3}, solid});
    cases.push_back({{"SWRBG", 9 * j + 4, 9 * j + 5}, sensor});
    cases.push_back({{"SWRBG", 9 * j + 6, 9 * j + 9}, none});
  }
  // These five follow the 35 common groups, 35 * 5 = 175, so the shared indices stay the same in
  // both documents.
  if (twin()) {
    cases.push_back({{"CAR", 176, 176}, solid});
    cases.push_back({{"CAR", 177, 178}, none});
    cases.push_back({{"CAR", 179, 180}, sensor});  // they rise with the floor
    cases.push_back({{"BG2", 1, 4}, none});
  }
  expectBodies(cases);
}

TEST_P(Spc0Document, FloorsAreKinematicOneWayAndTheirCrumbleWaitsForAFoot) {
  for (int k = 1; k <= 35; ++k) {
    SCOPED_TRACE("floor " + std::to_string(k));
    const Box b = box(*at("CAR", 5 * k - 4));
    EXPECT_LE(b.bottom - b.top, 16);
    EXPECT_TRUE(kinematic("CAR", 5 * k - 4));
    for (int p = 5 * k - 3; p <= 5 * k - 2; ++p) {
      EXPECT_TRUE(at("CAR", p)->hasAnimation("crumble"));
      EXPECT_FALSE(at("CAR", p)->animationPlaying());
      EXPECT_GE(box(*at("CAR", p)).left, b.left - 0.01) << "over its own floor";
      EXPECT_LE(box(*at("CAR", p)).right, b.right + 0.01);
    }
  }
  for (int j = 0; j < 11; ++j) {
    SCOPED_TRACE("floor " + std::to_string(36 + j));
    // The first and third solid pieces give the floor's left and right ends, which bound the
    // crumble pieces below.
    const Box first = box(*at("SWRBG", 9 * j + 1)), last = box(*at("SWRBG", 9 * j + 3));
    EXPECT_NEAR(first.top, last.top, 0.01);
    for (int p = 9 * j + 1; p <= 9 * j + 5; ++p) EXPECT_TRUE(kinematic("SWRBG", p)) << p;
    for (int p = 9 * j + 6; p <= 9 * j + 7; ++p) {
      EXPECT_TRUE(at("SWRBG", p)->hasAnimation("crumble"));
      EXPECT_FALSE(at("SWRBG", p)->animationPlaying());
      EXPECT_GE(box(*at("SWRBG", p)).left, first.left - 0.01);
      EXPECT_LE(box(*at("SWRBG", p)).right, last.right + 0.01);
    }
  }
  if (twin()) {
    for (int p : {176, 179, 180}) EXPECT_TRUE(kinematic("CAR", p)) << p;
  }
}

TEST_P(Spc0Document, TheFallOutZoneLiesUnderEveryFloorAndTheGoalComesLast) {
  const Box out = box(*at("MORE2", 1)), goal = box(*at("MORE2", 2));
  for (const char* tag : {"CAR", "SWRBG", "SOLID", "ENEMY", "COLLECT"})
    for (const Box& b : boxes({tag})) {
      // Y grows downward, so a top greater than a floor's bottom means the zone lies wholly
      // beneath it.
      EXPECT_GT(out.top, b.bottom) << tag;
      EXPECT_GE(out.right, b.right) << tag;
      EXPECT_LE(out.left, b.left) << tag;
    }
  for (const Box& b : boxes({"CAR"})) EXPECT_LT(b.right, goal.left) << "the goal after every floor";
  // The reveal's trigger stands across the way, down to a floor's height.
  const Box trigger = box(*at("HIGH", 1));
  // Together the two limits make the trigger cover at least heights 100 to 200.
  EXPECT_GT(trigger.bottom, 200);
  EXPECT_LT(trigger.top, 100);
}

// Every test runs once per name, and twin() matches the second one exactly, so a renamed document
// needs both places changed.
INSTANTIATE_TEST_SUITE_P(BothDocuments, Spc0Document, ::testing::Values("spc0con", "spc0conChallenge"));

}  // namespace
