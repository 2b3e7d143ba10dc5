// On a phone wider than 16:9 every level's controls stand as far from their side of the screen,
// in screen heights, as on a 16:9 phone (they once moved inward with the centred content), a tap
// at their drawn place still takes them, and the level behind them plays the same.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/harness/game_harness.h"
#include "engine/display/content.h"
#include "engine/engine.h"
#include "levels/register_levels.h"
#include "runtime/level_scene.h"
#include "tests/support/level_printer.h"

namespace {

using Config = std::shared_ptr<const game::LevelConfig>;
using json = nlohmann::ordered_json;

struct Screen {
  int w, h;
};

// A control's centre as drawn, from the screen's left and right edges in screen heights.
struct FromEdges {
  double left = 0, right = 0;
};

struct Look {
  std::map<std::string, FromEdges> controls;
  json playing, paused;  // the level's line: the player and the camera
  bool pausedByTap = false;
};

FromEdges drawnFromEdges(game::GameHarness& h, const engine::DisplayObject& s, Screen screen) {
  const auto c = game::GameHarness::centreOf(s);
  const auto lb = engine::Letterbox::fit(h.contentWidth(), h.contentHeight(), screen.w, screen.h);
  double px = 0, py = 0;
  lb.toPixels(c.x, c.y, px, py);
  return {px / screen.h, (screen.w - px) / screen.h};
}

Look look(const game::LevelConfig& config, Screen screen) {
  game::GameHarness::Options o;
  o.screenWidth = screen.w;
  o.screenHeight = screen.h;
  game::GameHarness h(o);
  Look out;
  h.enterScene(config.loadScene);
  if (!h.waitForScene(config.scene, 5000)) return out;
  auto* lv = dynamic_cast<game::LevelScene*>(h.engine().scenes().find(config.scene));
  if (!lv) return out;
  const auto& at = config.buttons;
  auto record = [&](std::initializer_list<std::pair<const char*, std::size_t>> names) {
    for (const auto& [name, p] : names)
      if (auto s = lv->buttonList.list.at(p)) out.controls[name] = drawnFromEdges(h, *s, screen);
  };
  record({{"pause", at.pause}, {"heart1", at.heart1}, {"heart2", at.heart2}, {"jump", at.jump}, {"left", at.left},
          {"right", at.right}});
  // The failed screen's banner stands over the menu's column, hidden until then.
  if (at.failedBanner != 0) record({{"failed banner", at.failedBanner}});
  if (auto pause = h.centreOf("BUTTON", at.pause)) h.tap(*pause);
  out.pausedByTap = lv->phase() == game::LevelPhase::phasePaused;
  record({{"resume", at.resume}, {"restart", at.restart}, {"quit", at.quit}});
  out.paused = h.snapshot("paused")["level"];
  if (auto resume = h.centreOf("BUTTON", at.resume)) h.tap(*resume);
  if (auto right = h.centreOf("BUTTON", at.right)) h.hold(*right, 600, 2);
  h.advanceMs(300);
  out.playing = h.snapshot("playing")["level"];
  return out;
}

class EdgeControls : public ::testing::TestWithParam<Config> {};

TEST_P(EdgeControls, StandByTheEdgesOfAWidePhoneAsOnA16To9One) {
  const game::LevelConfig& config = *GetParam();
  const Look reference = look(config, {1920, 1080});
  ASSERT_GE(reference.controls.size(), 9u) << config.scene << " was not entered";
  ASSERT_TRUE(reference.pausedByTap);
  for (const Screen wide : {Screen{2400, 1080}, Screen{2520, 1080}}) {
    SCOPED_TRACE(config.scene + " at " + std::to_string(wide.w) + "x" + std::to_string(wide.h));
    const Look l = look(config, wide);
    EXPECT_TRUE(l.pausedByTap) << "a tap at the pause button's drawn place did not pause";
    for (const auto& [name, ref] : reference.controls) {
      ASSERT_TRUE(l.controls.count(name)) << name;
      const bool leftSide = name == "heart1" || name == "heart2" || name == "left" || name == "right";
      if (leftSide)
        EXPECT_NEAR(l.controls.at(name).left, ref.left, 1e-3) << name << ", from the left edge";
      else
        EXPECT_NEAR(l.controls.at(name).right, ref.right, 1e-3) << name << ", from the right edge";
    }
    EXPECT_EQ(l.playing, reference.playing) << "the level plays otherwise";
    EXPECT_EQ(l.paused, reference.paused);
  }
}

INSTANTIATE_TEST_SUITE_P(Registered, EdgeControls, ::testing::ValuesIn(levels::allLevelConfigs()),
                         ::testing::PrintToStringParamName());

}  // namespace
