#pragma once
#include <cstdint>

namespace engine {

// Time is counted in whole frames of 1/60 s; microseconds are derived from the frame
// count so that 60 frames are exactly one second and nothing drifts.
using TimeUs = std::int64_t;
constexpr int kFramesPerSecond = 60;

constexpr TimeUs msToUs(double ms) { return static_cast<TimeUs>(ms * 1000.0 + (ms >= 0 ? 0.5 : -0.5)); }

// A unit in which a frame, a millisecond and a microsecond are all whole (3,000,000 to the
// second): timers count in it, so a held timer's time left comes back without rounding and
// a pause of any length shifts it by exactly its frames.
using Ticks = std::int64_t;
constexpr Ticks kTicksPerMs = 3000;
constexpr Ticks kTicksPerFrame = 1000 * kTicksPerMs / kFramesPerSecond;
static_assert(kTicksPerFrame * kFramesPerSecond == 1000 * kTicksPerMs && kTicksPerMs % 1000 == 0);
constexpr Ticks msToTicks(double ms) {
  return static_cast<Ticks>(ms * kTicksPerMs + (ms >= 0 ? 0.5 : -0.5));
}

class Clock {
 public:
  std::int64_t frame() const { return frame_; }
  TimeUs nowUs() const { return usOfFrame(frame_); }
  static constexpr TimeUs usOfFrame(std::int64_t frame) { return frame * 1'000'000 / kFramesPerSecond; }
  Ticks nowTicks() const { return frame_ * kTicksPerFrame; }
  double nowMs() const { return static_cast<double>(nowUs()) / 1000.0; }
  static constexpr double frameSeconds() { return 1.0 / kFramesPerSecond; }
  void advanceFrame() { ++frame_; }

 private:
  std::int64_t frame_ = 0;
};

}  // namespace engine
