// Levels cleared by keys alone. Each recorded key run (tests/scenarios/<scene>-keys-clear.json,
// the touch run's presses made on the keyboard) clears its level and leaves the same save keys
// as the touch run it follows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "levels/register_levels.h"
#include "tests/levels/guide_level.h"
#include "tests/levels/recorded_run.h"
#include "tests/support/level_printer.h"

namespace {

struct KeyRun {
  const char* scene;
};
void PrintTo(const KeyRun& r, std::ostream* os) { *os << r.scene; }

class KeysClear : public ::testing::TestWithParam<KeyRun> {};

TEST_P(KeysClear, TheKeyRunClearsTheLevelAndSavesWhatTheTouchRunSaves) {
  const std::string scene = GetParam().scene;
  game::GameHarness byKeys, byTouch;
  const auto keySnaps = level_testing::playRecorded(scene + "-keys-clear.json", byKeys);
  const auto touchSnaps = level_testing::playRecorded(scene + "-clear.json", byTouch);
  ASSERT_FALSE(keySnaps.empty());
  ASSERT_FALSE(touchSnaps.empty());
  EXPECT_EQ(keySnaps.back()["level"]["phase"], "phaseCleared") << keySnaps.back().dump();
  const auto saved = byKeys.savedValues();
  EXPECT_EQ(saved, byTouch.savedValues());
  EXPECT_FALSE(saved.empty());
}

INSTANTIATE_TEST_SUITE_P(, KeysClear, ::testing::Values(KeyRun{"urb1"}, KeyRun{"dt2"}, KeyRun{"sky1"}),
                         ::testing::PrintToStringParamName());

// Every level's touch clear run with each press on the HUD made by its key instead (Right,
// Left, Space, by what the button does in that level; the quit of a result screen by Escape)
// plays the very same run.
class EveryLevelByKeys : public ::testing::TestWithParam<std::shared_ptr<const game::LevelConfig>> {};

nlohmann::ordered_json byKeys(const nlohmann::ordered_json& run, const game::ButtonPositions& at) {
  const std::map<int, std::string> keyOf = {{static_cast<int>(at.right), "Right"},
                                            {static_cast<int>(at.left), "Left"},
                                            {static_cast<int>(at.jump), "Space"}};
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& step : run) {
    if (step.contains("touch") && keyOf.count(step["touch"].value("index", 0))) {
      const bool down = step["phase"] == "began";
      out.push_back({{down ? "keyDown" : "keyUp", keyOf.at(step["touch"]["index"])}});
    } else if (step.contains("tap") && step["tap"].value("index", 0) == static_cast<int>(at.quit)) {
      out.push_back({{"key", "Escape"}});
    } else {
      EXPECT_FALSE(step.contains("touch") || step.contains("tap") || step.contains("hold")) << step.dump();
      out.push_back(step);
    }
  }
  return out;
}

// The steps of a touch run that press a HUD button while it is hidden, a line each: such a press
// does nothing, and the key in its place does what the button would, so the runs part there.
std::vector<std::string> hiddenPresses(const game::LevelConfig& config, const std::string& file,
                                       const nlohmann::ordered_json& run, const game::GameHarness::Options& on = {}) {
  const std::map<int, std::string> roleOf = {{static_cast<int>(config.buttons.right), "right"},
                                             {static_cast<int>(config.buttons.left), "left"},
                                             {static_cast<int>(config.buttons.jump), "jump"},
                                             {static_cast<int>(config.buttons.quit), "quit"}};
  std::vector<std::string> out;
  game::GameHarness h(on);
  scenario::RunOptions options;
  options.waitForSaves = false;
  for (std::size_t i = 0; i < run.size(); ++i) {
    const auto& step = run[i];
    for (const char* kind : {"touch", "tap", "hold"}) {
      if (!step.contains(kind) || step[kind].value("tag", "") != "BUTTON") continue;
      if (std::string(kind) == "touch" && step.value("phase", "") != "began") continue;
      const int index = step[kind].value("index", 0);
      const auto button = h.sprite("BUTTON", static_cast<std::size_t>(index));
      if (!roleOf.count(index) || !button || button->visibleInTree()) continue;
      out.push_back(config.scene + ": step " + std::to_string(i + 1) + " of " + file + " (" + step.dump() + ") presses the " +
                    roleOf.at(index) + " button, BUTTON " + std::to_string(index) +
                    ", while it is hidden: the touch does nothing, but its key acts; record the run again with "
                    "level_record, or mend the route so that it presses the button only while it shows");
    }
    std::ostringstream o, e;
    scenario::run(scenario::parse(nlohmann::ordered_json::array({step}).dump()), h, options, o, e);
  }
  return out;
}

TEST_P(EveryLevelByKeys, TheClearRunPlayedByKeysEndsAsTheTouchRunEnds) {
  const auto& config = *GetParam();
  std::ifstream in(level_testing::scenarioFile(config.scene + "-clear.json"));
  std::stringstream text;
  text << in.rdbuf();
  const auto run = nlohmann::ordered_json::parse(text.str(), nullptr, false);
  if (!run.is_array()) GTEST_SKIP() << "no recorded clear run";  // the every-level test names it
  auto play = [](const nlohmann::ordered_json& script, game::GameHarness& h) {
    std::ostringstream out, err;
    EXPECT_EQ(scenario::run(scenario::parse(script.dump()), h, {}, out, err), scenario::kExitOk) << err.str();
    return out.str();
  };
  game::GameHarness touched, keyed;
  const std::string byTouch = play(run, touched);
  const std::string keyedOut = play(byKeys(run, config.buttons), keyed);
  if (keyedOut != byTouch || keyed.savedValues() != touched.savedValues())
    for (const std::string& line : hiddenPresses(config, config.scene + "-clear.json", run)) ADD_FAILURE() << line;
  EXPECT_EQ(keyedOut, byTouch);
  EXPECT_EQ(keyed.savedValues(), touched.savedValues());
}

// The guide's clear run with a tap on the quit button while it is hidden, in play: named by its
// step, where the bare difference of the two runs named nothing.
TEST(EveryLevelByKeysChecks, NameAPressOnAHiddenButton) {
  const guide_level::Installed installed;
  const auto config = guide_level::config();
  std::ifstream in(level_testing::scenarioFile(guide_level::runsName(*config) + "-clear.json"));
  std::stringstream text;
  text << in.rdbuf();
  auto run = nlohmann::ordered_json::parse(text.str(), nullptr, false);
  ASSERT_TRUE(run.is_array());
  std::size_t at = 0;
  while (at < run.size() && !run[at].contains("touch")) ++at;
  ASSERT_LT(at, run.size()) << "the run touches a button";
  const nlohmann::ordered_json quit = {{"tap", {{"tag", "BUTTON"}, {"index", config->buttons.quit}}}};
  run.insert(run.begin() + static_cast<std::ptrdiff_t>(at), quit);
  const auto lines = hiddenPresses(*config, "guide-clear.json", run, guide_level::harnessOptions(config));
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0].rfind("guide: step " + std::to_string(at + 1) + " of guide-clear.json ({\"tap\":{\"tag\":\"BUTTON\",\"index\":" +
                               std::to_string(config->buttons.quit) + "}}) presses the quit button, BUTTON " +
                               std::to_string(config->buttons.quit) + ", while it is hidden",
                           0),
            0u)
      << lines[0];
}

INSTANTIATE_TEST_SUITE_P(, EveryLevelByKeys, ::testing::ValuesIn(levels::allLevelConfigs()),
                         [](const auto& info) { return info.param->scene; });

}  // namespace
