// Erase progress writes every save key from one touch. A device that dies part way through must
// come back with every key as it was before or every key erased, never a mix.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "runtime/save_keys.h"
#include "tests/app/title_fixture.h"

namespace {

using namespace title_testing;
namespace b = game::titlebutton;

std::map<std::string, bool> playedEverywhere() {
  std::map<std::string, bool> v;
  for (const auto* k : game::allSaveKeys()) v[k->name] = !k->freshValue;
  return v;
}

// What the child says down its pipe, one byte each, every round.
constexpr char kCommitBegins = 'b';  // Yes was pressed: its keys are handed to the writer
constexpr char kCommitEnded = 'e';   // and they are on the device

// In the child, until it is killed: the device is given a played game, then the title erases
// it through its confirmation, then the title comes back afresh, and again.
[[noreturn]] void eraseForever(const fs::path& folder, int say) {
  engine::setLogSink([](const std::string&) {});
  engine::Engine e;
  configureEngine(e);
  applyScreen(e, 1136, 640);
  if (!e.openStore(folder)) _exit(3);
  game::registerTitleScene(e.scenes());
  transit::registerTransitScenes(e.scenes());
  const auto played = playedEverywhere();
  auto tell = [&](char c) {
    if (write(say, &c, 1) != 1) _exit(5);
  };
  auto pressOn = [&](std::size_t p) {
    auto* t = dynamic_cast<game::TitleScene*>(e.scenes().find(game::kTitleScene));
    auto s = t ? t->sprite(SpriteTag::BUTTON, p).lock() : nullptr;
    if (!s) _exit(4);
    const Point at = screenOf(*s);
    e.input().touch(1, TouchPhase::began, at.x, at.y);
    e.runFrame();
    return at;
  };
  auto tapOn = [&](std::size_t p) {
    const Point at = pressOn(p);
    e.input().touch(1, TouchPhase::ended, at.x, at.y);
  };
  e.scenes().gotoScene(game::kTitleScene);
  e.endOfEvent();
  for (;;) {
    e.store().commitKeys(played);
    e.store().flush();
    e.advanceMs(1600);
    e.input().tap(2, kEmptySpot.x, kEmptySpot.y);  // skip to the menu
    tapOn(b::options);
    tapOn(b::erase);
    const Point yes = pressOn(b::yes);  // the press's event ends by handing its commit over
    tell(kCommitBegins);
    e.store().waitForWrites();
    tell(kCommitEnded);
    e.input().touch(1, TouchPhase::ended, yes.x, yes.y);
    e.advanceMs(4200);  // the 2000 ms wait, the reload transit, the fade into the fresh title
  }
}

// Reads one byte, or gives up after the timeout.
bool hear(int fd, char expected, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  char c = 0;
  return poll(&p, 1, timeoutMs) == 1 && read(fd, &c, 1) == 1 && c == expected;
}

TEST(TitleEraseCrash, AKillInsideTheEraseCommitLeavesEveryKeyPlayedOrEveryKeyFresh) {
  engine::setLogSink([](const std::string&) {});
  std::string tmpl = (fs::temp_directory_path() / "title-crash-XXXXXX").string();
  const fs::path folder = mkdtemp(tmpl.data());
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> partOfTheCommit(0.0, 1.0);
  int played = 0, fresh = 0, insideTheCommit = 0;
  constexpr int kRuns = 60;
  for (int run = 0; run < kRuns; ++run) {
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
    const int in = pipeFds[0];
    // The first round times the erase's commit on this machine, as it runs now; the kill
    // comes that much time at random after the second round's commit begins.
    bool ready = hear(in, kCommitBegins, 20000);
    const auto began = std::chrono::steady_clock::now();
    ready = ready && hear(in, kCommitEnded, 20000);
    const auto span = std::chrono::steady_clock::now() - began;
    ready = ready && hear(in, kCommitBegins, 20000);
    if (ready)
      std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(span * partOfTheCommit(rng)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const bool endedFirst = hear(in, kCommitEnded, 0);  // anything it said before dying is in the pipe
    close(in);  // only now, so the child's next byte never meets a closed pipe
    ASSERT_TRUE(ready) << "the child stopped before its second erase, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << WEXITSTATUS(status);
    insideTheCommit += !endedFirst;

    engine::SaveStore store;
    ASSERT_TRUE(store.open(folder));
    std::map<std::string, bool> values;
    for (const auto& v : store.storedValues()) values[v.key] = v.value;
    const std::size_t all = game::allSaveKeys().size();
    ASSERT_EQ(values.size(), all);
    std::size_t freshKeys = 0;
    for (const auto* k : game::allSaveKeys()) freshKeys += values.at(k->name) == k->freshValue;
    ASSERT_TRUE(freshKeys == 0 || freshKeys == all) << freshKeys << " of " << all << " keys erased";
    (freshKeys == all ? fresh : played) += 1;
  }
  engine::setLogSink({});
  std::error_code ec;
  fs::remove_all(folder, ec);
  RecordProperty("killedInsideTheCommit", insideTheCommit);
  RecordProperty("killedPlayed", played);
  RecordProperty("killedFresh", fresh);
  std::cout << insideTheCommit << " of " << kRuns << " kills inside the erase's commit; " << played
            << " left the played game, " << fresh << " the erased one\n";
  // Only a kill inside the commit can leave a mix; the kills must mostly land there, or the
  // test proves little. A kill that lands before the byte that ends the commit counts.
  EXPECT_GE(insideTheCommit, kRuns / 3);
}

}  // namespace
