// Work beside the game, as a thread (the desktop) and on the game's loop (the browser page,
// played here through setWorkersOnLoop): the same users, the same results.
#include "engine/platform/beside.h"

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

using engine::platform::Beside;
using engine::platform::workOnLoop;
using namespace std::chrono_literals;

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
    Beside::Lock lock(mutex);
    worker.waitUntil(lock, [&] { return queued.empty() && !busy; });
  }

  std::chrono::microseconds jobTime;
  std::mutex mutex;
  std::deque<std::string> queued;
  std::vector<std::string> done;
  bool busy = false;
  Beside worker{mutex, [this](Beside::Lock& lock) {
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

TEST(BesideTest, AThreadDoesTheJobsInOrderAndAWaitReturnsOnceTheyAreDone) {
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

TEST(BesideTest, OnTheLoopNothingRunsButInTheSlicesAndAWaitDoesTheJobsInPlace) {
  OnLoop onLoop;
  Jobs jobs;
  EXPECT_TRUE(jobs.worker.onLoop());
  jobs.add("a");
  jobs.add("b");
  std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(jobs.doneSoFar().empty()) << "no thread of its own";
  EXPECT_FALSE(workOnLoop()) << "two quick jobs fit in one slice";
  EXPECT_EQ(jobs.doneSoFar(), (std::vector<std::string>{"a", "b"}));
  jobs.add("c");
  jobs.waitAll();
  EXPECT_EQ(jobs.doneSoFar().back(), "c");
  EXPECT_FALSE(workOnLoop()) << "nothing left";
}

TEST(BesideTest, ASliceStopsOnceItsTimeIsSpentAndTheWorkersTakeTurns) {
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

TEST(BesideTest, AWorkerGoneFromTheLoopIsNotRunAgain) {
  OnLoop onLoop;
  auto jobs = std::make_unique<Jobs>();
  jobs->add("a");
  jobs.reset();
  Jobs other;
  other.add("b");
  EXPECT_FALSE(workOnLoop());
  EXPECT_EQ(other.doneSoFar(), (std::vector<std::string>{"b"}));
}

// The engine's own users of a worker, each as the page runs it.
TEST(BesideTest, OnTheLoopTheSaveStoreWritesInTheSlicesAndAFlushWritesInPlace) {
  OnLoop onLoop;
  store_test::TempFolder folder;
  store_test::Console console;
  {
    engine::SaveStore store;
    ASSERT_TRUE(store.open(folder.path));
    store.commitKeys({{"lv1s1", true}});
    store.flushInBackground();
    EXPECT_EQ(store.writesDone(), 0u) << "written only in a slice";
    workOnLoop();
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

TEST(BesideTest, OnTheLoopASoundDecodedAheadInASliceIsTheOneGetFinds) {
  OnLoop onLoop;
  engine::SoundBank bank({});
  const std::string tone = TEST_FIXTURES_DIR "/sounds/tone.wav";
  bank.decodeAhead(tone);
  workOnLoop();
  std::string error;
  const auto ahead = bank.get(tone, error);
  ASSERT_TRUE(ahead) << error;
  EXPECT_EQ(bank.get(tone, error), ahead) << "kept, not decoded again";
  const auto now = bank.get(TEST_FIXTURES_DIR "/sounds/rise.mp3", error);
  EXPECT_TRUE(now) << "one never asked ahead is decoded at once: " << error;
}

// A worker that does not come to it (here: the loop runs no slice) leaves the sound to the
// game's frames, after a few: one a frame, each counted from when it was asked.
TEST(BesideTest, ASoundTheWorkerLeavesUnbegunIsDecodedByAFrame) {
  OnLoop onLoop;
  engine::SoundBank bank({});
  const std::string tone = TEST_FIXTURES_DIR "/sounds/tone.wav", rise = TEST_FIXTURES_DIR "/sounds/rise.mp3";
  bank.decodeAhead(tone);
  std::uint64_t frame = 0;
  for (; frame + 1 < engine::SoundBank::kFramesBeforeHelp; ++frame) ASSERT_FALSE(bank.decodeOneHere()) << frame;
  bank.decodeAhead(rise);
  EXPECT_TRUE(bank.decodeOneHere()) << "the first, its frames waited";
  ++frame;
  EXPECT_FALSE(bank.decodeOneHere()) << "the second waits its own";
  ++frame;
  std::string error;
  const auto ahead = bank.get(tone, error);
  ASSERT_TRUE(ahead) << error;
  EXPECT_EQ(bank.get(tone, error), ahead) << "the one the frame decoded";
  while (!bank.decodeOneHere()) ASSERT_LT(++frame, 3 * engine::SoundBank::kFramesBeforeHelp);
  EXPECT_FALSE(bank.decodeOneHere()) << "none left";
  EXPECT_TRUE(bank.get(rise, error)) << error;
}

}  // namespace
