#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/clock.h"

namespace engine {

enum class TweenProperty { x, y, xScale, yScale, alpha, rotation };

// What a tween can drive. Display objects implement it; the core knows nothing more of them.
class Tweenable {
 public:
  virtual ~Tweenable() = default;
  virtual double tweenGet(TweenProperty p) const = 0;
  virtual void tweenSet(TweenProperty p, double v) = 0;
  virtual bool tweenAlive() const = 0;  // false once the object has been removed
};

struct TweenSpec {
  std::optional<double> x, y, xScale, yScale, alpha, rotation;
  double timeMs = 500;
  double delayMs = 0;
  std::function<void()> onComplete;
};

using TweenId = std::uint64_t;

// Linear tweens driven by the frame clock. Several may run on one object; where two
// drive the same property, the one started last wins while it runs. A tween whose
// object is gone ends silently (no completion call). A held tween leaves its object as it
// is and, continued, runs on from where it was held, its delay included.
class Tweens {
 public:
  explicit Tweens(const Clock& clock) : clock_(clock) {}
  TweenId to(std::weak_ptr<Tweenable> target, TweenSpec spec);
  void cancel(TweenId id);
  void hold(TweenId id);
  void resume(TweenId id);
  bool held(TweenId id) const;
  void cancelAllOf(const Tweenable* target);
  bool running(TweenId id) const;
  std::size_t count() const { return tweens_.size(); }
  // Every tween not ended, with what it drives (null once that is gone) and whether it is
  // held: what a check of a scene left behind reads.
  struct Live {
    TweenId id;
    const Tweenable* target;
    bool held;
  };
  std::vector<Live> live() const;
  void update();  // once per frame
  // As Timers::setBackdate, for the tweens begun meanwhile.
  void setBackdate(TimeUs ago) { backdate_ = ago; }

 private:
  struct Channel {
    TweenProperty prop;
    double from = 0, to = 0;
    bool started = false;
  };
  struct Tween {
    TweenId id;
    std::weak_ptr<Tweenable> target;
    std::vector<Channel> channels;
    TimeUs start, duration;
    std::function<void()> onComplete;
    bool cancelled = false;
    std::optional<TimeUs> heldAt;
  };
  const Clock& clock_;
  std::vector<Tween> tweens_;
  TweenId nextId_ = 1;
  TimeUs backdate_ = 0;
};

}  // namespace engine
