#pragma once
// Whether a drawn picture reaches the screen's side edges: black there is the renderer's
// background, which nothing of the scene covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "app/harness/game_harness.h"
#include "engine/render/renderer.h"

namespace screen_edges {

// The box that a picture drawn through `m` covers, in the frame `m` leads to.
struct Box {
  double left, top, right, bottom;
};
inline Box boxOf(const engine::DisplayObject& s, const engine::Affine& m) {
  Box b{1e300, 1e300, -1e300, -1e300};
  for (auto [x, y] : {std::pair{0.0, 0.0}, {s.width(), 0.0}, {s.width(), s.height()}, {0.0, s.height()}}) {
    double px = 0, py = 0;
    m.apply(x, y, px, py);
    b = {std::min(b.left, px), std::min(b.top, py), std::max(b.right, px), std::max(b.bottom, py)};
  }
  return b;
}
// On the stage, in content units.
inline Box boxOnScreen(const engine::DisplayObject& s) { return boxOf(s, s.worldTransform()); }

// Rows (every 20th) of the screen's outermost columns at which nothing was drawn.
inline int bareEdgeRows(game::GameHarness& h, int width, int height) {
  EXPECT_TRUE(h.draw());
  auto* r = h.renderer();
  int bare = 0;
  for (int y = 0; y < height; y += 20)
    for (int x : {0, width - 1}) {
      const auto p = r->pixel(x, y);
      if (p.r == 0 && p.g == 0 && p.b == 0) ++bare;
    }
  return bare;
}

}  // namespace screen_edges
