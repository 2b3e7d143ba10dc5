#pragma once
// A level's two pictures from its recorded clear run: the play shot (its configuration's
// playShotMs into the run) and the clear screen, or for a level won into a story the story's
// first frame drawn whole. The screenshots and the renderers' comparison take the same moments.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>

#include "app/harness/game_harness.h"
#include "engine/engine.h"
#include "runtime/level_config.h"

namespace level_shots {

using json = nlohmann::ordered_json;

constexpr double kFrameUs = 1e6 / 60;

// The frames a wait runs, and a wait that runs exactly n frames (just under their length).
inline long framesOf(double ms) { return static_cast<long>(std::ceil(ms * 1000 / kFrameUs - 1e-6)); }
inline json waitFrames(long n) { return {{"wait", std::floor(static_cast<double>(n) * kFrameUs - 2.0) / 1000.0}}; }

// Where a run that taps its way out of the clear screen (into a story, say) taps out; the run's
// length when it ends on the clear screen.
inline std::size_t leavesTheClearScreenAt(const json& run) {
  for (std::size_t i = run.size(); i-- > 0;) {
    if (run[i].contains("tap")) return i;
    if (!run[i].contains("wait") && !run[i].contains("snapshot")) break;
  }
  return run.size();
}

// The clear run with a "play" snapshot `atMs` after the level's start (a wait split on a frame
// where it falls) and, when `clearShot`, a "clear" one on the clear screen.
inline json withShots(const json& run, double atMs, bool clearShot) {
  json out = json::array();
  bool inLevel = false, shot = false;
  long frames = 0;
  const long at = framesOf(atMs);
  const std::size_t leaves = leavesTheClearScreenAt(run);
  for (std::size_t i = 0; i < run.size(); ++i) {
    const json& step = run[i];
    if (i == leaves && clearShot) out.push_back({{"snapshot", "clear"}});
    if (step.contains("snapshot")) continue;
    if (inLevel && !shot && step.contains("wait")) {
      const long n = framesOf(step["wait"].get<double>());
      if (frames + n >= at) {
        if (at > frames) out.push_back(waitFrames(at - frames));
        out.push_back({{"snapshot", "play"}});
        if (frames + n > at) out.push_back(waitFrames(frames + n - at));
        shot = true;
        continue;
      }
      frames += n;
    }
    out.push_back(step);
    if (step.contains("waitFor")) inLevel = true;
  }
  if (!shot) out.push_back({{"snapshot", "play"}});  // the run ends before the moment
  if (clearShot && leaves == run.size()) out.push_back({{"snapshot", "clear"}});
  return out;
}

// A level won into a story ends its run on the way there, the screen fading to black: its
// clear shot is the story's first frame drawn whole. False when no scene its win enters is
// reached in time.
inline bool reachTheStory(game::GameHarness& harness, const game::LevelConfig& config) {
  const auto& stories = config.winScenes;
  const double end = harness.nowMs() + 10000;
  auto inStory = [&] {
    return std::count(stories.begin(), stories.end(), harness.currentScene()) > 0 &&
           !harness.engine().scenes().transitioning();
  };
  while (!inStory()) {
    if (harness.nowMs() >= end) return false;
    harness.runFrames(1);
  }
  return true;
}

}  // namespace level_shots
