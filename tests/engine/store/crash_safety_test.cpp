#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <string>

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

}  // namespace
