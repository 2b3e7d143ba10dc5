// The title's pictures reach both side edges of every screen from 4:3 to the widest shown
// (43:18; wider screens keep bars, tests/levels/every_edge_test.cpp): through its
// intro and once it stands finished, no strip of the black behind them shows.
#include <gtest/gtest.h>

#include "app/harness/game_harness.h"
#include "engine/render/renderer.h"
#include "tests/support/screen_edges.h"

namespace {

using screen_edges::bareEdgeRows;

TEST(TitleCover, ItsPicturesReachBothSideEdgesOfEveryScreenShape) {
  for (auto [w, h] : {std::pair{1024, 768}, {1136, 640}, {2048, 1536}, {1920, 1080}, {2340, 1080}, {2400, 1080},
                      {2520, 1080}, {3440, 1440}}) {
    game::GameHarness::Options o;
    o.screenWidth = w;
    o.screenHeight = h;
    game::GameHarness harness(o);
    harness.advanceMs(2500);  // the intro's space, the earth low on the screen
    ASSERT_EQ(harness.currentScene(), "titlescreen");
    EXPECT_EQ(bareEdgeRows(harness, w, h), 0) << "the intro at " << w << "x" << h;
    harness.advanceMs(20000);  // the finished title
    EXPECT_EQ(bareEdgeRows(harness, w, h), 0) << "the finished title at " << w << "x" << h;
  }
}

}  // namespace
