// Work beside the game, as a thread (the desktop) and on the game's loop (the browser page,
// played here through setWorkersOnLoop): the same users, the same results.
#include "engine/platform/background_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/store/save_store.h"
#include "tests/engine/store/store_fixture.h"

namespace {

using engine::platform::BackgroundWorker;
using engine::platform::workOnLoop;
using namespace std::chrono_literals;

// The slice a page's loop gives after a frame: a frame's budget, begun now.
bool frameSlice() {
  engine::platform::frame_budget::beginFrame();
  return workOnLoop();
}

// Workers made while it lives run on the loop.
struct OnLoop {
  OnLoop() { engine::platform::setWorkersOnLoop(true); }
  ~OnLoop() { engine::platform::setWorkersOnLoop(false); }
};

// A queue of jobs done one per step; each job sleeps `jobTime` and records its name.
struct Jobs {
  explicit Jobs(std::chrono::microseconds jobTime = 0us) : jobTime(jobTime) {}
  void add(const std::string& job) {
    {
      std::lock_guard lock(mutex);
      queued.push_back(job);
    }
    worker.wake();
  }
  std::vector<std::string> doneSoFar() {
    std::lock_guard lock(mutex);
    return done;
  }
  void waitAll() {
    BackgroundWorker::Lock lock(mutex);
    worker.waitUntil(lock, [&] { return queued.empty() && !busy; });
  }

