#include <gtest/gtest.h>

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
    EXPECT_DOUBLE_EQ(stage.contentScale(), 2.0);
  }
  ASSERT_EQ(stage.imageSuffixes().size(), 1u);
  EXPECT_EQ(stage.imageSuffixes()[0].suffix, "-hd");
}

}  // namespace
