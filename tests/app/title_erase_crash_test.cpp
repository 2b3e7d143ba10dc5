// Erase progress writes 222 keys from one touch. A device that dies part way through must
// come back with every key as it was before or every key erased, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "runtime/save_keys.h"
#include "tests/app/title_fixture.h"

namespace {

using namespace title_testing;
namespace b = game::titlebutton;

std::map<std::string, bool> playedEverywhere() {
  std::map<std::string, bool> v;
  for (const auto& k : game::saveKeyCatalogue()) v[k.name] = !k.freshValue;
  return v;
}

// In the child, until it is killed: the device is given a played game, then the title erases
// it through its confirmation, then the title comes back afresh, and again.
[[noreturn]] void eraseForever(const fs::path& folder, int ready) {
  engine::setLogSink([](const std::string&) {});
  engine::Engine e;
  configureEngine(e);
  applyScreen(e, 1136, 640);
  if (!e.openStore(folder)) _exit(3);
  game::registerTitleScene(e.scenes());
  transit::registerTransitScenes(e.scenes());
  const auto played = playedEverywhere();
  auto tapOn = [&](std::size_t p) {
    auto* t = dynamic_cast<game::TitleScene*>(e.scenes().find(game::kTitleScene));
    auto s = t ? t->sprite(SpriteTag::BUTTON, p).lock() : nullptr;
    if (!s) _exit(4);
    const Point at = screenOf(*s);
    e.input().touch(1, TouchPhase::began, at.x, at.y);
    e.runFrame();
    e.input().touch(1, TouchPhase::ended, at.x, at.y);
  };
  e.scenes().gotoScene(game::kTitleScene);
  e.endOfEvent();
  for (;;) {
    e.store().commitKeys(played);
    e.store().flush();
    if (write(ready, "r", 1) != 1) _exit(5);  // one byte as each round begins
    e.advanceMs(1600);
    e.input().tap(2, kEmptySpot.x, kEmptySpot.y);  // skip to the menu
    tapOn(b::options);
    tapOn(b::erase);
    tapOn(b::yes);
    e.advanceMs(4200);  // the 2000 ms wait, the reload transit, the fade into the fresh title
  }
}

TEST(TitleEraseCrash, AKilledEraseLeavesEveryKeyPlayedOrEveryKeyFresh) {
  engine::setLogSink([](const std::string&) {});
  std::string tmpl = (fs::temp_directory_path() / "title-crash-XXXXXX").string();
  const fs::path folder = mkdtemp(tmpl.data());
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> partOfARound(0.0, 1.0);
  int played = 0, fresh = 0;
  for (int run = 0; run < 60; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      eraseForever(folder, pipeFds[1]);
    }
    close(pipeFds[1]);
    // The kill lands anywhere in a round, however fast this machine runs one: the first
    // round is timed, and the kill comes that much time at random into the second.
    char c = 0;
    bool ready = read(pipeFds[0], &c, 1) == 1;
    const auto firstRound = std::chrono::steady_clock::now();
    ready = ready && read(pipeFds[0], &c, 1) == 1;
    if (ready) {
      const auto round = std::chrono::steady_clock::now() - firstRound;
      std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(round * partOfARound(rng)));
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(pipeFds[0]);  // only now, so the child's next byte never meets a closed pipe
    ASSERT_TRUE(ready) << "the child stopped before it was ready, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << WEXITSTATUS(status);

    engine::SaveStore store;
    ASSERT_TRUE(store.open(folder));
    std::map<std::string, bool> values;
    for (const auto& v : store.storedValues()) values[v.key] = v.value;
    ASSERT_EQ(values.size(), 222u);
    int freshKeys = 0;
    for (const auto& k : game::saveKeyCatalogue()) freshKeys += values.at(k.name) == k.freshValue;
    ASSERT_TRUE(freshKeys == 0 || freshKeys == 222) << freshKeys << " of 222 keys erased";
    (freshKeys == 222 ? fresh : played) += 1;
  }
  engine::setLogSink({});
  std::error_code ec;
  fs::remove_all(folder, ec);
  RecordProperty("killedPlayed", played);
  RecordProperty("killedFresh", fresh);
  // Kills landed on both sides of erases, or the test proves nothing. A quarter to a third
  // of a round comes before the erase, so chance alone fails this about once in 50,000 runs.
  EXPECT_GE(played, 3);
  EXPECT_GE(fresh, 3);
}

}  // namespace
