#include "engine/platform/beside.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace engine::platform {

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kPlatformOnLoop = true;  // built without threads: the page has one
#else
constexpr bool kPlatformOnLoop = false;
#endif

std::optional<bool> chosenOnLoop;
// Only the loop's own thread makes, runs and ends workers that run on the loop.
std::vector<Beside*> loopWorkers;
std::size_t nextLoopWorker = 0;

}  // namespace

Beside::Beside(std::mutex& mutex, std::function<bool(Lock&)> step)
    : mutex_(mutex), step_(std::move(step)), onLoop_(chosenOnLoop.value_or(kPlatformOnLoop)) {
  if (onLoop_)
    loopWorkers.push_back(this);
  else
    thread_ = std::thread([this] { run(); });
}

Beside::~Beside() {
  if (onLoop_) {
    loopWorkers.erase(std::remove(loopWorkers.begin(), loopWorkers.end(), this), loopWorkers.end());
    return;
  }
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  woken_.notify_all();
  thread_.join();
}

void Beside::wake() {
  {
    std::lock_guard lock(mutex_);
    wakeUp_ = true;
  }
  woken_.notify_one();
}

bool Beside::stepOnce(Lock& lock) {
  wakeUp_ = false;  // a wake during the step is seen before the worker sleeps
  if (!step_(lock)) return false;
  stepped_.notify_all();
  return true;
}

void Beside::waitUntil(Lock& lock, const std::function<bool()>& done) {
  if (!onLoop_) {
    stepped_.wait(lock, done);
    return;
  }
  while (!done() && stepOnce(lock)) {
  }
}

void Beside::run() {
  Lock lock(mutex_);
  while (!quit_) {
    if (stepOnce(lock)) continue;
    woken_.wait(lock, [this] { return quit_ || wakeUp_; });
  }
}

bool workOnLoop(std::chrono::microseconds budget) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + budget;
  // Taken in turn, each worker one step at a time, so that one with much to do (a stream's
  // ring to fill) does not starve the others; the turn goes on from where the last slice
  // stopped.
  std::size_t idleInARow = 0;
  while (!loopWorkers.empty() && idleInARow < loopWorkers.size()) {
    if (Clock::now() >= end) return true;
    Beside* worker = loopWorkers[nextLoopWorker++ % loopWorkers.size()];
    Beside::Lock lock(worker->mutex_);
    idleInARow = worker->stepOnce(lock) ? 0 : idleInARow + 1;
  }
  return false;
}

void setWorkersOnLoop(bool onLoop) { chosenOnLoop = onLoop; }

bool workersOnLoop() { return chosenOnLoop.value_or(kPlatformOnLoop); }

}  // namespace engine::platform
