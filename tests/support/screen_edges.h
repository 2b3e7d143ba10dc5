#pragma once
// Whether a drawn picture reaches the screen's side edges: black there is the renderer's
// background, which nothing of the scene covered.
#include <gtest/gtest.h>

#include "app/harness/game_harness.h"
#include "engine/display/renderer.h"

namespace screen_edges {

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
