#pragma once
// A level's recorded run (tests/scenarios), played from its load scene through the whole game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "tools/scenario/scenario.h"

namespace level_testing {

inline std::filesystem::path scenarioFile(const std::string& name) {
  return std::filesystem::path(TEST_SCENARIOS_DIR) / name;
}

// Plays the script; the snapshots it printed, one per line.
inline std::vector<nlohmann::ordered_json> playRecorded(const std::string& name, game::GameHarness& harness) {
  std::ifstream in(scenarioFile(name));
  std::stringstream text;
  text << in.rdbuf();
  const scenario::Script script = scenario::parse(text.str());
  EXPECT_TRUE(script.ok()) << script.error;
  std::ostringstream out, err;
  EXPECT_EQ(scenario::run(script, harness, {}, out, err), scenario::kExitOk) << err.str();
  std::vector<nlohmann::ordered_json> snaps;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) snaps.push_back(nlohmann::ordered_json::parse(line));
  return snaps;
}

}  // namespace level_testing
