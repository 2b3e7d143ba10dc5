// What stands in front of what where players saw it wrong, read off the snapshots' drawing
// order (`layer`, `draw` and the `layers` spans) at moments of the recorded runs: the far
// city of level 8 that stood in front of its yard and over its failed screen, the space
// decor that kept its colour over the menus, the wind of level 3's second part over the
// buttons and the failed banner. And, read off its places on screen, the far content left
// out of the view, which drifted against the course.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "tests/levels/recorded_run.h"
#include "tools/scenario/scenario.h"

namespace {

using json = nlohmann::ordered_json;

json recordedRun(const std::string& runFile) {
  std::ifstream in(level_testing::scenarioFile(runFile));
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// The lines the steps' snapshots print.
std::vector<json> printed(const json& steps) {
  const scenario::Script script = scenario::parse(steps.dump());
  EXPECT_TRUE(script.ok()) << script.error;
  game::GameHarness h;
  std::ostringstream out, err;
  EXPECT_EQ(scenario::run(script, h, {}, out, err), scenario::kExitOk) << err.str();
  std::vector<json> lines;
  std::istringstream text(out.str());
  for (std::string line; std::getline(text, line);)
    if (!line.empty()) lines.push_back(json::parse(line));
  return lines;
}

// The level part of a recorded run up to `atMs` of waiting (to its end, its last snapshot
// dropped, when 0), with the pause menu taken there when `paused`, and a snapshot naming
// `sprites`: the line it prints.
json lineAt(const std::string& runFile, double atMs, bool paused, const json& sprites) {
  json steps = json::array();
  double at = 0;
  for (const auto& s : recordedRun(runFile)) {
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
  const auto lines = printed(steps);
  return lines.empty() ? json() : lines.back();
}

// The whole of a recorded run (its own snapshots dropped) with a snapshot naming `sprites`
// after `startMs` of waiting in the level, one halfway through its waits in the level and one
// at its end: the three lines.
std::vector<json> startMiddleAndEnd(const std::string& runFile, double startMs, const json& sprites) {
  const json run = recordedRun(runFile);
  double length = 0;
  bool inLevel = false;
  for (const auto& s : run) {
    inLevel = inLevel || s.contains("waitFor");
    if (inLevel && s.contains("wait")) length += s["wait"].get<double>();
  }
  const json snapshot = {{"snapshot", "look"}, {"sprites", sprites}};
  std::vector<double> moments = {startMs, length / 2};
  json steps = json::array();
  double at = 0;
  inLevel = false;
  for (const auto& s : run) {
    if (s.contains("snapshot")) continue;
    inLevel = inLevel || s.contains("waitFor");
    if (!inLevel || !s.contains("wait")) {
      steps.push_back(s);
      continue;
    }
    double left = s["wait"].get<double>();
    while (!moments.empty() && at + left >= moments.front()) {
      steps.push_back({{"wait", moments.front() - at}});
      steps.push_back(snapshot);
      left -= moments.front() - at;
      at = moments.front();
      moments.erase(moments.begin());
    }
    steps.push_back({{"wait", left}});
    at += left;
  }
  steps.push_back(snapshot);
  return printed(steps);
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

struct FarPace {
  const char* scene;
  const char* farTag;
  int far;  // sprites of the parallax layer, all of that tag
};

void PrintTo(const FarPace& c, std::ostream* os) { *os << c.scene; }

class FarContentPace : public ::testing::TestWithParam<FarPace> {};

// The far content that the level leaves out of its view drifts with the course at 0.3 of
// its pace, the way the levels that scroll theirs show it, and keeps its height on screen:
// from the start of the clear run to its middle and on to its end. Drawn fixed on screen, it
// has no bodies, which would stand somewhere else in the level.
TEST_P(FarContentPace, DriftsWithTheCourseAtAThirdOfItsPaceAndKeepsItsHeight) {
  const FarPace& c = GetParam();
  const auto lines = startMiddleAndEnd(std::string(c.scene) + "-clear.json", 1500,
                                       json::array({{{"tag", c.farTag}, {"from", 1}, {"to", c.far}}}));
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& line : lines) {
    ASSERT_EQ(line["scene"], c.scene);
    const auto far = named(line, c.farTag);
    ASSERT_EQ(far.size(), static_cast<std::size_t>(c.far));
    for (const auto& s : far) {
      EXPECT_EQ(s["layer"], "parallax") << s.dump();
      EXPECT_TRUE(s["body"].is_null()) << s.dump();
    }
  }
  const char* stretch[] = {"from its start to its middle", "from its middle to its end"};
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    const json &a = lines[k], &b = lines[k + 1];
    const double course = b["level"]["camera"]["x"].get<double>() - a["level"]["camera"]["x"].get<double>();
    ASSERT_GT(std::fabs(course), 500) << stretch[k] << ": the course hardly moved";
    const auto before = named(a, c.farTag), after = named(b, c.farTag);
    for (std::size_t i = 0; i < before.size(); ++i) {
      const double dx = after[i]["x"].get<double>() - before[i]["x"].get<double>();
      const double dy = after[i]["y"].get<double>() - before[i]["y"].get<double>();
      if (std::fabs(dx - 0.3 * course) > 0.05 || std::fabs(dy) > 0.01) {
        ADD_FAILURE() << stretch[k] << ", the course moving " << course << " across: " << c.farTag << " " << i + 1
                      << " moved (" << dx << ", " << dy << ") on screen, where (" << 0.3 * course << ", 0) keeps with it";
        break;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, FarContentPace,
                         ::testing::Values(FarPace{"constr", "BG3", 16}, FarPace{"constr2", "BG3", 18},
                                           FarPace{"sky2", "BGG3", 20}, FarPace{"levelJump2spc1fx", "BGG3", 9},
                                           FarPace{"levelJump6spc5", "BGG3", 9}, FarPace{"mallp2", "BGG2", 14},
                                           FarPace{"levelJump2l2", "BGG3", 24}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
