#include "engine/display/frame_pacer.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/clock.h"

namespace engine {

FramePacer::FramePacer(double stepSeconds, double displayInterval) : step_(stepSeconds) {
  setDisplayInterval(displayInterval);
  restart();
}

void FramePacer::setDisplayInterval(double seconds) {
  learning_ = !(seconds > 0);
  interval_ = learning_ ? step_ : seconds;
  learnt_ = 0;
  learntPasses_ = strayPasses_ = 0;
}

double FramePacer::snapInterval() const {
  return learning_ && learntPasses_ >= kPassesToLearn ? learnt_ : interval_;
}

void FramePacer::learn(double elapsed) {
  if (!learning_ || elapsed <= 0) return;
  // A missed frame or a stall says nothing of the display's rate; a run of passes that all
  // differ from what was learnt says it was learnt from one (or the rate changed).
  if (learntPasses_ > 0 && std::abs(elapsed - learnt_) > kLearnSpread * learnt_ + 2 * kSnap) {
    if (++strayPasses_ < kPassesToLearn) return;
    learntPasses_ = 0;
  }
  strayPasses_ = 0;
  ++learntPasses_;
  learnt_ += (elapsed - learnt_) / std::min(learntPasses_, 256);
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
  const double interval = snapInterval();
  const double frames = std::round(elapsed / interval);
  const double snapped = frames * interval;
  if (frames >= 1 && std::abs(elapsed - snapped) <= kSnap && std::abs(held_ + elapsed - snapped) <= kMostHeld) {
    held_ += elapsed - snapped;
    elapsed = snapped;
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
  FramePacer pacer(Clock::frameSeconds(), r.knowsRate ? 1 / r.rate : 0);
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
