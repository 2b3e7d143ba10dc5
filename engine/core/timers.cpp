/*
 * Keeps each pending timer in entries_ by id and, unless it is paused, also in queue_ as a key
 * ordered by due time and then by scheduling sequence. The two must change together: a key can be
 * erased only with the due and seq it was inserted with. fireDue() collects the due keys first and
 * then checks each one again, because callbacks may change other timers. TimerHandle holds only
 * ids and drops the dead ones before each use.
 */
#include "engine/core/timers.h"

#include <algorithm>

namespace engine {

TimerId Timers::schedule(double delayMs, std::function<void()> fn, int iterations, TimerOwner owner) {
  if (delayMs < 0) delayMs = 0;
  if (iterations < 0) iterations = kForever;
  TimerId id = nextId_++;
  Entry e;
  e.fn = std::move(fn);
  e.period = msToTicks(delayMs);
  // At frame 10 now is 500,000 ticks; a delay of 100 ms adds 300,000, so the timer is due at
  // 800,000, which is frame 16. A backdate moves that earlier.
  e.due = clock_.nowTicks() - backdate_ + e.period;
  e.iterationsLeft = iterations;
  e.seq = nextSeq_++;
  e.owner = owner;
  queue_.insert(Key{e.due, e.seq, id});
  entries_.emplace(id, std::move(e));
  return id;
}

void Timers::pause(TimerId id) {
  auto it = entries_.find(id);
  if (it == entries_.end() || it->second.isPaused) return;
  Entry& e = it->second;
  queue_.erase(Key{e.due, e.seq, id});
  e.remaining = std::max<Ticks>(0, e.due - clock_.nowTicks());
  e.isPaused = true;
}

void Timers::resume(TimerId id) {
  auto it = entries_.find(id);
  if (it == entries_.end() || !it->second.isPaused) return;
  Entry& e = it->second;
  e.isPaused = false;
  e.due = clock_.nowTicks() + e.remaining;
  // The old seq is kept, so a resumed timer still goes before later-scheduled ones due at the same
  // tick.
  queue_.insert(Key{e.due, e.seq, id});
}

void Timers::cancel(TimerId id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  if (!it->second.isPaused) queue_.erase(Key{it->second.due, it->second.seq, id});
  entries_.erase(it);
}

bool Timers::pending(TimerId id) const { return entries_.count(id) != 0; }

bool Timers::paused(TimerId id) const {
  auto it = entries_.find(id);
  return it != entries_.end() && it->second.isPaused;
}

double Timers::remainingMs(TimerId id) const {
  auto it = entries_.find(id);
  if (it == entries_.end()) return 0;
  const Entry& e = it->second;
  const Ticks left = e.isPaused ? e.remaining : std::max<Ticks>(0, e.due - clock_.nowTicks());
  return static_cast<double>(left) / kTicksPerMs;
}

void Timers::cancelOwned(TimerOwner owner, const std::vector<TimerId>& keep) {
  // pendingOwned() returns a separate list, so cancel() can erase from entries_ during the loop.
  for (TimerId id : pendingOwned(owner))
    if (std::find(keep.begin(), keep.end(), id) == keep.end()) cancel(id);
}

std::vector<TimerId> Timers::pendingOwned(TimerOwner owner) const {
  std::vector<TimerId> out;
  for (const auto& [id, e] : entries_)
    if (e.owner == owner) out.push_back(id);
  return out;
}

void Timers::fireDue() {
  const Ticks now = clock_.nowTicks();
  // Only what was due when this frame's turn began fires now: a timer scheduled by a
  // callback waits for a later frame even with no delay.
  std::vector<Key> due;
  for (const Key& k : queue_) {
    if (k.due > now) break;
    due.push_back(k);
  }
  for (const Key& k : due) {
    auto it = entries_.find(k.id);
    // An earlier callback in this pass may have cancelled, paused or re-timed this timer, which
    // makes the collected key stale.
    if (it == entries_.end() || it->second.isPaused || it->second.due != k.due) continue;
    Entry& e = it->second;
    queue_.erase(k);
    // A copy, because the callback may cancel its own timer and so destroy the entry.
    std::function<void()> fn = e.fn;
    bool last = e.iterationsLeft == 1;
    if (last) {
      entries_.erase(it);
    } else {
      if (e.iterationsLeft > 1) --e.iterationsLeft;
      // Counted from the due time, not from now, so lateness does not add up: a 25 ms period fires
      // at frames 2, 3 and 5. At least one tick is added, so a zero period still moves forward and
      // fires once per frame.
      e.due = k.due + std::max<Ticks>(e.period, 1);
      queue_.insert(Key{e.due, e.seq, k.id});
    }
    if (fn) fn();
    if (afterFire_) afterFire_();
  }
}

void TimerHandle::add(TimerId id) {
  prune();
  ids_.push_back(id);
}

void TimerHandle::prune() const {
  if (!timers_) {
    // With no ids left, the loops in the other methods never reach the null timers_.
    ids_.clear();
    return;
  }
  ids_.erase(std::remove_if(ids_.begin(), ids_.end(), [&](TimerId id) { return !timers_->pending(id); }), ids_.end());
}

void TimerHandle::pause() {
  prune();
  for (TimerId id : ids_) timers_->pause(id);
}

void TimerHandle::resume() {
  prune();
  for (TimerId id : ids_) timers_->resume(id);
}

void TimerHandle::cancel() {
  prune();
  for (TimerId id : ids_) timers_->cancel(id);
  ids_.clear();
}

std::size_t TimerHandle::pendingCount() const {
  prune();
  return ids_.size();
}

}  // namespace engine
