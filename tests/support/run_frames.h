#pragma once
// Counting a recorded run in frames, to put steps of a test's own at moments of its play.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace run_frames {

using json = nlohmann::ordered_json;

constexpr double kFrameMs = 1000.0 / 60.0;

// The level's recorded run (tests/scenarios/<scene>-<kind>.json); not an array when there is none.
inline json recordedRun(const std::string& scene, const std::string& kind = "clear") {
  std::ifstream in(std::filesystem::path(TEST_SCENARIOS_DIR) / (scene + "-" + kind + ".json"));
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str(), nullptr, false);
}

// The frames a wait runs, and a wait that runs exactly n frames (just under their length).
inline long framesOf(double ms) { return static_cast<long>(std::ceil(ms / kFrameMs - 1e-6)); }
inline json waitFrames(long n) { return {{"wait", std::floor(static_cast<double>(n) * kFrameMs * 1000 - 2) / 1000}}; }

// The frames the run's waits play once its level has started (its first waitFor).
inline long levelFrames(const json& run) {
  long total = 0;
  bool inLevel = false;
  for (const auto& step : run) {
    if (inLevel && step.contains("wait")) total += framesOf(step["wait"].get<double>());
    if (step.contains("waitFor")) inLevel = true;
  }
  return total;
}

// The run with `marks` (steps of their own) put in at fractions of the frames it plays in its
// level: each mark's steps after a snapshot labelled "before<k>"; the run's own last snapshot
// names the HUD's sprites.
inline json withMarks(const json& run, const std::vector<std::pair<double, json>>& marks) {
  const long total = run_frames::levelFrames(run);
  std::vector<long> at;
  for (const auto& m : marks) at.push_back(static_cast<long>(m.first * static_cast<double>(total)));
  json out = json::array();
  bool inLevel = false;
  long t = 0;
  std::size_t next = 0;
  for (const auto& step : run) {
    if (inLevel && step.contains("wait")) {
      long n = framesOf(step["wait"].get<double>());
      while (next < at.size() && at[next] < t + n) {
        if (const long k = at[next] - t; k > 0) {
          out.push_back(waitFrames(k));
          t += k;
          n -= k;
        }
        out.push_back({{"snapshot", "before" + std::to_string(next)}});
        for (const auto& s : marks[next].second) out.push_back(s);
        ++next;
      }
      if (n > 0) out.push_back(waitFrames(n));
      t += n;
      continue;
    }
    if (step.contains("snapshot")) {
      json last = step;
      last["sprites"] = json::array({{{"tag", "BUTTON"}, {"from", 1}, {"to", 40}}});
      out.push_back(last);
      continue;
    }
    out.push_back(step);
    if (step.contains("waitFor")) inLevel = true;
  }
  return out;
}

}  // namespace run_frames
