/*
 * Blinks a group with one repeating tick that queues delayed actions, and these flip phase_ when
 * they land. With the default delays, ticks at 224, 448 and 672 ms all queue off actions; the
 * first lands at 864 ms, and the tick at 896 ms queues the first on action for 1396 ms. Callbacks
 * hold this, so the timers must be cancelled before the object goes.
 */
#include "runtime/features/blink_cycle.h"

#include <algorithm>

namespace game {

BlinkCycle::BlinkCycle(engine::TimerRegistry& timers, engine::TimerHandle& tickHandle, engine::TimerHandle& actionHandle,
                       Spec spec)
    : timers_(timers), tickHandle_(tickHandle), actionHandle_(actionHandle), spec_(std::move(spec)) {
  tickHandle_.bind(timers_.timers());
  actionHandle_.bind(timers_.timers());
}

void BlinkCycle::start() {
  gate_ = true;
  phase_ = 1;
  auto startTick = [this] {
    tickTimer_ = timers_.every(spec_.tickMs, [this] { tick(); });
    tickHandle_.add(tickTimer_);
  };
  if (spec_.startDelayMs > 0)
    tickHandle_.add(timers_.after(spec_.startDelayMs, startTick));
  else
    startTick();
}

void BlinkCycle::stop() {
  tickHandle_.cancel();
  actionHandle_.cancel();
}

void BlinkCycle::tick() {
  const std::size_t n = spec_.groupSize ? spec_.groupSize() : 0;
  // Actions count from the tick's due time, not from the frame that ran it, so the rhythm
  // keeps its numbers on a clock of whole frames.
  const double late = std::max(0.0, spec_.tickMs - timers_.timers().remainingMs(tickTimer_));
  for (std::size_t k = 1; k <= n; ++k) {
    if (phase_ == 1) {
      actionHandle_.add(timers_.after(spec_.offDelayMs - late, [this, k] {
        if (spec_.off) spec_.off(k);
        phase_ = 0;
      }));
      if (spec_.scheduled) spec_.scheduled(k, false);
    }
    if (phase_ == 0 && gate_) {
      actionHandle_.add(timers_.after(spec_.onDelayMs - late, [this, k] {
        phase_ = 1;
        if (spec_.on) spec_.on(k);
      }));
      if (spec_.scheduled) spec_.scheduled(k, true);
    }
  }
}

}  // namespace game