  std::chrono::microseconds jobTime;
  std::mutex mutex;
  std::deque<std::string> queued;
  std::vector<std::string> done;
  bool busy = false;
  BackgroundWorker worker{mutex, [this](BackgroundWorker::Lock& lock) {
                  if (queued.empty()) return false;
                  std::string job = queued.front();
                  queued.pop_front();
                  busy = true;
                  lock.unlock();
                  std::this_thread::sleep_for(jobTime);
                  lock.lock();
                  busy = false;
                  done.push_back(job);
                  return true;
                }};
};

TEST(BackgroundWorkerTest, AThreadDoesTheJobsInOrderAndAWaitReturnsOnceTheyAreDone) {
  Jobs jobs(1ms);
  EXPECT_FALSE(jobs.worker.onLoop());
  for (const char* j : {"a", "b", "c"}) jobs.add(j);
  jobs.waitAll();
  EXPECT_EQ(jobs.doneSoFar(), (std::vector<std::string>{"a", "b", "c"}));
  // Woken again after it slept.
  std::this_thread::sleep_for(5ms);
  jobs.add("d");
  jobs.waitAll();
  EXPECT_EQ(jobs.doneSoFar().back(), "d");
}

TEST(BackgroundWorkerTest, OnTheLoopNothingRunsButInTheSlicesAndAWaitDoesTheJobsInPlace) {
  OnLoop onLoop;
  Jobs jobs;
  EXPECT_TRUE(jobs.worker.onLoop());
  jobs.add("a");
  jobs.add("b");
  std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(jobs.doneSoFar().empty()) << "no thread of its own";
  EXPECT_FALSE(frameSlice()) << "two quick jobs fit in one slice";
  EXPECT_EQ(jobs.doneSoFar(), (std::vector<std::string>{"a", "b"}));
  jobs.add("c");
  jobs.waitAll();
  EXPECT_EQ(jobs.doneSoFar().back(), "c");
  EXPECT_FALSE(frameSlice()) << "nothing left";
}

TEST(BackgroundWorkerTest, ASliceStopsOnceItsTimeIsSpentAndTheWorkersTakeTurns) {
  OnLoop onLoop;
  Jobs first(2ms), second(2ms);
  for (int i = 0; i < 10; ++i) {
    first.add("f" + std::to_string(i));
    second.add("s" + std::to_string(i));
  }
  EXPECT_TRUE(workOnLoop(5ms)) << "work is left for the next pass";
  // Jobs of at least 2 ms: once 5 ms are spent no other starts, so three at the most.
  const std::size_t a = first.doneSoFar().size(), b = second.doneSoFar().size();
  EXPECT_GE(a + b, 1u);
  EXPECT_LE(a + b, 3u);
  EXPECT_LE(a > b ? a - b : b - a, 1u) << "one worker took the slice from the other";
  while (workOnLoop(5ms)) {
  }
  EXPECT_EQ(first.doneSoFar().size(), 10u);
  EXPECT_EQ(second.doneSoFar().size(), 10u);
}

TEST(BackgroundWorkerTest, AWorkerGoneFromTheLoopIsNotRunAgain) {
  OnLoop onLoop;
  auto jobs = std::make_unique<Jobs>();
  jobs->add("a");
  jobs.reset();
  Jobs other;
  other.add("b");
  EXPECT_FALSE(frameSlice());
  EXPECT_EQ(other.doneSoFar(), (std::vector<std::string>{"b"}));
}

// --- the frame's one budget ----------------------------------------------------------------

namespace budget = engine::platform::frame_budget;

// A pass that began `ago`: its frame is due a display frame after that.
void passBegunAgo(budget::Clock::duration ago) { budget::beginPass(budget::Clock::now() - ago); }

// Works `ms` within the budget, as a piece of the work beside the game; how long it took
// (a loaded machine may hold the thread longer).
budget::Clock::duration spend(double ms) {
  const auto begin = budget::Clock::now();
  budget::Spending piece;
  const auto end = begin + std::chrono::duration_cast<budget::Clock::duration>(std::chrono::duration<double, std::milli>(ms));
  while (budget::Clock::now() < end) {
  }
  return budget::Clock::now() - begin;
}

// A frame at black shows nothing late: its work may take the frame to kKeptAtBlack before it is
// due and kMostAtBlack in all, but a pass past that still stops the work at once.
TEST(FrameBudgetTest, OnlyWhatIsLeftBeforeTheFrameIsDueAndNoMoreThanItsMostIsSpent) {
  struct Case {
    const char* what;
    budget::Clock::duration begunAgo;
    bool atBlack, allowsAtFirst;
  };
  const Case cases[] = {
      {"a pass just begun", 0ms, false, true},
      {"a pass whose own work took most of its frame", 10ms, false, false},
      {"a pass past its due time", 40ms, false, false},
      {"a pass at black just begun", 0ms, true, true},
      {"a pass at black whose own work took most of a playing frame's share", 10ms, true, true},
      {"a pass at black whose own work left less than its keep", 14ms, true, false},
      {"a pass at black past its due time", 40ms, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    passBegunAgo(c.begunAgo);
    const auto due = budget::Clock::now() - c.begunAgo + budget::kFrame;
    if (c.atBlack) budget::atBlack();
    const auto most = c.atBlack ? budget::kMostAtBlack : budget::kMost;
    const auto kept = c.atBlack ? budget::kKeptAtBlack : budget::kKept;
    EXPECT_EQ(budget::allows(), c.allowsAtFirst);
    const auto until = budget::until();
    EXPECT_LE(until, budget::Clock::now() + most);
    EXPECT_LE(until, std::max(budget::Clock::now(), due - kept));
    if (!c.allowsAtFirst) {
      EXPECT_LE(until, budget::Clock::now()) << "a piece under way stops at once";
      budget::endPass();
      continue;
    }
    int pieces = 0;
    budget::Clock::duration last{};
    while (budget::allows()) {
      last = spend(0.5);
      ASSERT_LT(++pieces, 100);
    }
    if (c.begunAgo == 0ms) {
      EXPECT_GE(budget::spent(), most);
    }
    EXPECT_LT(budget::spent() - last, most) << "no piece began once it was spent";
    budget::beginFrame();
    EXPECT_FALSE(budget::allows()) << "a frame inside the pass shares the pass's budget";
    budget::endPass();
  }
  passBegunAgo(0ms);
  spend(std::chrono::duration<double, std::milli>(budget::kMost).count() + 0.1);
  EXPECT_FALSE(budget::allows()) << "the pass after one at black plays again";
  budget::endPass();
  budget::beginFrame();
  EXPECT_TRUE(budget::allows()) << "a frame outside a pass has a budget of its own";
  const auto begin = budget::Clock::now();
  {
    budget::Spending outer;
    spend(1);
    EXPECT_GE(budget::spent(), 1ms) << "the piece under way counts";
  }
  EXPECT_LE(budget::spent(), budget::Clock::now() - begin) << "a piece inside another is counted once";
}

TEST(FrameBudgetTest, TheWorkersOnTheLoopTakeWhatTheFrameLeavesAndAtLeastAStep) {
  OnLoop onLoop;
  struct Case {
    const char* what;
    budget::Clock::duration begunAgo;
    std::size_t least, most;
  };
  const Case cases[] = {
      {"a frame with time to spare", 0ms, 2, 10},  // quick jobs
      {"a frame with none left", 20ms, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Jobs jobs;
    for (int i = 0; i < 10; ++i) jobs.add(std::to_string(i));
    passBegunAgo(c.begunAgo);
    const bool left = workOnLoop();
    EXPECT_EQ(left, jobs.doneSoFar().size() < 10) << "whether work is left";
    EXPECT_GE(jobs.doneSoFar().size(), c.least);
    EXPECT_LE(jobs.doneSoFar().size(), c.most);
    budget::endPass();
  }
}

// A sound decoded on the loop in pieces, each within the frame's budget: a frame with none
// left decodes a block, and the pieces put together are the sound decoded whole.
TEST(FrameBudgetTest, OnTheLoopASoundIsDecodedInPiecesThatMakeTheWholeSound) {
  OnLoop onLoop;
  const std::string effect = GAME_ASSETS_DIR "/sounds/meteortest5more.mp3";
  std::string error;
  const auto whole = engine::decodeWhole(effect, {}, error);
  ASSERT_TRUE(whole) << error;
  for (const bool byFrames : {false, true}) {
    SCOPED_TRACE(byFrames ? "by the game's frames" : "by the worker's steps");
    engine::SoundBank bank({});
    bank.decodeAhead(effect);
    // The frames help only once the worker has left it for a few of them.
    for (std::uint64_t f = 1; byFrames && f < engine::SoundBank::kFramesBeforeHelp; ++f) ASSERT_FALSE(bank.decodeOneHere());
    int pieces = 0;
    for (bool more = true; more; ++pieces) {
      ASSERT_LT(pieces, 1000);
      passBegunAgo(20ms);
      more = byFrames ? bank.decodeOneHere() : workOnLoop();
      budget::endPass();
    }
    EXPECT_GT(pieces, 4) << "a block a piece";
    const auto pcm = bank.get(effect, error);
    ASSERT_TRUE(pcm) << error;
    EXPECT_TRUE(*pcm == *whole);
  }
}

// The engine's own users of a worker, each as the page runs it.
TEST(BackgroundWorkerTest, OnTheLoopTheSaveStoreWritesInTheSlicesAndAFlushWritesInPlace) {
  OnLoop onLoop;
  store_test::TempFolder folder;
  store_test::Console console;
  {
    engine::SaveStore store;
    ASSERT_TRUE(store.open(folder.path));
    store.commitKeys({{"lv1s1", true}});
    store.flushInBackground();
    EXPECT_EQ(store.writesDone(), 0u) << "written only in a slice";
    frameSlice();
    EXPECT_EQ(store.writesDone(), 1u);
    EXPECT_EQ(store_test::onDevice(folder.path), (std::map<std::string, bool>{{"lv1s1", true}}));
    store.commitKeys({{"owm2", true}});
    store.flush();
    EXPECT_EQ(store_test::onDevice(folder.path).count("owm2"), 1u) << "a flush waits by writing";
    store.commitKeys({{"lv1s2", false}});
    store.flushInBackground();
  }
  EXPECT_EQ(store_test::onDevice(folder.path),
            (std::map<std::string, bool>{{"lv1s1", true}, {"lv1s2", false}, {"owm2", true}}))
      << "a store closed with writes queued writes them first";
  EXPECT_TRUE(console.lines.empty()) << console.lines[0];
}

TEST(BackgroundWorkerTest, OnTheLoopASoundDecodedAheadInASliceIsTheOneGetFinds) {
  OnLoop onLoop;
  engine::SoundBank bank({});
  const std::string tone = TEST_FIXTURES_DIR "/sounds/tone.wav";
  bank.decodeAhead(tone);
  frameSlice();
  std::string error;
  const auto ahead = bank.get(tone, error);
  ASSERT_TRUE(ahead) << error;
  EXPECT_EQ(bank.get(tone, error), ahead) << "kept, not decoded again";
  const auto now = bank.get(TEST_FIXTURES_DIR "/sounds/rise.mp3", error);
  EXPECT_TRUE(now) << "one never asked ahead is decoded at once: " << error;
}

// A worker that does not come to it (here: the loop runs no slice) leaves the sound to the
// game's frames, after a few: one a frame, each counted from when it was asked.
TEST(BackgroundWorkerTest, ASoundTheWorkerLeavesUnbegunIsDecodedByAFrame) {
  OnLoop onLoop;
  engine::SoundBank bank({});
  // A frame of the game: its budget, then the bank's share of it.
  auto aFrame = [](engine::SoundBank& b) {
    engine::platform::frame_budget::beginFrame();
    return b.decodeOneHere();
  };
  const std::string tone = TEST_FIXTURES_DIR "/sounds/tone.wav", rise = TEST_FIXTURES_DIR "/sounds/rise.mp3";
  bank.decodeAhead(tone);
  std::uint64_t frame = 0;
  for (; frame + 1 < engine::SoundBank::kFramesBeforeHelp; ++frame) ASSERT_FALSE(aFrame(bank)) << frame;
  bank.decodeAhead(rise);
  EXPECT_TRUE(aFrame(bank)) << "the first, its frames waited";
  ++frame;
  EXPECT_FALSE(aFrame(bank)) << "the second waits its own";
  ++frame;
  std::string error;
  const auto ahead = bank.get(tone, error);
  ASSERT_TRUE(ahead) << error;
  EXPECT_EQ(bank.get(tone, error), ahead) << "the one the frame decoded";
  while (!aFrame(bank)) ASSERT_LT(++frame, 3 * engine::SoundBank::kFramesBeforeHelp);
  EXPECT_FALSE(aFrame(bank)) << "none left";
  EXPECT_TRUE(bank.get(rise, error)) << error;
}

}  // namespace
