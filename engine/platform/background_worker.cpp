#include "engine/platform/background_worker.h"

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
std::vector<BackgroundWorker*> loopWorkers;
std::size_t nextLoopWorker = 0;

}  // namespace

BackgroundWorker::BackgroundWorker(std::mutex& mutex, std::function<bool(Lock&)> step)
    : mutex_(mutex), step_(std::move(step)), onLoop_(chosenOnLoop.value_or(kPlatformOnLoop)) {
  if (onLoop_)
    loopWorkers.push_back(this);
  else
    thread_ = std::thread([this] { run(); });
}

BackgroundWorker::~BackgroundWorker() {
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

void BackgroundWorker::wake() {
  {
    std::lock_guard lock(mutex_);
    wakeUp_ = true;
  }
  woken_.notify_one();
}

bool BackgroundWorker::stepOnce(Lock& lock) {
  wakeUp_ = false;  // a wake during the step is seen before the worker sleeps
  if (!step_(lock)) return false;
  stepped_.notify_all();
  return true;
}

void BackgroundWorker::waitUntil(Lock& lock, const std::function<bool()>& done) {
  if (!onLoop_) {
    stepped_.wait(lock, done);
    return;
  }
  while (!done() && stepOnce(lock)) {
  }
}

void BackgroundWorker::run() {
  Lock lock(mutex_);
  while (!quit_) {
    if (stepOnce(lock)) continue;
    woken_.wait(lock, [this] { return quit_ || wakeUp_; });
  }
}

bool workOnLoop(std::optional<std::chrono::microseconds> budget) {
  using Clock = std::chrono::steady_clock;
  const auto end = budget ? Clock::now() + *budget : Clock::time_point::max();
  // Taken in turn, each worker one step at a time, so that one with much to do (a stream's
  // ring to fill) does not starve the others; the turn goes on from where the last slice
  // stopped.
  std::size_t idleInARow = 0;
  bool stepped = false;
  if (loopWorkers.empty()) return false;
  // One piece for the whole slice, so that an idle worker's turn costs no look at the clock.
  frame_budget::Spending spending;
  while (idleInARow < loopWorkers.size()) {
    if (stepped && (budget ? Clock::now() >= end : !frame_budget::allows())) return true;
    BackgroundWorker* worker = loopWorkers[nextLoopWorker++ % loopWorkers.size()];
    BackgroundWorker::Lock lock(worker->mutex_);
    const bool did = worker->stepOnce(lock);
    idleInARow = did ? 0 : idleInARow + 1;
    stepped = stepped || did;
  }
  return false;
}

namespace frame_budget {

namespace {
struct Budget {
  Clock::time_point due = Clock::time_point::max(), stopAt = Clock::time_point::max();
  Clock::duration spent{}, most = kMost;
  bool inPass = false, building = false;
  int framesInPass = 0;
  int spending = 0;              // Spendings alive
  Clock::time_point pieceStart;  // the outermost one's
} budget;

void begin(Clock::time_point start, Clock::duration interval) {
  budget.due = start + interval;
  budget.stopAt = budget.due - kKept;
  budget.spent = {};
  budget.most = kMost;
}

// Spent, the piece under way included.
Clock::duration spentNow(Clock::time_point now) {
  return budget.spent + (budget.spending > 0 ? now - budget.pieceStart : Clock::duration{});
}
}  // namespace

void beginPass(Clock::time_point start, Clock::duration interval) {
  begin(start, interval);
  budget.inPass = true;
  budget.framesInPass = 0;
  budget.building = false;
}

void beginFrame() {
  if (budget.inPass) {
    ++budget.framesInPass;
  } else {
    begin(Clock::now(), kFrame);
    budget.building = false;
  }
}

void endPass() { budget.inPass = false; }

void atBlack() {
  budget.stopAt = std::max(budget.stopAt, budget.due - kKeptAtBlack);
  budget.most = std::max(budget.most, kMostAtBlack);
}

void buildsPart() { budget.building = true; }

bool owedAPiece() { return !(budget.inPass && budget.framesInPass > 1) && !budget.building; }

bool allows(Clock::duration foreseen) {
  const auto now = Clock::now();
  return spentNow(now) + foreseen < budget.most && now + foreseen < budget.stopAt;
}

Clock::time_point until() {
  const auto now = Clock::now();
  return std::min(budget.stopAt, now + std::max(Clock::duration{}, budget.most - spentNow(now)));
}

Clock::duration spent() { return spentNow(Clock::now()); }

void charge(Clock::duration took) { budget.spent += took; }

// Only the outermost reads the clock: in the page each read is a call out to the browser.
Spending::Spending() : outer_(budget.spending++ == 0) {
  if (outer_) budget.pieceStart = start_ = Clock::now();
}

Spending::~Spending() {
  --budget.spending;
  if (outer_) charge(Clock::now() - start_);
}

}  // namespace frame_budget

void setWorkersOnLoop(bool onLoop) { chosenOnLoop = onLoop; }

bool workersOnLoop() { return chosenOnLoop.value_or(kPlatformOnLoop); }

}  // namespace engine::platform
