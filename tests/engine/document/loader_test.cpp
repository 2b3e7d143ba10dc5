/*
 * Loads small fixture maps through the shared document fixture and checks what the loader makes of
 * them: tag lists, fields, placement, images, the layer on the stage and console lines. Each test
 * loads its own document, then reads sprites back by tag and 1-based position, so the expected
 * values depend on the order of layers and objects in the map. Apart from the last test, which
 * asks for documents that cannot be loaded, they all use the map "order".
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/document/document_test_support.h"

using document_testing::DocumentTest;

namespace {

class LoaderTest : public DocumentTest {};

TEST_F(LoaderTest, TagListsFollowLayerOrderThenObjectOrder) {
  auto doc = load("order");
  ASSERT_TRUE(doc->loaded());
  EXPECT_EQ(names(doc->spritesByTag("ENEMY")), (std::vector<std::string>{"e1", "e2", "e3"}));
  // s2 is a tile object without a class: it takes its tile's class.
  EXPECT_EQ(names(doc->spritesByTag("SOLID")), (std::vector<std::string>{"s1", "s2"}));
  EXPECT_EQ(names(doc->spritesByTag("DEFAULT_TAG")), (std::vector<std::string>{"plain"}));
  EXPECT_EQ(names(doc->spritesByTag("MAINCHAR")), (std::vector<std::string>{"hero"}));
  EXPECT_TRUE(doc->spritesByTag("COLLECT").empty());

  auto enemies = doc->spritesByTag("ENEMY");
  EXPECT_EQ(enemies[1].lock()->name(), "e1");  // 1-based
  // Position 0 and the position after the last give an empty handle, so a caller can test the
  // result instead of checking the range first.
  EXPECT_FALSE(enemies[0]);
  EXPECT_FALSE(enemies[4]);
}

TEST_F(LoaderTest, ClassOutsideTheGamesTagsIsKeptWithOneMessage) {
  auto doc = load("order");
  ASSERT_EQ(console.size(), 1u) << console.front();
  EXPECT_NE(console[0].find("order.tmj"), std::string::npos);
  EXPECT_NE(console[0].find("object 8 \"stray\""), std::string::npos);
  EXPECT_NE(console[0].find("\"ENEMIES\""), std::string::npos);
  EXPECT_EQ(names(doc->spritesByTag("ENEMIES")), (std::vector<std::string>{"stray"}));
  // The document keeps the lines it reported, equal to what reached the console.
  EXPECT_EQ(doc->messages(), console);
}

TEST_F(LoaderTest, CustomPropertiesBecomeFieldsAndTilePropertiesAreDefaults) {
  auto doc = load("order");
  auto e1 = doc->spritesByTag("ENEMY").at(1);
  EXPECT_EQ(e1->fields().str("myName"), "enemy1");
  EXPECT_EQ(e1->fields().num("lives"), 1);
  EXPECT_TRUE(e1->fields().flag("active"));
  EXPECT_EQ(doc->spritesByTag("SOLID").at(2)->fields().str("myName"), "crate");
  EXPECT_FALSE(doc->spritesByTag("SOLID").at(1)->fields().has("myName"));
}

// One expected sprite: its tag, its 1-based place in that tag's list, its centre, and its drawn
// size; a negative xScale means mirrored.
struct Placement {
  const char* tag;
  std::size_t position;
  double x, y, rotation, xScale, width, height;
};

TEST_F(LoaderTest, SpritesAreCentredFromTiledsOrigins) {
  auto doc = load("order");
  // Positions are centres, with y growing downwards. The 20 by 20 tile with its bottom left at
  // (200, 100) is centred at (210, 90). The 32 by 64 tile at (100, 200) has its centre 16 right
  // and 32 up; a quarter turn makes that 32 right and 16 down, giving (132, 216).
  const Placement cases[] = {
      {"ENEMY", 1, 5, 10, 0, 1, 10, 20},          // rectangle: origin top left
      {"ENEMY", 2, 20, 15, 0, 1, 10, 20},         // inside a layer offset by (5, -5)
      {"SOLID", 2, 210, 90, 0, 1, 20, 20},        // tile object: origin bottom left
      {"ENEMY", 3, 132, 216, 90, 1, 32, 64},      // tile object turned 90° about its bottom left
      {"MAINCHAR", 1, 332, 336, 0, -1, 64, 128},  // flipped and drawn at twice its tile's size
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.position));
    auto s = doc->spritesByTag(c.tag).at(c.position);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->x(), c.x, 1e-9);
    EXPECT_NEAR(s->y(), c.y, 1e-9);
    EXPECT_NEAR(s->rotation(), c.rotation, 1e-9);
    EXPECT_EQ(s->xScale(), c.xScale);
    EXPECT_EQ(s->width(), c.width);
    EXPECT_EQ(s->height(), c.height);
    EXPECT_EQ(s->anchorX(), 0.5);
    EXPECT_EQ(s->anchorY(), 0.5);
  }
}

TEST_F(LoaderTest, TileObjectsShowTheirTileImageFromTheAssetsFolder) {
  auto doc = load("order");
  EXPECT_EQ(doc->spritesByTag("SOLID").at(2)->file(), "images/tiles/hero/crate.png");
  EXPECT_EQ(doc->spritesByTag("MAINCHAR").at(1)->file(), "images/tiles/hero/hrun_1.png");
  EXPECT_EQ(doc->spritesByTag("ENEMY").at(1)->file(), "");  // a plain rectangle draws nothing
}

TEST_F(LoaderTest, DocumentLayerIsAGroupOnTopOfTheStage) {
  // Made before the load, so the document's layer has something it must be placed above.
  auto before = engine.stage().make<engine::Group>();
  auto doc = load("order");
  auto layer = doc->layer().lock();
  ASSERT_TRUE(layer);
  auto& root = engine.stage().root();
  EXPECT_EQ(root.indexOf(layer.get()), static_cast<std::ptrdiff_t>(root.numChildren()) - 1);
  EXPECT_GT(root.indexOf(layer.get()), root.indexOf(before.get()));
  // This count matches because the map adds no other children to the layer; a background or a
  // parallax group would also be a child.
  EXPECT_EQ(layer->numChildren(), doc->spriteCount());
  auto enemies = doc->spritesByTag("ENEMY");
  for (const auto& s : enemies.slots()) EXPECT_TRUE(doc->inDocumentLayer(*s.lock()));
}

TEST_F(LoaderTest, ADocumentThatDoesNotExistIsEmptyWithOneMessage) {
  for (std::string name : {"nothing-here", "../order", "/etc/passwd", ""}) {
    SCOPED_TRACE(name);
    auto doc = load(name);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->loaded());
    EXPECT_EQ(doc->spriteCount(), 0u);
    // Exactly one line is expected on every round, so lines of earlier names must not carry over.
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find(name), std::string::npos);
    // Removing must also work on a document that did not load.
    doc->remove();
  }
}

}  // namespace
