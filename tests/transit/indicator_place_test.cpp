// The activity indicator turns wherever the game shows it (the title's way out, a level's
// fade-in from its load scene, its quit and restart, the map's fade-in) clear of the player,
// of every control and of every banner, on every screen shape. It once turned at the screen's
// centre, on the player's head as a level faded in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/display/draw_order.h"
#include "engine/document/document_sprite.h"
#include "engine/engine.h"
#include "levels/register_levels.h"
#include "runtime/level_scene.h"

namespace {

struct Screen {
  int w, h;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.w << "x" << s.h; }
const Screen kScreens[] = {{1024, 768}, {1136, 640}, {1280, 800}, {2400, 1080}, {2520, 1080}};

// What the ring overlaps of the player, the controls and the banners now drawn (the sprites
// tagged MAINCHAR and BUTTON), by tag and place; empty when the indicator is off.
std::vector<std::string> underTheIndicator(game::GameHarness& h) {
  std::vector<std::string> out;
  if (!h.indicator()) return out;
  const auto ring = h.engine().stage().indicatorRing();
  engine::walkDrawOrder(h.engine().stage().root(), engine::Affine(), 1.0, [&](const engine::DrawTurn& turn) {
    const auto* s = dynamic_cast<const engine::DocumentSprite*>(&turn.object);
    if (!turn.shown || !s || (s->tag() != "MAINCHAR" && s->tag() != "BUTTON")) return;
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const auto& [lx, ly] : {std::pair{0.0, 0.0}, {s->width(), 0.0}, {0.0, s->height()}, {s->width(), s->height()}}) {
      double x = 0, y = 0;
      turn.transform.apply(lx, ly, x, y);
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    if (left < ring.x + ring.radius && right > ring.x - ring.radius && top < ring.y + ring.radius &&
        bottom > ring.y - ring.radius)
      out.push_back(h.currentScene() + ": " + s->tag() + " at (" + std::to_string(int(left)) + ", " +
                    std::to_string(int(top)) + ")-(" + std::to_string(int(right)) + ", " + std::to_string(int(bottom)) + ")");
  });
  return out;
}

// Runs single frames while `going` holds (at most `ms`), gathering what the indicator covers.
std::vector<std::string> watch(game::GameHarness& h, double ms, const std::function<bool()>& going) {
  std::vector<std::string> seen;
  bool shown = false;
  for (const double end = h.nowMs() + ms; h.nowMs() < end && going();) {
    h.runFrames(1);
    shown = shown || h.indicator();
    for (auto& line : underTheIndicator(h))
      if (std::find(seen.begin(), seen.end(), line) == seen.end()) seen.push_back(line);
  }
  EXPECT_TRUE(shown) << "the indicator never showed";
  return seen;
}

game::GameHarness::Options on(Screen s) {
  game::GameHarness::Options o;
  o.screenWidth = s.w;
  o.screenHeight = s.h;
  return o;
}

class IndicatorPlace : public ::testing::TestWithParam<Screen> {};

TEST_P(IndicatorPlace, LeavesTheTitlesWaysOutClear) {
  for (const bool storyPending : {true, false}) {
    game::GameHarness h(on(GetParam()));
    h.commitSaves({{"scene1true", storyPending}});
    h.advanceMs(12000);  // the intro is over
    const auto play = h.centreOf("BUTTON", 2);
    ASSERT_TRUE(play);
    h.tap(*play);
    const std::string next = storyPending ? "story1" : "spc1";
    const auto covered = watch(h, 8000, [&] { return !h.waitForScene(next, 0); });
    EXPECT_TRUE(covered.empty()) << ::testing::PrintToString(covered);
  }
}

TEST_P(IndicatorPlace, LeavesEveryLevelsFadeInClear) {
  for (const auto& config : levels::allLevelConfigs()) {
    SCOPED_TRACE(config->scene);
    game::GameHarness h(on(GetParam()));
    // As the map's launch enters it: the scene before is gone, and its timers with it.
    h.replaceScene(config->loadScene);
    const auto covered = watch(h, 5000, [&] { return !h.waitForScene(config->scene, 0); });
    EXPECT_TRUE(covered.empty()) << ::testing::PrintToString(covered);
  }
}

TEST_P(IndicatorPlace, LeavesALevelsQuitAndRestartClear) {
  for (const std::size_t button : {std::size_t{15}, std::size_t{13}}) {
    game::GameHarness h(on(GetParam()));
    h.replaceScene("dt2load");
    ASSERT_TRUE(h.waitForScene("dt2", 5000));
    h.advanceMs(1000);
    h.tap(*h.centreOf("BUTTON", 10));
    h.tap(*h.centreOf("BUTTON", button));
    // Through the transit (the return to the map, or the reload) into the scene it enters.
    const std::string transit = button == 15 ? "dt2return" : "dt2reload", next = button == 15 ? "spc1" : "dt2";
    bool through = false;
    const auto covered = watch(h, 8000, [&] {
      through = through || h.currentScene() == transit;
      return !through || !h.waitForScene(next, 0);
    });
    EXPECT_TRUE(covered.empty()) << ::testing::PrintToString(covered);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, IndicatorPlace, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
