/*
 * Checks the tree of groups and shapes under a stage: moving objects between groups, order among
 * siblings, the pixel size reported, and the order of the drawing walk. Calling make on a group
 * creates an object already parented there, and a higher child index means nearer the front.
 * Positions are relative to the parent, so places on the stage come from combining transforms down
 * the tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/draw_order.h"
#include "engine/display/stage.h"

namespace {

using engine::Color;
using engine::Group;
using engine::RectShape;

TEST(DisplayTree, InsertingIntoAnotherGroupMovesTheObjectAndKeepsItsOwnPosition) {
  engine::Stage stage;
  auto a = stage.make<Group>();
  auto b = stage.make<Group>();
  b->setPosition(100, 40);
  auto box = a->make<RectShape>(10, 10, Color{});
  box->setPosition(5, 6);
  b->insert(box);
  EXPECT_EQ(box->parent(), b.get());
  EXPECT_EQ(a->numChildren(), 0u);
  EXPECT_DOUBLE_EQ(box->x(), 5);
  EXPECT_DOUBLE_EQ(box->y(), 6);
  double wx, wy;
  // The default anchor is the centre, so local (5, 5) lands on the box's position: 100 + 5 and 40
  // + 6.
  box->worldTransform().apply(5, 5, wx, wy);  // the box's centre
  EXPECT_DOUBLE_EQ(wx, 105);
  EXPECT_DOUBLE_EQ(wy, 46);
}

TEST(DisplayTree, ToFrontAndToBackReorderWithinTheParent) {
  engine::Stage stage;
  auto g = stage.make<Group>();
  auto a = g->make<RectShape>(1, 1, Color{});
  auto b = g->make<RectShape>(1, 1, Color{});
  auto c = g->make<RectShape>(1, 1, Color{});
  a->toFront();
  EXPECT_EQ(g->indexOf(b.get()), 0);
  EXPECT_EQ(g->indexOf(a.get()), 2);
  // The order is b, c, a here; this makes it c, b, a, and the insertAt below c, a, b, still three
  // children because a is moved, not added twice.
  c->toBack();
  EXPECT_EQ(g->indexOf(c.get()), 0);
  EXPECT_EQ(g->indexOf(b.get()), 1);
  g->insertAt(1, a);  // moving within the group
  EXPECT_EQ(g->indexOf(a.get()), 1);
  EXPECT_EQ(g->numChildren(), 3u);
}

TEST(DisplayTree, AGroupCannotGoInsideItself) {
  engine::Stage stage;
  auto outer = stage.make<Group>();
  auto inner = outer->make<Group>();
  // Either insert would close a loop in the tree, so both must leave it as it was.
  inner->insert(outer);
  outer->insert(outer);
  EXPECT_EQ(outer->parent(), &stage.root());
  EXPECT_EQ(inner->numChildren(), 0u);
}

TEST(DisplayTree, ThePixelHeightIsTheLongSideEitherWayRound) {
  engine::Stage stage;
  stage.applyContentSettings({490, 320, {{"-hd", 2.0}}});
  for (auto [w, h] : {std::pair{1136, 640}, std::pair{640, 1136}}) {
    stage.setPixelSize(w, h);
    EXPECT_EQ(stage.pixelHeight(), 1136);
    EXPECT_EQ(stage.pixelWidth(), 640);
    // 2.0 is 640 / 320, the short sides; the long ones would give 1136 / 490, about 2.32.
    EXPECT_DOUBLE_EQ(stage.contentScale(), 2.0);
  }
  ASSERT_EQ(stage.imageSuffixes().size(), 1u);
  EXPECT_EQ(stage.imageSuffixes()[0].suffix, "-hd");
}

// The renderer's walk: every picture once, back to front; one that draws nothing now (hidden,
// under a hidden group, see-through) keeps its turn; a removed one has none.
TEST(DisplayTree, TheDrawingOrderGivesEveryPictureItsTurnShownOrNot) {
  engine::Stage stage;
  auto& root = stage.root();
  auto named = [](const std::shared_ptr<engine::DisplayObject>& o, const char* n) {
    o->setName(n);
    return o;
  };
  named(root.make<RectShape>(1, 1, Color{}), "back");
  auto hidden = root.make<Group>();
  hidden->setVisible(false);
  named(hidden->make<RectShape>(1, 1, Color{}), "under a hidden group");
  named(root.make<RectShape>(1, 1, Color{}), "clear")->setAlpha(0);
  auto moved = root.make<Group>();
  moved->setPosition(10, 20);
  moved->setAlpha(0.5);
  named(moved->make<RectShape>(1, 1, Color{}), "removed")->removeSelf();
  auto front = named(moved->make<engine::Image>("a.png", 4, 4), "front");
  front->setAnchor(0, 0);
  front->setPosition(1, 2);

  std::vector<std::string> turns;
  engine::walkDrawOrder(root, engine::Affine{}, 1.0, [&](const engine::DrawTurn& t) {
    turns.push_back(t.object.name() + (t.shown ? "" : " (not shown)"));
    if (&t.object != front.get()) return;
    double x, y;
    // With the anchor at its corner, the image's local origin is its position: 10 + 1 and 20 + 2.
    // The alpha of 0.5 comes from the group alone.
    t.transform.apply(0, 0, x, y);
    EXPECT_DOUBLE_EQ(x, 11);
    EXPECT_DOUBLE_EQ(y, 22);
    EXPECT_DOUBLE_EQ(t.alpha, 0.5);
  });
  // Groups take no turn of their own; they would appear here as entries without a name.
  EXPECT_EQ(turns, (std::vector<std::string>{"back", "under a hidden group (not shown)", "clear (not shown)", "front"}));
}

}  // namespace
