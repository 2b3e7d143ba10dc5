// Levels cleared by keys alone. Each recorded key run (tests/scenarios/<scene>-keys-clear.json,
// the touch run's presses made on the keyboard) clears its level and leaves the same save keys
// as the touch run it follows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "levels/register_levels.h"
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
  EXPECT_EQ(play(byKeys(run, config.buttons), keyed), byTouch);
  EXPECT_EQ(keyed.savedValues(), touched.savedValues());
}

INSTANTIATE_TEST_SUITE_P(, EveryLevelByKeys, ::testing::ValuesIn(levels::allLevelConfigs()),
                         [](const auto& info) { return info.param->scene; });

}  // namespace
