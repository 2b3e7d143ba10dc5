#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Work done beside the game: saves written out, sounds and documents decoded ahead. Where
// the platform has threads (a desktop) each worker is a thread of its own; where it has one
// (a browser page) the workers' steps run on the game's loop, a few milliseconds after each
// pass, and a wait for a worker does its steps in place. The code that uses a worker is the
// same on both.
namespace engine::platform {

class Beside {
 public:
  using Lock = std::unique_lock<std::mutex>;
  // `mutex` guards the work's state, for the worker and its callers alike. `step` is called
  // with it held and may let go of it for the work itself (taking it again before it
  // returns). It does one piece of work and returns true, or returns false when it has
  // none: the worker then sleeps until woken.
  Beside(std::mutex& mutex, std::function<bool(Lock&)> step);
  // Finishes the step under way, if any, and starts no other.
  ~Beside();
  Beside(const Beside&) = delete;
  Beside& operator=(const Beside&) = delete;

  // Work was added; called without the lock.
  void wake();
  // With the lock held: returns once `done` holds (checked after each step). On one thread
  // the steps run here until it holds or there is no work left.
  void waitUntil(Lock& lock, const std::function<bool()>& done);

  // True where the workers run on the loop (a browser page, or a test that asks for it).
  bool onLoop() const { return onLoop_; }

 private:
  friend bool workOnLoop(std::chrono::microseconds budget);
  void run();
  bool stepOnce(Lock& lock);

  std::mutex& mutex_;
  std::function<bool(Lock&)> step_;
  std::condition_variable woken_, stepped_;
  bool wakeUp_ = false, quit_ = false, onLoop_;
  std::thread thread_;  // last: it starts once the rest is made
};

// One slice of every worker's steps, taken in turn until each has none or `budget` is spent;
// the loop of a one-thread platform calls it after each pass. Returns whether work is left.
// Does nothing where workers are threads.
bool workOnLoop(std::chrono::microseconds budget = std::chrono::microseconds(4000));

// Workers made from now on run on the loop (true) or as threads (false). The platform's
// own choice until then; the desktop's tests play the browser's way through this.
void setWorkersOnLoop(bool onLoop);
bool workersOnLoop();

}  // namespace engine::platform
