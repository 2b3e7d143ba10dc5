// Every level's recorded clear run drawn by the off-screen renderer (SDL's software
// rasteriser, as the monkey's drawing and the screenshots use it) at a few moments, on the
// large screens of today's phones and tablets: whatever a level hands it must draw.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/harness/game_harness.h"
#include "levels/register_levels.h"
#include "tests/support/run_frames.h"
#include "tools/scenario/scenario.h"

namespace {

using json = nlohmann::ordered_json;

using run_frames::framesOf;
using run_frames::waitFrames;

// The run up to its last moment, with a snapshot at each: fractions of the frames it plays
// once its level has started.
json atMoments(const json& run, std::vector<double> fractions) {
  const long total = run_frames::levelFrames(run);
  std::vector<long> at;
  for (double f : fractions) at.push_back(static_cast<long>(f * static_cast<double>(total)));
  json out = json::array();
  bool inLevel = false;
  long t = 0;
  for (const auto& step : run) {
    if (at.empty()) break;
    if (step.contains("snapshot")) continue;
    if (inLevel && step.contains("wait")) {
      long n = framesOf(step["wait"].get<double>());
      while (!at.empty() && at.front() < t + n) {
        if (const long k = at.front() - t; k > 0) {
          out.push_back(waitFrames(k));
          t += k;
          n -= k;
        }
        out.push_back({{"snapshot", "f" + std::to_string(at.front())}});
        at.erase(at.begin());
      }
      if (n > 0) out.push_back(waitFrames(n));
      t += n;
      continue;
    }
    out.push_back(step);
    if (step.contains("waitFor")) inLevel = true;
  }
  return out;
}

class DrawnRuns : public ::testing::TestWithParam<std::pair<int, int>> {};

// Level 11's water, turned past the bottom edge at 30 % of its run, once brought the
// rasteriser down at all three sizes.
TEST_P(DrawnRuns, EveryLevelsClearRunDrawsAtAFewMoments) {
  const auto [w, h] = GetParam();
  for (const auto& config : levels::allLevelConfigs()) {
    std::ifstream in(std::filesystem::path(TEST_SCENARIOS_DIR) / (config->scene + "-clear.json"));
    std::stringstream text;
    text << in.rdbuf();
    const json run = json::parse(text.str(), nullptr, false);
    if (!run.is_array()) continue;  // a level without a recorded run is the every-level test's to name
    game::GameHarness::Options o;
    o.screenWidth = w;
    o.screenHeight = h;
    game::GameHarness harness(o);
    scenario::RunOptions ro;
    int drawn = 0;
    ro.atSnapshot = [&](const std::string&) { drawn += harness.draw() ? 1 : 0; };
    std::ostringstream lines, err;
    const int code = scenario::run(scenario::parse(atMoments(run, {0.1, 0.2, 0.3}).dump()), harness, ro, lines, err);
    EXPECT_EQ(code, scenario::kExitOk) << config->scene << ": " << err.str();
    EXPECT_EQ(drawn, 3) << config->scene;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawnRuns,
                         ::testing::Values(std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{2048, 1536}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
