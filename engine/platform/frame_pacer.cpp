#include "engine/platform/frame_pacer.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/clock.h"

namespace engine {

namespace {
// A pass longer than this is a stall, not a frame to learn from.
constexpr double kLongestFrame = 0.1;
constexpr int kMostFramesLearnt = 4;
}  // namespace

FramePacer::FramePacer(double stepSeconds, double displayInterval) : step_(stepSeconds) {
  setDisplayInterval(displayInterval);
  restart();
}

void FramePacer::setDisplayInterval(double seconds) {
  if (seconds > 0)
    startLearning(seconds, kPassesToLearn);
  else
    startLearning(0, 0);
  jitter_ = kFirstJitter;
  jitterPasses_ = kFirstJitterPasses;
}

void FramePacer::startLearning(double interval, int passes) {
  interval_ = interval;
  learntPasses_ = interval > 0 ? passes : 0;
  strayPasses_ = 0;
}

double FramePacer::tolerance() const {
  const double most = kMostSnapShare * (trusted() ? interval_ : step_);
  return std::clamp(kJitterTimes * jitter_, std::min(kLeastSnap, most), most);
}

void FramePacer::learn(double elapsed) {
  if (elapsed <= 0) return;
  if (interval_ <= 0) {
    if (elapsed < kLongestFrame) startLearning(elapsed, 1);
    return;
  }
  const double frames = std::round(elapsed / interval_);
  const double off = elapsed - frames * interval_;
  if (frames < 1 || frames > kMostFramesLearnt || std::abs(off) > kLearnSpread * interval_) {
    // A missed frame or a stall says nothing of the display's rate; a run of passes that all
    // miss what was learnt says it was learnt wrong (or reported wrong, or the rate changed).
    if (++strayPasses_ >= kPassesToLearn) startLearning(elapsed < kLongestFrame ? elapsed : 0, 1);
    return;
  }
  strayPasses_ = 0;
  // The mean of the passes' frame times: their reads' lateness cancels out pass by pass.
  learntPasses_ = std::min(learntPasses_ + 1, kPassesRemembered);
  interval_ += off / frames / learntPasses_;
  jitterPasses_ = std::min(jitterPasses_ + 1, kJitterPassesRemembered);
  jitter_ += (std::abs(off) - jitter_) / jitterPasses_;
}

void FramePacer::restart() {
  accumulated_ = step_ / 2;
  held_ = 0;
  fresh_ = true;
}

int FramePacer::pass(double elapsed) {
  if (fresh_) {
    fresh_ = false;
    return 0;
  }
  elapsed = std::max(0.0, elapsed);
  learn(elapsed);
  const double interval = displayInterval();
  const double frames = interval > 0 ? std::round(elapsed / interval) : 0;
  const double off = elapsed - frames * interval;
  const double tol = tolerance();
  if (frames >= 1 && std::abs(off) <= tol && std::abs(held_ + off) <= std::max(kMostHeld, 2 * tol)) {
    held_ += off;
    const double back = held_ * kGiveBackShare;
    held_ -= back;
    elapsed = frames * interval + back;
  } else {
    elapsed += held_;
    held_ = 0;
  }
  accumulated_ = std::min(accumulated_ + elapsed, kMostCatchUpSteps * step_ + step_ / 2);
  int steps = 0;
  // A hair under a whole step is a whole step: sums of display frames fall a rounding short.
  while (accumulated_ >= step_ - 1e-9) {
    accumulated_ -= step_;
    ++steps;
  }
  accumulated_ = std::max(0.0, accumulated_);
  return steps;
}

double FramePacer::blend() const { return std::clamp(accumulated_ / step_, 0.0, 1.0); }

double unevenShare(const PacingReplay& r) {
  std::mt19937_64 random(r.seed);
  std::uniform_real_distribution<double> late(0, r.lateMost);
  const double reported = r.reportedRate > 0 ? r.reportedRate : r.rate;
  FramePacer pacer(Clock::frameSeconds(), r.knowsRate ? 1 / reported : 0);
  const double even = 1 / (r.rate * Clock::frameSeconds());  // steps of motion a shown frame
  double lastRead = 0, steps = 0, lastShown = 0;
  int uneven = 0;
  for (int i = 0; i <= r.frames; ++i) {
    const double read = i / r.rate + late(random);
    steps += pacer.pass(read - lastRead);
    lastRead = read;
    const double shown = steps + (r.interpolated ? pacer.blend() : 0);
    if (i > 0 && std::abs(shown - lastShown - even) > 0.1 * even) ++uneven;
    lastShown = shown;
  }
  return r.frames > 0 ? static_cast<double>(uneven) / r.frames : 0;
}

}  // namespace engine
