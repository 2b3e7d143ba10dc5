#pragma once
#include <cstdint>

namespace engine {

// The main loop's timing: the real time between its passes (each shown frame) turned into
// the simulation's fixed steps, and the share of a step the picture stands past the one
// before the last (it is drawn between the last two steps). Pure, so that a replay of any
// display's timing runs the very code the loop runs.
class FramePacer {
 public:
  explicit FramePacer(double stepSeconds, double displayInterval = 0);

  // The display's own frame time (0: unknown, learnt from the passes: their mean time, the
  // ones far from it left out). A pass's time within about a millisecond of a whole number of
  // display frames is taken as exactly that, so that a clock read a little late does not show
  // as uneven motion.
  void setDisplayInterval(double seconds);
  // The next pass starts afresh (the first one, one back from away): half a step in, so that
  // a clock read a little early or late never falls on a step's edge.
  void restart();
  // Real seconds since the last pass (ignored on the first one after a restart): how many
  // steps to run now. A stall runs a few steps at most and drops the rest of its time.
  int pass(double elapsed);
  // Where the picture stands between the last two steps: 0 at the one before the last,
  // 1 at the last.
  double blend() const;
  // Seconds until the next step is due, for a loop that waits on its own.
  double untilNextStep() const { return step_ - accumulated_; }

  // Within this of a whole number of display frames, a pass's time is snapped to it; the time
  // snapped away is given back once it adds up to more than kMostHeld.
  static constexpr double kSnap = 0.0011, kMostHeld = 0.002;
  static constexpr int kMostCatchUpSteps = 5;
  // Passes a learnt frame time needs before it is used, and how far from it one may lie (this
  // share of it, and twice the snap for a clock read late).
  static constexpr int kPassesToLearn = 16;
  static constexpr double kLearnSpread = 0.2;

 private:
  double snapInterval() const;
  void learn(double elapsed);

  double step_, interval_ = 0, accumulated_ = 0, held_ = 0;
  bool fresh_ = true, learning_ = false;
  double learnt_ = 0;  // the mean of the passes' times so far, while learning
  int learntPasses_ = 0, strayPasses_ = 0;
};

// The loop's timing replayed against a display: `frames` shown at `rate` a second, the clock read
// up to `lateMost` seconds late at random (seeded), the loop's step of 1/60 s. The share of
// shown frames (the first left out) whose shown motion of a body at constant speed, drawn
// between the last two steps, differs from the rate's even share by more than a tenth.
struct PacingReplay {
  double rate = 60, lateMost = 0.001;
  int frames = 10000;
  std::uint64_t seed = 1;
  bool interpolated = true;  // false: drawn at the last step, as a loop without blending
  bool knowsRate = true;     // false: the display's rate is not known to the pacer
};
double unevenShare(const PacingReplay& replay);

}  // namespace engine
