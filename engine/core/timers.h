#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/clock.h"

namespace engine {

using TimerId = std::uint64_t;  // 0 is never a timer
using TimerOwner = std::uint64_t;
constexpr TimerOwner kAppOwner = 0;  // timers that outlive every scene (save writes)

// One-shot and repeating timers on the virtual clock. A timer fires on the first frame
// at or after its due time; timers due in the same frame fire in due order, ties in
// scheduling order. Every operation on a fired or cancelled timer does nothing.
class Timers {
 public:
  explicit Timers(const Clock& clock) : clock_(clock) {}

  static constexpr int kForever = 0;
  // iterations: 1 for a one-shot, N for N ticks, kForever until cancelled.
  TimerId schedule(double delayMs, std::function<void()> fn, int iterations = 1, TimerOwner owner = kAppOwner);

  void pause(TimerId id);   // keeps the remaining time
  void resume(TimerId id);  // comes due after the remaining time
  void cancel(TimerId id);
  bool pending(TimerId id) const;  // scheduled, running or paused, not fired out or cancelled
  bool paused(TimerId id) const;
  double remainingMs(TimerId id) const;  // 0 for a timer that is not pending

  TimerOwner newOwner() { return nextOwner_++; }
  // Cancels every pending timer of the owner except those listed.
  void cancelOwned(TimerOwner owner, const std::vector<TimerId>& keep = {});
  std::vector<TimerId> pendingOwned(TimerOwner owner) const;
  std::size_t pendingCount() const { return entries_.size(); }

  // Called by the engine once per frame, after the clock has advanced.
  void fireDue();
  // Runs after each callback (the engine ends the event there).
  void setAfterFire(std::function<void()> fn) { afterFire_ = std::move(fn); }
  // What is scheduled while this is set counts from that long ago (a scene's build finished
  // in later frames times its timers from its entry's frame); 0 again after.
  void setBackdate(Ticks ago) { backdate_ = ago; }

 private:
  struct Entry {
    std::function<void()> fn;
    Ticks due = 0;
    Ticks period = 0;
    Ticks remaining = 0;  // while paused
    int iterationsLeft = 1;  // kForever: endless
    std::uint64_t seq = 0;
    TimerOwner owner = kAppOwner;
    bool isPaused = false;
  };
  struct Key {
    Ticks due;
    std::uint64_t seq;
    TimerId id;
    bool operator<(const Key& o) const { return due != o.due ? due < o.due : seq != o.seq ? seq < o.seq : id < o.id; }
  };
  const Clock& clock_;
  std::map<TimerId, Entry> entries_;
  std::set<Key> queue_;
  TimerId nextId_ = 1;
  std::uint64_t nextSeq_ = 1;
  TimerOwner nextOwner_ = 1;
  std::function<void()> afterFire_;
  Ticks backdate_ = 0;
};

// A named slot that holds every still-pending timer scheduled under it; holding,
// continuing or cancelling through it acts on all of them.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(Timers& timers) : timers_(&timers) {}
  void bind(Timers& timers) { timers_ = &timers; }
  void add(TimerId id);
  void pause();
  void resume();
  void cancel();
  std::size_t pendingCount() const;
  bool empty() const { return pendingCount() == 0; }

 private:
  Timers* timers_ = nullptr;
  mutable std::vector<TimerId> ids_;
  void prune() const;
};

// Owns every timer a scene schedules: when the registry goes (the scene is destroyed)
// all its pending timers are cancelled, so no callback can reach a destroyed scene.
class TimerRegistry {
 public:
  explicit TimerRegistry(Timers& timers) : timers_(timers), owner_(timers.newOwner()) {}
  ~TimerRegistry() { timers_.cancelOwned(owner_); }
  TimerRegistry(const TimerRegistry&) = delete;
  TimerRegistry& operator=(const TimerRegistry&) = delete;

  TimerId after(double delayMs, std::function<void()> fn) { return timers_.schedule(delayMs, std::move(fn), 1, owner_); }
  TimerId every(double periodMs, std::function<void()> fn, int iterations = Timers::kForever) {
    return timers_.schedule(periodMs, std::move(fn), iterations, owner_);
  }
  void cancelAll(const std::vector<TimerId>& survivors = {}) { timers_.cancelOwned(owner_, survivors); }
  std::size_t pendingCount() const { return timers_.pendingOwned(owner_).size(); }
  std::vector<TimerId> pending() const { return timers_.pendingOwned(owner_); }
  Timers& timers() { return timers_; }
  TimerOwner owner() const { return owner_; }

 private:
  Timers& timers_;
  TimerOwner owner_;
};

}  // namespace engine
