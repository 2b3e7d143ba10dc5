#pragma once
#include <cstddef>
#include <functional>

#include "engine/core/timers.h"

namespace game {

// A group of sprites switched off and on for as long as its scene lives: one endless tick
// schedules, for each member of the group, an off action while the group is on, or an on
// action while it is off and the gate is open. Only the actions change the phase, so a
// tick schedules one kind of action. The map's highlights use it; levels use it for their
// own highlights with their own delays and effects.
//
// With a 224 ms tick, 640 ms off delay and 500 ms on delay the group is first switched off
// 864 ms after the cycle starts, then stays on 812 ms and off 532 ms.
class BlinkCycle {
 public:
  struct Spec {
    double tickMs = 224;
    double offDelayMs = 640;
    double onDelayMs = 500;
    double startDelayMs = 0;  // > 0: a one-shot timer starts the tick this much later
    // The group's length now: how many actions each tick schedules.
    std::function<std::size_t()> groupSize;
    // The effects, called with the member (1-based) the action was scheduled for. An
    // instance either changes all its sprites or only that member; each sprite that is
    // gone must be skipped.
    std::function<void(std::size_t member)> off;
    std::function<void(std::size_t member)> on;
    // Optional work at the moment an action is scheduled (true: an on action).
    std::function<void(std::size_t member, bool on)> scheduled;
  };

  // The timers go through the scene's registry; the tick is held in tickHandle and every
  // action in actionHandle (which so holds every pending action, not only the last).
  BlinkCycle(engine::TimerRegistry& timers, engine::TimerHandle& tickHandle, engine::TimerHandle& actionHandle, Spec spec);
  BlinkCycle(const BlinkCycle&) = delete;
  BlinkCycle& operator=(const BlinkCycle&) = delete;

  // Gate open, phase 1 (on), tick started (at once or after the start delay).
  void start();
  // The gate: closed, the group settles off after the pending actions and stays dark;
  // opened, the next tick that finds it off schedules on actions again.
  void setGate(bool open) { gate_ = open; }
  bool gate() const { return gate_; }
  int phase() const { return phase_; }  // 1 on, 0 off
  // Cancels the tick and every action still pending.
  void stop();

  // One tick, as the timer runs it.
  void tick();

 private:
  engine::TimerRegistry& timers_;
  engine::TimerHandle& tickHandle_;
  engine::TimerHandle& actionHandle_;
  Spec spec_;
  engine::TimerId tickTimer_ = 0;
  int phase_ = 1;
  bool gate_ = false;
};

}  // namespace game
