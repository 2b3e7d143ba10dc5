/*
 * Blinks a group off and on: a repeating tick reads the phase and schedules one delayed action per
 * member, and those actions flip the phase for a later tick.
 */
#include "runtime/blink_cycle.h"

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
  // The start delay and the repeating tick share one handle, so stop() also cancels a cycle still
  // waiting to begin.
  auto startTick = [this] { tickHandle_.add(timers_.every(spec_.tickMs, [this] { tick(); })); };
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
  // Asked again on each tick, so the group may change size; with no callback nothing is scheduled.
  const std::size_t n = spec_.groupSize ? spec_.groupSize() : 0;
  for (std::size_t k = 1; k <= n; ++k) {
    if (phase_ == 1) {
      actionHandle_.add(timers_.after(spec_.offDelayMs, [this, k] {
        if (spec_.off) spec_.off(k);
        phase_ = 0;
      }));
      if (spec_.scheduled) spec_.scheduled(k, false);
    }
    // A closed gate_ holds back only the return to on.
    if (phase_ == 0 && gate_) {
      actionHandle_.add(timers_.after(spec_.onDelayMs, [this, k] {
        phase_ = 1;
        if (spec_.on) spec_.on(k);
      }));
      if (spec_.scheduled) spec_.scheduled(k, true);
    }
  }
}

}  // namespace game
