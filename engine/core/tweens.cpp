/*
 * Moves properties of objects it holds only weakly from a starting value to a target value, in
 * step with the frame clock. to() appends a tween, and update() writes the values, erases ended
 * tweens and then runs their completion callbacks. Cancelling only sets a flag, which the queries
 * respect at once; the entry itself goes in the next update().
 */
#include "engine/core/tweens.h"

#include <algorithm>

namespace engine {

TweenId Tweens::to(std::weak_ptr<Tweenable> target, TweenSpec spec) {
  Tween t;
  t.id = nextId_++;
  t.target = std::move(target);
  auto add = [&](TweenProperty p, const std::optional<double>& v) {
    if (v) t.channels.push_back(Channel{p, 0, *v});
  };
  add(TweenProperty::x, spec.x);
  add(TweenProperty::y, spec.y);
  add(TweenProperty::xScale, spec.xScale);
  add(TweenProperty::yScale, spec.yScale);
  add(TweenProperty::alpha, spec.alpha);
  add(TweenProperty::rotation, spec.rotation);
  t.start = clock_.nowUs() - backdate_ + msToUs(std::max(0.0, spec.delayMs));
  t.duration = msToUs(std::max(0.0, spec.timeMs));
  t.onComplete = std::move(spec.onComplete);
  // Starting values are taken when the tween begins to run, so a delayed tween
  // starts from wherever the object is by then.
  if (spec.delayMs <= 0) {
    if (auto obj = t.target.lock()) {
      for (auto& c : t.channels) {
        c.from = obj->tweenGet(c.prop);
        c.started = true;
      }
    }
  }
  tweens_.push_back(std::move(t));
  return tweens_.back().id;
}

void Tweens::cancel(TweenId id) {
  for (auto& t : tweens_)
    if (t.id == id) t.cancelled = true;
}

void Tweens::cancelAllOf(const Tweenable* target) {
  for (auto& t : tweens_) {
    auto obj = t.target.lock();
    // Tweens whose object is already gone are ended here as well.
    if (!obj || obj.get() == target) t.cancelled = true;
  }
}

void Tweens::hold(TweenId id) {
  for (auto& t : tweens_)
    if (t.id == id && !t.cancelled && !t.heldAt) t.heldAt = clock_.nowUs();
}

void Tweens::resume(TweenId id) {
  for (auto& t : tweens_)
    if (t.id == id && t.heldAt) {
      // Moving the start by the time held keeps the progress, or the delay still to run, as it was
      // when the hold began.
      t.start += clock_.nowUs() - *t.heldAt;
      t.heldAt.reset();
    }
}

bool Tweens::held(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id && !t.cancelled && t.heldAt; });
}

bool Tweens::running(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id && !t.cancelled; });
}

std::vector<Tweens::Live> Tweens::live() const {
  std::vector<Live> out;
  for (const auto& t : tweens_)
    if (!t.cancelled) out.push_back({t.id, t.target.lock().get(), t.heldAt.has_value()});
  return out;
}

void Tweens::update() {
  const TimeUs now = clock_.nowUs();
  std::vector<std::function<void()>> completions;
  // Index loop: completion callbacks run after the pass, but a tween started from
  // one of them must not invalidate this iteration either way.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Tween& t = tweens_[i];
    if (t.cancelled) continue;
    auto obj = t.target.lock();
    if (!obj || !obj->tweenAlive()) {
      t.cancelled = true;
      continue;
    }
    if (t.heldAt || now < t.start) continue;
    for (auto& c : t.channels) {
      if (!c.started) {
        c.from = obj->tweenGet(c.prop);
        c.started = true;
      }
    }
    // A zero duration goes straight to the end value, which also avoids dividing by zero.
    double f = t.duration <= 0 ? 1.0 : std::min(1.0, static_cast<double>(now - t.start) / static_cast<double>(t.duration));
    // A 500 ms tween from 10 to 30 has f = 0.5 after 250 ms and writes 20. Tweens run in list
    // order, so the later one has the last word on a shared property.
    for (const auto& c : t.channels) obj->tweenSet(c.prop, c.from + (c.to - c.from) * f);
    if (f >= 1.0) {
      t.cancelled = true;
      if (t.onComplete) completions.push_back(std::move(t.onComplete));
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.cancelled; }), tweens_.end());
  // Run after the erase and from a separate list, so a callback may start or cancel tweens freely.
  for (auto& fn : completions) fn();
}

}  // namespace engine
