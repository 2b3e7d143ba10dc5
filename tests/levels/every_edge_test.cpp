// Every level scene, drawn on the screens of today's tablets and phones, covers the whole
// picture to every edge: a level with a backdrop leaves no black at any edge, and every
// screen-wide overlay its document keeps fixed on screen reaches both side edges, so no hard
// seam stands inside it. Wider screens are held to the widest shape they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/render/renderer.h"
#include "engine/engine.h"
#include "levels/register_levels.h"
#include "runtime/level_scene.h"
#include "tests/support/screen_edges.h"

namespace {

using game::GameHarness;

using screen_edges::Box;
using screen_edges::boxOnScreen;

// Pixels (every 16th) along the four edges of the picture where nothing was drawn: black is
// the renderer's background.
std::vector<std::string> bareEdges(GameHarness& h, int w, int h2) {
  EXPECT_TRUE(h.draw());
  auto* r = h.renderer();
  auto bare = [&](int x, int y) {
    const auto p = r->pixel(x, y);
    return p.r == 0 && p.g == 0 && p.b == 0;
  };
  std::vector<std::string> out;
  auto edge = [&](const char* name, bool vertical, int at, int length) {
    int n = 0;
    for (int i = 0; i < length; i += 16) n += vertical ? bare(at, i) : bare(i, at);
    if (n) out.push_back(std::string(name) + " (" + std::to_string(n) + " points)");
  };
  edge("left", true, 0, h2);
  edge("right", true, w - 1, h2);
  edge("top", false, 0, w);
  edge("bottom", false, h2 - 1, w);
  return out;
}

// The document's sprites fixed on screen (left in its own layer) that span the content
// area's width, whose side edges would show as seams: each must reach both side edges of
// the shown area, and one as high as the content area its top and bottom too.
std::vector<std::string> shortOverlays(game::LevelScene& lv, const engine::Stage& stage) {
  std::vector<std::string> out;
  auto* doc = lv.document();
  if (!doc) return out;
  const auto layer = doc->layer().lock();
  const engine::Stage::Area shown = stage.shownArea();
  for (const auto& tag : doc->tags()) {
    if (tag == "BUTTON") continue;  // the HUD, placed by the layout
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) {
      const auto s = list.at(k);
      if (!s || s->removed() || s->parent() != layer.get() || s->file().empty()) continue;
      const Box b = boxOnScreen(*s);
      if (b.right - b.left < stage.contentWidth()) continue;
      const bool tall = b.bottom - b.top >= stage.contentHeight();
      const double tol = 0.5;
      if (b.left > shown.left + tol || b.right < shown.right - tol ||
          (tall && (b.top > shown.top + tol || b.bottom < shown.bottom - tol)))
        out.push_back(tag + " " + std::to_string(k) + " spans " + std::to_string(b.left) + " to " +
                      std::to_string(b.right) + " by " + std::to_string(b.top) + " to " + std::to_string(b.bottom) +
                      ", the screen " + std::to_string(shown.left) + " to " + std::to_string(shown.right) + " by " +
                      std::to_string(shown.top) + " to " + std::to_string(shown.bottom));
    }
  }
  return out;
}

GameHarness::Options at(int w, int h, const std::shared_ptr<const game::LevelConfig>& config) {
  GameHarness::Options o;
  o.screenWidth = w;
  o.screenHeight = h;
  o.moreScenes = [config](engine::SceneManager& scenes) {
    scenes.registerScene("spc1", [](engine::Engine& e) { return std::make_unique<engine::Scene>(e); });
  };
  return o;
}

game::LevelScene* entered(GameHarness& h, const game::LevelConfig& config) {
  h.enterScene(config.scene);
  h.advanceMs(1500);  // past the fade in, at the level's start
  return dynamic_cast<game::LevelScene*>(h.engine().scenes().find(config.scene));
}

class EveryEdge : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(EveryEdge, EveryLevelCoversTheWholePictureAndItsOverlaysReachBothSides) {
  const auto [w, h] = GetParam();
  for (const auto& config : levels::allLevelConfigs()) {
    SCOPED_TRACE(config->scene + " at " + std::to_string(w) + "x" + std::to_string(h));
    GameHarness harness(at(w, h, config));
    auto* lv = entered(harness, *config);
    ASSERT_TRUE(lv);
    // Without a backdrop the level's sky is the black behind it, by its own design.
    if (!config->backdrop.file.empty())
      for (const auto& edge : bareEdges(harness, w, h)) ADD_FAILURE() << "nothing drawn at the " << edge;
    for (const auto& o : shortOverlays(*lv, harness.engine().stage())) ADD_FAILURE() << "a seam: " << o;
  }
}

// 4:3, 16:9, 20:9, 21:9 and the widest shape shown.
INSTANTIATE_TEST_SUITE_P(Screens, EveryEdge,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1136, 640}, std::pair{2400, 1080},
                                           std::pair{2520, 1080}, std::pair{3440, 1440}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// Wider than the widest shape the stage shows, every scene keeps the same black bars at both
// sides and covers what lies between them: levels, the map, the title and the stories alike.
TEST(EveryEdgeBars, ScreensWiderThanTheWidestShapeShowBarsAndCoverBetweenThem) {
  constexpr int w = 5120, h = 1440;
  const int across = static_cast<int>(h * engine::Stage::kWidestShown);
  const int left = (w - across) / 2, right = left + across - 1;
  struct Case {
    std::string scene;
    double ms;
  };
  for (const auto& [scene, ms] : {Case{"titlescreen", 22000}, {"spc1", 3000}, {"urb1", 1500}, {"levelJump6spc5", 1500},
                                  {"story1", 3000}, {"story5final", 3000}}) {
    SCOPED_TRACE(scene);
    GameHarness::Options o;
    o.screenWidth = w;
    o.screenHeight = h;
    GameHarness harness(o);
    harness.runFrames(60);
    if (scene != "titlescreen") {
      harness.engine().scenes().gotoScene(scene, engine::Effect::fade, 1000);
      harness.engine().endOfEvent();
    }
    harness.advanceMs(ms);
    ASSERT_EQ(harness.currentScene(), scene);
    ASSERT_TRUE(harness.draw());
    auto* r = harness.renderer();
    int barsLit = 0, edgesBare = 0;
    for (int y = 0; y < h; y += 20) {
      for (int x : {0, left - 2, right + 2, w - 1}) {
        const auto p = r->pixel(x, y);
        barsLit += p.r != 0 || p.g != 0 || p.b != 0;
      }
      for (int x : {left + 1, right - 1}) {
        const auto p = r->pixel(x, y);
        edgesBare += p.r == 0 && p.g == 0 && p.b == 0;
      }
    }
    EXPECT_EQ(barsLit, 0) << "drawn in the bars";
    EXPECT_EQ(edgesBare, 0) << "bare inside the bars' edges";
  }
}

}  // namespace
