#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/levels.h"

namespace bench {

// Per-frame costs of one level played from its scenario, in microseconds, over the same
// frames: the game's simulation (the whole engine frame: physics, timers, tweens, paths,
// animations, contact rules, camera, plus the touches the frame carries), drawing it with
// the off-screen renderer, and one step of a bare Box2D world holding the same bodies with
// the same velocities (0 where the game's world did not step).
struct FrameCost {
  std::vector<double> simulationUs, drawingUs, bareStepUs;
  std::vector<bool> saved;        // per frame: it committed a save (the store wrote at its end)
  // Per frame: the scheduler took the CPU from it or it waited for a page from the disk,
  // so its time is partly the machine's, not the game's.
  std::vector<bool> interrupted;
  std::size_t bodies = 0;         // in the bare world at the last frame
  double gameContacts = 0;        // mean contacts per frame, the game's world
  double bareContacts = 0;        // and the bare one's: near, or the yardstick is off
  std::string error;              // the script failed or the level never came up
};

// frames 0: every frame of the level until the scenario ends. draw false leaves the drawing
// out (drawingUs stays empty): for profiling the simulation.
FrameCost measureFrames(const BenchLevel& level, int frames, const std::filesystem::path& scenarios, bool draw = true);

// The frame in which a fade begins, drawn: the level played undrawn through its clear, then
// quit through its result menu's quit button and drawn frame by frame from there, as the
// game draws it, until the fade into its return transit has begun. Microseconds.
struct FadeStartCost {
  int width = 0, height = 0;  // the output drawn into
  double simulationUs = 0;    // the frame that begins the fade, its entry included
  double drawingUs = 0;       // and drawing it
  std::vector<double> drawnUs;  // drawing each frame from the quit until that one
  std::string error;
};
FadeStartCost measureFadeStart(const BenchLevel& level, const std::filesystem::path& scenarios, int width, int height);

double mean(const std::vector<double>& v);
// The p-th percentile (0..100), nearest rank.
double percentile(std::vector<double> v, double p);
// The frames' costs split by whether they committed a save, in frame order.
struct SaveSplit {
  std::vector<double> saving, other;
  std::vector<bool> savingInterrupted, otherInterrupted;  // beside each cost
};
SaveSplit splitBySave(const FrameCost& c);

}  // namespace bench
