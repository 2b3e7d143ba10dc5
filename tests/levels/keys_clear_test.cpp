// Levels cleared by keys alone: each recorded key run (tests/scenarios/<scene>-keys-clear.json,
// the touch run's presses made on the keyboard) clears its level and leaves the same save keys
// as the touch run it follows.
#include <gtest/gtest.h>

#include "tests/levels/recorded_run.h"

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

}  // namespace
