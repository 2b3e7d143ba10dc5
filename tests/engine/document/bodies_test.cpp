/*
 * Loads the "bodies" map with a physics world and compares the bodies, masses and joints made from
 * it, and the messages about those left out, with what the map asks for. Each test must fill doc
 * before it calls bodyOf(), which goes from a tag and a position to the sprite and from there to
 * its body in the world. A sprite whose body is refused keeps its position, so the numbers used
 * here stay valid. Lengths are divided by 30 to get metres.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "tests/engine/document/document_test_support.h"

using document_testing::DocumentTest;
using engine::physics::BodyType;

namespace {

class BodiesTest : public DocumentTest {
 protected:
  // Null means that there is no sprite at the position or that the sprite has no body. Positions
  // count from 1.
  engine::physics::Body* bodyOf(const char* tag, std::size_t position) {
    auto s = doc->spritesByTag(tag).at(position);
    return s ? world.body(*s) : nullptr;
  }
  // Looks through the lines since the last load(), which empties the console.
  bool said(const std::string& what) const {
    for (const auto& line : console)
      if (line.find(what) != std::string::npos) return true;
    return false;
  }
  // Declared before doc, so the document is destroyed first, while the world its bodies live in
  // still exists. The engine belongs to the base class and is ready by now.
  engine::physics::World world{engine};
  std::unique_ptr<engine::LevelDocument> doc;
};

TEST_F(BodiesTest, TileCollisionShapesAreTheElementsInOrderWithTheirOwnSensors) {
  doc = load("bodies", &world);
  auto* hero = bodyOf("MAINCHAR", 1);
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->type(), BodyType::dynamicBody);
  ASSERT_EQ(hero->elementCount(), 2);
  EXPECT_FALSE(hero->elementIsSensor(1));
  EXPECT_TRUE(hero->elementIsSensor(2));
  EXPECT_TRUE(hero->fixedRotation());
  EXPECT_TRUE(hero->bullet());
  // The tile is drawn at twice its size, so its 32 by 54 box is 64 by 108 units; the
  // sensor adds no mass. Density 2 over (64/30) by (108/30) square metres:
  EXPECT_NEAR(hero->mass(), 2 * (64.0 / 30) * (108.0 / 30), 1e-3);
}

TEST_F(BodiesTest, OwnShapesAndObjectWideSettings) {
  doc = load("bodies", &world);
  struct Case {
    const char* tag;
    std::size_t position;
    const char* name;
    BodyType type;
    int elements;
    bool sensor;
  };
  // SOLID 3 and 5 are missing here because they get no body; the test of unusable shapes covers
  // them.
  const Case cases[] = {
      {"SOLID", 1, "floor", BodyType::staticBody, 1, false},   // its rectangle
      {"MORE2", 1, "zone", BodyType::staticBody, 1, true},     // isSensor on the object
      {"SOLID", 2, "ramp", BodyType::staticBody, 1, false},    // its polygon
      {"SOLID", 4, "odd", BodyType::kinematicBody, 1, false},  // the one usable shape of three
      {"SOLID", 6, "crate", BodyType::dynamicBody, 1, false},  // a tile without shapes: its box
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = doc->spritesByTag(c.tag).at(c.position);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name(), c.name);
    auto* b = world.body(*s);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->type(), c.type);
    EXPECT_EQ(b->elementCount(), c.elements);
    EXPECT_EQ(b->elementIsSensor(1), c.sensor);
  }
  // The box is 20 by 20 units, so the mass expected is its area, 0.667 * 0.667 = 0.444: a density
  // of 1.
  EXPECT_NEAR(bodyOf("SOLID", 6)->mass(), (20.0 / 30) * (20.0 / 30), 1e-4);
}

// The messages give the map's object ids, not positions: SOLID 3 is object 5. Object 6 gets two
// lines, one for each shape it loses, and the count of five rules out further messages.
TEST_F(BodiesTest, UnusableShapesAndTypesAreLeftOutWithAMessageEach) {
  doc = load("bodies", &world);
  EXPECT_FALSE(bodyOf("SOLID", 3));  // "notch": concave
  EXPECT_FALSE(bodyOf("SOLID", 5));  // "wobbly": no such body type
  EXPECT_TRUE(said("object 5 \"notch\" in layer \"bodies\": its polygon has a concave"));
  EXPECT_TRUE(said("object 6 \"odd\" in layer \"bodies\": collision shape 1 of its tile is an ellipse"));
  EXPECT_TRUE(said("object 6 \"odd\" in layer \"bodies\": collision shape 2 of its tile has a concave"));
  EXPECT_TRUE(said("object 7 \"wobbly\" in layer \"bodies\": bodyType \"wobbly\""));
  EXPECT_TRUE(said("object 11 \"broken\" in layer \"bodies\": bodyB names object 999"));
  EXPECT_EQ(console.size(), 5u) << ::testing::PrintToString(console);
  for (const auto& line : console) EXPECT_EQ(line.rfind("document bodies.tmj: ", 0), 0u) << line;
}

TEST_F(BodiesTest, JointsJoinTheBodiesTheirObjectsName) {
  doc = load("bodies", &world);
  auto* j = world.joint("hinge");
  ASSERT_TRUE(j);
  EXPECT_EQ(j->type(), engine::physics::JointType::pivot);
  EXPECT_TRUE(j->a().sameAs(doc->spritesByTag("SOLID").at(6).get()));
  EXPECT_TRUE(j->b().sameAs(doc->spritesByTag("SOLID").at(1).get()));
  const engine::DocumentJoint* dj = doc->jointByName("hinge");
  ASSERT_TRUE(dj);
  EXPECT_TRUE(dj->made);
  // The object id from the map; the same sprite is found above at position 6 of its tag.
  EXPECT_EQ(dj->objectA, 8);
  EXPECT_FALSE(doc->jointByName("broken"));
  EXPECT_EQ(world.jointCount(), 1u);
}

// The bodies are counted into a single line instead of one line for each object, and the document
// itself still loads.
TEST_F(BodiesTest, WithoutAWorldNoBodyIsMadeAndOneLineSaysSo) {
  doc = load("bodies");
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(said("6 object(s) ask for a body, but the document was loaded without a physics world"))
      << ::testing::PrintToString(console);
  EXPECT_EQ(world.bodyCount(), 0u);
}

TEST_F(BodiesTest, RemovingASpriteOrTheDocumentRemovesItsBodies) {
  doc = load("bodies", &world);
  std::size_t before = world.bodyCount();
  // No frame runs before the next check, so the body must go at once with its sprite.
  doc->removeSprite(doc->spritesByTag("SOLID")[2]);
  EXPECT_EQ(world.bodyCount(), before - 1);
  doc->remove();
  EXPECT_EQ(world.bodyCount(), 0u);
}

}  // namespace
