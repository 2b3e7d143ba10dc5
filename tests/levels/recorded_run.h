#pragma once
// A level's recorded run (tests/scenarios), played from its load scene through the whole game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/engine.h"
#include "runtime/level_scene.h"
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

// A recorded run with one pause in it, taken through the level's HUD: `afterFrames` frames
// of play after the end of the first frame on which `from` holds, the pause button is tapped,
// `pauseFrames` frames run under the menu (none: no pause), and resume is touched and let go
// within a frame, so the run's own touches land on the same frames of play as without the
// pause. `sample` reads the level at the end of every frame of play, never under the menu.
template <class Sample>
struct PausedRun {
  std::string scene;  // the level the run plays
  std::function<bool(game::LevelScene&)> from;
  int afterFrames = 0;
  int pauseFrames = 0;
  std::function<Sample(game::LevelScene&)> sample;

  struct Played {
    std::vector<Sample> frames;
    game::LevelPhase end = game::LevelPhase::phasePlaying;
  };

  Played play(const std::string& name) const {
    std::ifstream in(scenarioFile(name));
    std::stringstream text;
    text << in.rdbuf();
    const scenario::Script script = scenario::parse(text.str());
    EXPECT_TRUE(script.ok()) << script.error;
    game::GameHarness h;
    auto& eng = h.engine();
    auto level = [&]() -> game::LevelScene* {
      if (h.currentScene() != scene) return nullptr;
      auto* lv = dynamic_cast<game::LevelScene*>(eng.scenes().find(scene));
      return lv && lv->phase() != game::LevelPhase::phasePaused ? lv : nullptr;
    };
    Played out;
    int startedAt = -1;
    const auto sampler = eng.addFrameSystem(engine::frame_order::documents + 1, [&] {
      auto* lv = level();
      if (!lv) return;
      out.frames.push_back(sample(*lv));
      if (startedAt < 0 && from(*lv)) startedAt = static_cast<int>(out.frames.size());
    });
    bool paused = pauseFrames <= 0;
    auto frame = [&] {
      h.runFrames(1);
      auto* lv = level();
      if (paused || !lv || startedAt < 0 || static_cast<int>(out.frames.size()) != startedAt + afterFrames) return;
      paused = true;
      const auto& at = lv->config().buttons;
      h.tap(*h.centreOf("BUTTON", at.pause));
      h.runFrames(pauseFrames);
      const auto resume = *h.centreOf("BUTTON", at.resume);
      h.touch(engine::TouchPhase::began, resume);
      h.touch(engine::TouchPhase::ended, resume);
    };
    for (const auto& step : script.steps) {
      if (step.kind == scenario::Step::Kind::wait) {
        // The frames the runner's wait would run, one at a time.
        engine::Clock clock = eng.clock();
        const engine::TimeUs until = clock.nowUs() + engine::msToUs(step.ms);
        for (; clock.nowUs() < until; clock.advanceFrame()) frame();
        continue;
      }
      std::ostringstream text, err;
      EXPECT_EQ(scenario::run(scenario::Script{{step}, {}}, h, {}, text, err), scenario::kExitOk) << err.str();
    }
    eng.removeFrameSystem(sampler);
    EXPECT_GE(startedAt, 0) << name << ": the moment to count from never came";
    EXPECT_TRUE(paused) << name << ": the moment to pause fell inside a step other than a wait";
    if (auto* lv = dynamic_cast<game::LevelScene*>(eng.scenes().find(scene))) out.end = lv->phase();
    return out;
  }
};

// The first frame at which two runs' samples differ, or -1.
template <class Sample>
long firstDifference(const std::vector<Sample>& a, const std::vector<Sample>& b) {
  for (std::size_t f = 0; f < std::max(a.size(), b.size()); ++f)
    if (f >= a.size() || f >= b.size() || !(a[f] == b[f])) return static_cast<long>(f);
  return -1;
}

}  // namespace level_testing
