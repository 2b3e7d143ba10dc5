/*
 * Checks how a screen's pixel size is matched to a named shape and how a value is picked by it.
 * Cases can overlap, so the order of the list passed in decides, and a closing ratioOther row
 * catches what the others leave.
 */
#include "runtime/screen_shape.h"

#include <gtest/gtest.h>

namespace {

using game::ScreenShape;
using S = ScreenShape;

TEST(ScreenShape, TheListOrderDecidesWhereCasesOverlap) {
  // At 1024 / 768 = 1.33 this size meets the pixel case and both ratio bounds, so only the order
  // can explain the different results.
  const game::PixelSize ipad{768, 1024};
  EXPECT_EQ(game::firstMatchingShape(ipad, {S::pixels1024x768, S::ratioUnder160, S::ratioOther}), S::pixels1024x768);
  EXPECT_EQ(game::firstMatchingShape(ipad, {S::ratioUnder160, S::pixels1024x768, S::ratioOther}), S::ratioUnder160);
  EXPECT_EQ(game::firstMatchingShape(ipad, {S::ratioUnder170, S::ratioUnder160, S::ratioOther}), S::ratioUnder170);
  const game::PixelSize wide{2220, 1080};
  EXPECT_EQ(game::firstMatchingShape(wide, {S::ratioOver172, S::ratioOver177, S::ratioOther}), S::ratioOver172);
  EXPECT_EQ(game::firstMatchingShape(wide, {S::ratioOver177, S::ratioOver172, S::ratioOther}), S::ratioOver177);
}

// A ratio equal to its bound does not match. The pixel case compares sizes, not proportions:
// 2048x1536 has the same 4:3 shape and still fails it.
TEST(ScreenShape, TestsAreStrictAtTheirBounds) {
  struct Case {
    game::PixelSize px;
    S shape;
    bool holds;
  } cases[] = {
      {{1280, 800}, S::ratioUnder160, false},   // r = 1.6 exactly
      {{1280, 800}, S::ratioUnder170, true},
      {{1700, 1000}, S::ratioUnder170, false},  // r = 1.7 exactly
      {{1770, 1000}, S::ratioOver177, false},   // r = 1.77 exactly
      {{1720, 1000}, S::ratioOver172, false},   // r = 1.72 exactly
      {{1136, 640}, S::ratioOver177, true},     // r = 1.775
      {{2048, 1536}, S::pixels1024x768, false},
      {{1024, 768}, S::pixels1024x768, true},  // either orientation
  };
  for (const auto& c : cases)
    EXPECT_EQ(game::shapeHolds(c.shape, c.px), c.holds) << c.px.width << "x" << c.px.height << " " << game::shapeName(c.shape);
}

TEST(ScreenShape, PickByShapeFallsToTheLastRow) {
  // 1200 / 1000 = 1.2 misses the first row and meets the second.
  int v = game::pickByShape<int>({1200, 1000}, {{S::ratioOver177, 1}, {S::ratioUnder160, 2}, {S::ratioOther, 3}});
  EXPECT_EQ(v, 2);
  // 1.75 is neither over 1.77 nor under 1.6, which leaves the last row.
  v = game::pickByShape<int>({1750, 1000}, {{S::ratioOver177, 1}, {S::ratioUnder160, 2}, {S::ratioOther, 3}});
  EXPECT_EQ(v, 3);
}

}  // namespace
