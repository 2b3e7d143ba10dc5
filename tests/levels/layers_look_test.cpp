// What stands in front of what where players saw it wrong, read off the snapshots' drawing
// order (`layer`, `draw` and the `layers` spans) at moments of the recorded runs: the far
// city of level 8 that stood in front of its yard and over its failed screen, the space
// decor that kept its colour over the menus, the wind of level 3's second part over the
// buttons and the failed banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "tests/levels/recorded_run.h"
#include "tools/scenario/scenario.h"

namespace {

using json = nlohmann::ordered_json;

// The level part of a recorded run up to `atMs` of waiting (to its end, its last snapshot
// dropped, when 0), with the pause menu taken there when `paused`, and a snapshot naming
// `sprites`: the line it prints.
json lineAt(const std::string& runFile, double atMs, bool paused, const json& sprites) {
  std::ifstream in(level_testing::scenarioFile(runFile));
  std::stringstream text;
  text << in.rdbuf();
  const json run = json::parse(text.str());
  json steps = json::array();
  double at = 0;
  for (const auto& s : run) {
    if (s.contains("snapshot")) continue;
    if (atMs > 0 && s.contains("wait") && at + s["wait"].get<double>() >= atMs) {
      steps.push_back({{"wait", atMs - at}});
      break;
    }
    if (s.contains("wait")) at += s["wait"].get<double>();
    steps.push_back(s);
  }
  if (paused) steps.push_back({{"tap", {{"tag", "BUTTON"}, {"index", 10}}}, {"id", 9}});
  steps.push_back({{"snapshot", "look"}, {"sprites", sprites}});
  const scenario::Script script = scenario::parse(steps.dump());
  EXPECT_TRUE(script.ok()) << script.error;
  game::GameHarness h;
  std::ostringstream out, err;
  EXPECT_EQ(scenario::run(script, h, {}, out, err), scenario::kExitOk) << err.str();
  return out.str().empty() ? json() : json::parse(out.str());
}

// The first turn of a layer, -1 when the frame has none.
long firstTurn(const json& line, const std::string& layer) {
  for (const auto& span : line["layers"])
    if (span["layer"] == layer) return span["from"].get<long>();
  return -1;
}

std::vector<json> named(const json& line, const std::string& tag) {
  std::vector<json> out;
  for (const auto& e : line["sprites"])
    if (e["tag"] == tag && e["exists"].get<bool>()) out.push_back(e);
  return out;
}

struct FarContent {
  const char* scene;
  const char* run;
  double atMs;  // 0: the run's end (the failed screen)
  bool paused;
  const char* farTag;
  int far;  // sprites of the parallax layer, all of that tag
};

// "constr at 5700 ms", "sky2 paused at 8000 ms", "constr on its failed screen".
std::string moment(const char* scene, double atMs, bool paused) {
  if (atMs == 0) return std::string(scene) + " on its failed screen";
  return std::string(scene) + (paused ? " paused" : "") + " at " + std::to_string(static_cast<int>(atMs)) + " ms";
}

void PrintTo(const FarContent& c, std::ostream* os) { *os << moment(c.scene, c.atMs, c.paused); }

class FarContentLook : public ::testing::TestWithParam<FarContent> {};

// The far content is drawn in its parallax layer: in front of the backdrop, behind every
// picture of the level's view (the course, the player, the enemies) and behind the pause image
// that dims the level under a menu and a result screen.
TEST_P(FarContentLook, StandsBehindTheWholeLevelAndUnderThePauseImage) {
  const FarContent& c = GetParam();
  const json line = lineAt(c.run, c.atMs, c.paused,
                           json::array({{{"tag", c.farTag}, {"from", 1}, {"to", c.far}}, {{"tag", "MAINCHAR"}, {"index", 1}}}));
  ASSERT_TRUE(line.is_object());
  ASSERT_EQ(line["scene"], c.scene);
  const long backdrop = firstTurn(line, "backdrop"), view = firstTurn(line, "view"), pause = firstTurn(line, "pause");
  ASSERT_GE(view, 0);
  ASSERT_GE(pause, 0);
  const auto far = named(line, c.farTag);
  ASSERT_EQ(far.size(), static_cast<std::size_t>(c.far));
  for (const auto& s : far) {
    EXPECT_EQ(s["layer"], "parallax") << s.dump();
    EXPECT_GT(s["draw"].get<long>(), backdrop) << s.dump();
    EXPECT_LT(s["draw"].get<long>(), view) << s.dump();
    EXPECT_LT(s["draw"].get<long>(), pause) << s.dump();
  }
  const auto player = named(line, "MAINCHAR");
  ASSERT_EQ(player.size(), 1u);
  EXPECT_EQ(player[0]["layer"], "view");
  // Under a menu or on the failed screen the pause image shows over the level.
  if (c.paused || c.atMs == 0) {
    EXPECT_NE(line["level"]["phase"], "phasePlaying");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FarContentLook,
    ::testing::Values(
        // Where the far city stood in front of the hazard-striped yard and cut the player off.
        FarContent{"constr", "constr-clear.json", 5700, false, "BG3", 16},
        // The defeated player hidden behind a block that kept its brightness over the dimmed level.
        FarContent{"constr", "constr-fail.json", 0, false, "BG3", 16},
        FarContent{"constr2Chal", "constr2Chal-fail.json", 0, false, "BG3", 18},
        // The ringed planet and the clouds at full colour behind the failed banner and the menu.
        FarContent{"levelJump2spc1fx", "levelJump2spc1fx-fail.json", 0, false, "BGG3", 9},
        FarContent{"sky2", "sky2-clear.json", 8000, true, "BGG3", 20},
        FarContent{"levelJump6spc5", "levelJump6spc5-clear.json", 8000, true, "BGG3", 9}),
    [](const auto& info) {
      return std::string(info.param.scene) + "_" + (info.param.paused ? "paused" : info.param.atMs ? "inPlay" : "failed");
    });

struct Overlay {
  const char* scene;
  const char* run;
  double atMs;
  std::vector<int> buttons;  // the controls, menu buttons and banners shown then
};

void PrintTo(const Overlay& c, std::ostream* os) { *os << moment(c.scene, c.atMs, false); }

class OverlayLook : public ::testing::TestWithParam<Overlay> {};

// The wind overlay (NORMAL 1), fixed on screen, is drawn under the buttons in play and under
// the failed banner and its buttons; it stays over the pause image, which dims the level.
TEST_P(OverlayLook, TheWindLiesUnderTheControlsAndTheBanners) {
  const Overlay& c = GetParam();
  json sprites = json::array({{{"tag", "NORMAL"}, {"index", 1}}});
  for (int b : c.buttons) sprites.push_back({{"tag", "BUTTON"}, {"index", b}});
  const json line = lineAt(c.run, c.atMs, false, sprites);
  ASSERT_TRUE(line.is_object());
  ASSERT_EQ(line["scene"], c.scene);
  const auto wind = named(line, "NORMAL");
  ASSERT_EQ(wind.size(), 1u);
  EXPECT_EQ(wind[0]["layer"], "document");
  EXPECT_GT(wind[0]["draw"].get<long>(), firstTurn(line, "pause"));
  const auto buttons = named(line, "BUTTON");
  ASSERT_EQ(buttons.size(), c.buttons.size());
  for (const auto& b : buttons) {
    EXPECT_TRUE(b["visible"].get<bool>()) << b.dump();
    EXPECT_LT(wind[0]["draw"].get<long>(), b["draw"].get<long>()) << b.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, OverlayLook,
    ::testing::Values(
        // In the wind of the first stretch: jump, left and right.
        Overlay{"mallp2", "mallp2-clear.json", 20000, {2, 4, 6}},
        // The failed screen: restart, quit and the banner.
        Overlay{"mallp2", "mallp2-fail.json", 0, {13, 15, 24}}, Overlay{"mallp2Chal", "mallp2Chal-fail.json", 0, {13, 15, 24}}),
    [](const auto& info) { return std::string(info.param.scene) + "_" + (info.param.atMs ? "inPlay" : "failed"); });

}  // namespace
