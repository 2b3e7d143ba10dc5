#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Work done beside the game: saves written out, sounds and documents decoded ahead. Where
// the platform has threads (a desktop) each worker is a thread of its own; where it has one
// (a browser page) the workers' steps run on the game's loop, a few milliseconds after each
// pass, and a wait for a worker does its steps in place. The code that uses a worker is the
// same on both.
namespace engine::platform {

class BackgroundWorker {
 public:
  using Lock = std::unique_lock<std::mutex>;
  // `mutex` guards the work's state, for the worker and its callers alike. `step` is called
  // with it held and may let go of it for the work itself (taking it again before it
  // returns). It does one piece of work and returns true, or returns false when it has
  // none: the worker then sleeps until woken.
  BackgroundWorker(std::mutex& mutex, std::function<bool(Lock&)> step);
  // Finishes the step under way, if any, and starts no other.
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  // Work was added; called without the lock.
  void wake();
  // With the lock held: returns once `done` holds (checked after each step). On one thread
  // the steps run here until it holds or there is no work left.
  void waitUntil(Lock& lock, const std::function<bool()>& done);

  // True where the workers run on the loop (a browser page, or a test that asks for it).
  bool onLoop() const { return onLoop_; }

 private:
  friend bool workOnLoop(std::optional<std::chrono::microseconds> budget);
  void run();
  bool stepOnce(Lock& lock);

  std::mutex& mutex_;
  std::function<bool(Lock&)> step_;
  std::condition_variable woken_, stepped_;
  bool wakeUp_ = false, quit_ = false, onLoop_;
  std::thread thread_;  // last: it starts once the rest is made
};

// One budget a frame for all the work beside the game that runs on the game's own thread:
// the documents read and built ahead, the textures replaced, and where the workers run on
// the loop their steps. Each piece of that work runs while the budget allows it (at least
// one piece of each kind a pass, so that all of it ends), and a piece that can be cut
// (a sound decoded in blocks, a map scanned in parts) checks `until()` inside itself.
// The budget is what is left before the frame is due, less what the frame's own work and
// drawing keep (kKept), and never more than kMost spent in all (a frame at black, below, more);
// it belongs to the loop's thread.
namespace frame_budget {
using Clock = std::chrono::steady_clock;
// Spent at most in a frame: a phone's CPU takes four times as long, and a frame of 60 Hz
// has 16.7 ms.
inline constexpr Clock::duration kMost = std::chrono::microseconds(3000);
// Left of the frame to its own work and its drawing: what comes after `due - kKept` is theirs.
inline constexpr Clock::duration kKept = std::chrono::microseconds(8000);
// Of a display of 60 Hz, where the loop does not say.
inline constexpr Clock::duration kFrame = std::chrono::microseconds(16667);
// A frame that shows only black (a fade waiting for the entered scene's pictures) can come late
// unseen: the work may take it to kKeptAtBlack before it is due, kMostAtBlack in all.
inline constexpr Clock::duration kMostAtBlack = std::chrono::microseconds(10000);
inline constexpr Clock::duration kKeptAtBlack = std::chrono::microseconds(4000);

// A pass of the loop begins at `start`, due `interval` after it: every frame it runs shares
// this budget, and so does the work after it, until the next pass.
void beginPass(Clock::time_point start, Clock::duration interval = kFrame);
// The engine's frame begins: a budget of its own, but for a frame inside a pass (a loop's,
// between beginPass and endPass, whose budget runs on past the pass's end).
void beginFrame();
void endPass();
// The rest of this frame's budget is that of a frame at black.
void atBlack();
// This pass builds a part of a scene (`Scene::buildLater`): that is the frame's own work.
void buildsPart();
// Whether this frame is owed one piece of each kind of work beside the game even past its
// budget, so that a slow device's frames still get there. Not a frame of a pass after its
// first (a late pass runs several to catch up: one piece in each would make it later still),
// nor one of a pass that builds a part of a scene (an entry's costliest frames but its own).
bool owedAPiece();
// The work may take `foreseen` more.
bool allows(Clock::duration foreseen = Clock::duration::zero());
// When the work must stop: the latest time a piece under way may run to.
Clock::time_point until();
// Spent so far in this frame.
Clock::duration spent();
// Work timed by its doer counts as spent.
void charge(Clock::duration took);

// Counts the time it lives as spent (only the outermost of several at once counts).
class Spending {
 public:
  Spending();
  ~Spending();
  Spending(const Spending&) = delete;
  Spending& operator=(const Spending&) = delete;

 private:
  Clock::time_point start_;
  bool outer_;
};
}  // namespace frame_budget

// One slice of every worker's steps, taken in turn until each has none or the frame's budget
// is spent (at least one step), or `budget` where one is given; the loop of a one-thread
// platform calls it after each pass. Returns whether work is left. Does nothing where
// workers are threads.
bool workOnLoop(std::optional<std::chrono::microseconds> budget = std::nullopt);

// Workers made from now on run on the loop (true) or as threads (false). The platform's
// own choice until then; the desktop's tests play the browser's way through this.
void setWorkersOnLoop(bool onLoop);
bool workersOnLoop();

}  // namespace engine::platform
