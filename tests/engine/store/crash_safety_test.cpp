#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/store/store_fixture.h"

namespace {

namespace fs = std::filesystem;
using store_test::Console;
using store_test::TempFolder;

constexpr int kKeys = 222;

// Runs in the child until it is killed: every frame one timer event commits all keys,
// alternating between true and false.
[[noreturn]] void commitForever(const fs::path& folder) {
  engine::setLogSink([](const std::string&) {});
  engine::Engine e;
  e.openStore(folder);
  int round = 0;
  e.timers().schedule(
      16,
      [&] {
        const bool value = (++round % 2) == 1;
        for (int i = 0; i < kKeys; ++i) {
          const std::string key = "key" + std::to_string(i);
          e.store().openSaveBox(key).commitValue(key, value);
        }
      },
      engine::Timers::kForever);
  for (;;) e.runFrame();
}

TEST(StoreCrashSafety, AWriterKilledAtAnyPointLeavesAReadableStoreWithWholeEvents) {
  TempFolder folder;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> delayUs(0, 25000);
  int whole = 0, untouched = 0;
  std::set<bool> valuesSeen;
  const auto began = std::chrono::steady_clock::now();

  for (int run = 0; run < 200; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    if (run % 25 == 0) {  // now and then from nothing, so kills also land while the file is made
      for (const auto& entry : fs::directory_iterator(folder.path)) fs::remove_all(entry.path());
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) commitForever(folder.path);
    usleep(static_cast<useconds_t>(delayUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    Console console;
    engine::SaveStore store;
    ASSERT_TRUE(store.open(folder.path));
    ASSERT_TRUE(console.lines.empty()) << console.lines.front();
    const auto values = store.storedValues();
    if (values.empty()) {
      ++untouched;
      continue;
    }
    ASSERT_EQ(values.size(), static_cast<std::size_t>(kKeys));
    for (const auto& v : values) ASSERT_EQ(v.value, values.front().value) << v.key;
    ++whole;
    valuesSeen.insert(values.front().value);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  RecordProperty("seconds", std::to_string(seconds));
  RecordProperty("wholeBatches", whole);
  RecordProperty("untouched", untouched);
  // Most kills must land once writing is under way, or the test proves nothing.
  EXPECT_GT(whole, 100);
  EXPECT_EQ(valuesSeen.size(), 2u);
}

// --- a stream of events, as play makes them -------------------------------------------

constexpr int kFramesPerEvent = 3;  // an event every 50 ms: a busy stretch of play
constexpr int kCountBits = 12;

using Clock = std::chrono::steady_clock;

// Event n commits its own two keys and the event count in binary, so a store that holds
// anything but whole events, in order, shows it.
void commitEvent(engine::Engine& e, int n) {
  for (const char* half : {"a", "b"}) {
    const std::string key = half + std::to_string(n);
    e.store().openSaveBox(key).commitValue(key, true);
  }
  for (int bit = 0; bit < kCountBits; ++bit) {
    const std::string key = "count" + std::to_string(bit);
    e.store().openSaveBox(key).commitValue(key, (((n + 1) >> bit) & 1) != 0);
  }
}

// In the child until it is killed: frames in real time, and after each frame that ended an
// event, that event's number down the pipe.
[[noreturn]] void commitStream(const fs::path& folder, int done) {
  engine::setLogSink([](const std::string&) {});
  engine::Engine e;
  if (!e.openStore(folder)) _exit(3);
  int next = 0;
  bool ended = false;
  e.timers().schedule(
      1000.0 * kFramesPerEvent / 60,
      [&] {
        commitEvent(e, next);
        ended = true;
      },
      engine::Timers::kForever);
  auto due = Clock::now();
  for (;;) {
    e.runFrame();
    if (ended) {
      ended = false;
      if (write(done, &next, sizeof next) != sizeof next) _exit(4);
      ++next;
    }
    due += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(due);
  }
}

struct Finished {
  int event;
  Clock::time_point heard;
};

// How long an ended event may still be on its way to the disk at the kill. A sync on a busy
// disk has taken over 200 ms here, and a new file's first commit longer, so the room is wide;
// the sanitizer build runs the writer several times slower and gets more. A writer that
// falls behind for good, or writes nothing until it closes, still fails.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kInFlight = std::chrono::milliseconds(1000);
#else
constexpr auto kInFlight = std::chrono::milliseconds(500);
#endif

TEST(StoreCrashSafety, AGameKilledWhileItCommitsKeepsAPrefixOfItsEventsUpToItsLastMoments) {
  TempFolder folder;
  std::mt19937 rng(23);
  // Each run outlasts the room in flight, so that some events must be there.
  const int inFlightMs = static_cast<int>(kInFlight.count());
  std::uniform_int_distribution<int> runMs(inFlightMs + 150, inFlightMs + 450);
  int emptyAtKill = 0;
  int longestKept = 0;
  int heardNotKept = 0;  // events ended, but still on their way to the disk at the kill
  for (int run = 0; run < 30; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    for (const auto& entry : fs::directory_iterator(folder.path)) fs::remove_all(entry.path());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      commitStream(folder.path, fds[1]);
    }
    close(fds[1]);
    std::vector<Finished> heard;
    const auto killAt = Clock::now() + std::chrono::milliseconds(runMs(rng));
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now()).count();
      if (left <= 0) break;
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      int n = -1;
      if (read(fds[0], &n, sizeof n) != sizeof n) break;
      heard.push_back({n, Clock::now()});
    }
    kill(child, SIGKILL);
    const auto killed = Clock::now();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << WEXITSTATUS(status);

    // An event the game had ended before the room in flight must be there.
    int mustHave = 0;
    for (const auto& f : heard)
      if (killed - f.heard >= kInFlight) mustHave = f.event + 1;

    Console console;
    engine::SaveStore store;
    ASSERT_TRUE(store.open(folder.path));
    ASSERT_TRUE(console.lines.empty()) << console.lines.front();
    std::set<std::string> keys;
    int count = 0;
    for (const auto& v : store.storedValues()) {
      if (v.key.rfind("count", 0) == 0) {
        if (v.value) count |= 1 << std::stoi(v.key.substr(5));
      } else {
        ASSERT_TRUE(v.value) << v.key;
        keys.insert(v.key);
      }
    }
    int prefix = 0;
    while (keys.count("a" + std::to_string(prefix))) ++prefix;
    for (int n = 0; n < prefix; ++n) ASSERT_TRUE(keys.count("b" + std::to_string(n))) << n;
    ASSERT_EQ(keys.size(), static_cast<std::size_t>(2 * prefix)) << "events kept out of order or in part";
    ASSERT_EQ(count, prefix) << "the count of the last whole event";
    ASSERT_GE(prefix, mustHave) << "events ended well before the kill are missing";
    if (prefix == 0) ++emptyAtKill;
    if (!heard.empty()) heardNotKept += heard.back().event + 1 - std::min(prefix, heard.back().event + 1);
    longestKept = std::max(longestKept, prefix);
  }
  RecordProperty("longestPrefix", longestKept);
  RecordProperty("emptyAtKill", emptyAtKill);
  RecordProperty("heardNotKept", heardNotKept);
  EXPECT_GT(longestKept, 3) << "the kills came before any event was committed";
}

}  // namespace
