// Every level's recorded clear run played with the screen changing size in its middle, as a
// desktop window resized or a phone turned: play is the same at every size, and what the level
// lays out follows the screen as if the game had been launched at the size it ends at.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/harness/game_harness.h"
#include "levels/register_levels.h"
#include "tests/support/level_printer.h"
#include "tests/support/run_frames.h"
#include "tools/scenario/scenario.h"

namespace {

using json = nlohmann::ordered_json;

using run_frames::withMarks;

struct Played {
  int code = 0;
  std::string err;
  std::vector<json> snaps;
};

Played play(const json& script, int w, int h) {
  game::GameHarness::Options o;
  o.screenWidth = w;
  o.screenHeight = h;
  game::GameHarness harness(o);
  std::ostringstream lines, err;
  Played p;
  p.code = scenario::run(scenario::parse(script.dump()), harness, {}, lines, err);
  p.err = err.str();
  std::istringstream in(lines.str());
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) p.snaps.push_back(json::parse(line));
  return p;
}

// What play decides, whatever the screen: the time, the scene, the saves and the level's state
// but for its view.
json playOf(json snap) {
  json out = {{"label", snap["label"]}, {"timeMs", snap["timeMs"]}, {"scene", snap["scene"]}, {"save", snap["save"]}};
  if (snap.contains("level")) {
    json level = snap["level"];
    level.erase("camera");
    out["level"] = level;
  }
  return out;
}

class ResizedRuns : public ::testing::TestWithParam<std::shared_ptr<const game::LevelConfig>> {};

TEST_P(ResizedRuns, TheClearRunClearsAlikeWithTheScreenResizedInItsMiddle) {
  const game::LevelConfig& config = *GetParam();
  const json run = run_frames::recordedRun(config.scene);
  if (!run.is_array()) GTEST_SKIP() << "no recorded clear run (the every-level test names it)";

  const json none = json::array();
  const json plain = withMarks(run, {{0.35, none}, {0.7, none}});
  const json resized = withMarks(run, {{0.35, json::array({{{"resize", "2400x1080"}}})},
                                       {0.7, json::array({{{"resize", "1024x768"}}})}});
  const Played still = play(plain, 1136, 640), moved = play(resized, 1136, 640), launched = play(plain, 1024, 768);
  ASSERT_EQ(still.code, scenario::kExitOk) << still.err;
  ASSERT_EQ(moved.code, scenario::kExitOk) << moved.err;
  ASSERT_EQ(launched.code, scenario::kExitOk) << launched.err;
  ASSERT_EQ(moved.snaps.size(), still.snaps.size());
  ASSERT_FALSE(moved.snaps.empty());
  for (std::size_t i = 0; i < moved.snaps.size(); ++i)
    EXPECT_EQ(playOf(moved.snaps[i]), playOf(still.snaps[i])) << "snapshot " << i + 1;
  // Ended at 1024x768, the level stands as one launched there: its view, its HUD, its banners.
  const json& last = moved.snaps.back();
  const json& there = launched.snaps.back();
  EXPECT_EQ(last["layoutShape"], there["layoutShape"]);
  EXPECT_EQ(last["content"], there["content"]);
  if (there.contains("level")) {
    EXPECT_EQ(last["level"]["camera"], there["level"]["camera"]);
    EXPECT_EQ(last["level"]["visibleButtons"], there["level"]["visibleButtons"]);
  }
  ASSERT_EQ(last["sprites"].size(), there["sprites"].size());
  for (std::size_t i = 0; i < last["sprites"].size(); ++i) {
    const json &a = last["sprites"][i], &b = there["sprites"][i];
    EXPECT_EQ(a.value("x", json()), b.value("x", json())) << "BUTTON " << i + 1;
    EXPECT_EQ(a.value("y", json()), b.value("y", json())) << "BUTTON " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Registered, ResizedRuns, ::testing::ValuesIn(levels::allLevelConfigs()),
                         ::testing::PrintToStringParamName());

}  // namespace
