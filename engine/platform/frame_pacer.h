#pragma once
#include <cstdint>

namespace engine {

// The main loop's timing: the real time between its passes (each shown frame) turned into
// the simulation's fixed steps, and the share of a step the picture stands past the one
// before the last (it is drawn between the last two steps). Pure, so that a replay of any
// display's timing runs the very code the loop runs.
//
// A display shows frames at a steady interval, but the loop reads the clock late by a varying
// amount (the scheduler, the work done before the read), and platforms report the rate in
// whole hertz (59 or 60 for 59.94). So the pacer learns the true interval from the passes
// themselves, measures how far they stray from whole frames, and takes a pass within a few
// times that of a whole number of frames as exactly that many: motion then moves by the same
// amount every frame. What the snap takes away is given back a little every pass, so the
// simulation keeps to real time without a jump.
class FramePacer {
 public:
  explicit FramePacer(double stepSeconds, double displayInterval = 0);

  // The display's frame time as the platform reports it (0: unknown, learnt from the passes
  // alone). A report is where learning starts; the passes refine it, and a run of passes it
  // does not fit throws it away.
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

  // The display's frame time as learnt so far (0 while too little is known to snap to it).
  double displayInterval() const { return trusted() ? interval_ : 0; }
  // How far a pass may lie from a whole number of display frames and still be snapped to it.
  double tolerance() const;

  static constexpr int kMostCatchUpSteps = 5;
  // Passes a frame time learnt from nothing needs before it is used; a report counts as that
  // many, and so many passes in a row that do not fit discard what was learnt.
  static constexpr int kPassesToLearn = 16;
  // The learnt frame time follows the mean of about this many passes.
  static constexpr int kPassesRemembered = 256;
  // A pass teaches the frame time if it is one to four frames long and lies within this
  // share of a frame of a whole number of them.
  static constexpr double kLearnSpread = 0.45;
  // The tolerance is this many times the passes' mean distance from whole frames (a clock
  // read late by up to L spreads them over +-L, a mean of L/3), at least kLeastSnap and at
  // most kMostSnapShare of a frame.
  static constexpr double kJitterTimes = 4, kLeastSnap = 0.0005, kMostSnapShare = 0.45;
  // The mean distance assumed before any is measured, as if seen over this many passes.
  static constexpr double kFirstJitter = 0.0005;
  static constexpr int kFirstJitterPasses = 4, kJitterPassesRemembered = 64;
  // Time snapped away and not yet given back stays within twice the tolerance (at least
  // kMostHeld); a share of it goes back every pass.
  static constexpr double kMostHeld = 0.002, kGiveBackShare = 1.0 / 16;

 private:
  bool trusted() const { return interval_ > 0 && learntPasses_ >= kPassesToLearn; }
  void learn(double elapsed);
  void startLearning(double interval, int passes);

  double step_, accumulated_ = 0, held_ = 0;
  bool fresh_ = true;
  double interval_ = 0;  // the frame time learnt so far (0: nothing yet)
  int learntPasses_ = 0, strayPasses_ = 0;
  double jitter_ = kFirstJitter;  // the passes' mean distance from whole frames
  int jitterPasses_ = kFirstJitterPasses;
};

// The loop's timing replayed against a display: `frames` shown at `rate` a second, the clock read
// up to `lateMost` seconds late at random (seeded), the loop's step of 1/60 s. The share of
// shown frames (the first left out) whose shown motion of a body at constant speed, drawn
// between the last two steps, differs from the rate's even share by more than a tenth.
struct PacingReplay {
  double rate = 60, lateMost = 0.001;
  // The rate the pacer is told (0: the true one), as a platform reporting whole hertz does.
  double reportedRate = 0;
  int frames = 10000;
  std::uint64_t seed = 1;
  bool interpolated = true;  // false: drawn at the last step, as a loop without blending
  bool knowsRate = true;     // false: the display's rate is not reported to the pacer
};
double unevenShare(const PacingReplay& replay);

}  // namespace engine
