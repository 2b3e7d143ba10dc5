#pragma once
// Counting a recorded run in frames, to put steps of a test's own at moments of its play.
#include <cmath>
#include <nlohmann/json.hpp>

namespace run_frames {

using json = nlohmann::ordered_json;

constexpr double kFrameMs = 1000.0 / 60.0;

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

}  // namespace run_frames
