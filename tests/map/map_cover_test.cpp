// The map's pause image dims the whole screen at every shape from 4:3 to the widest shown,
// as the levels' pause image does: its place for the shape, stretched out to the edges.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/harness/game_harness.h"
#include "engine/engine.h"
#include "map/map_scene.h"

namespace {

TEST(MapCover, ThePauseImageReachesEveryEdgeOfEveryScreenShape) {
  for (auto [w, h] : {std::pair{1024, 768}, {2048, 1536}, {1280, 800}, {1136, 640}, {1920, 1080}, {2340, 1080},
                      {2400, 1080}, {2520, 1080}, {3440, 1440}, {5120, 1440}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    game::GameHarness::Options o;
    o.screenWidth = w;
    o.screenHeight = h;
    game::GameHarness harness(o);
    harness.enterScene("spc1");
    harness.runFrames(2);
    const engine::Image* pause = nullptr;
    for (const auto& c : harness.engine().stage().root().children())
      if (auto* img = dynamic_cast<const engine::Image*>(c.get()); img && img->file() == worldmap::kPauseImage)
        pause = img;
    ASSERT_TRUE(pause);
    const engine::Stage::Area shown = harness.engine().stage().shownArea();
    const double left = pause->x(), right = pause->x() + pause->width() * pause->xScale();
    const double top = pause->y(), bottom = pause->y() + pause->height() * pause->yScale();
    EXPECT_TRUE(left <= shown.left && right >= shown.right && top <= shown.top && bottom >= shown.bottom)
        << "the pause image spans " << left << " to " << right << " by " << top << " to " << bottom << ", the screen "
        << shown.left << " to " << shown.right << " by " << shown.top << " to " << shown.bottom;
  }
}

}  // namespace
