// The recorded runs of level 7, played from the map's load scene through the whole game:
// tests/scenarios/dt2-clear.json reaches the clear screen, dt2-fail.json loses both lives,
// dt2chall-clear.json clears the challenge twin through its gate. With DT2_RECORD set, the
// recorder tests play the autopilot through the harness and write the scripts there instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/harness/game_harness.h"
#include "tests/levels/dt2chall_play.h"
#include "tools/scenario/scenario.h"

namespace {

using namespace dt2_testing;
using json = nlohmann::ordered_json;

std::filesystem::path scenarioFile(const std::string& name) { return std::filesystem::path(TEST_SCENARIOS_DIR) / name; }

// Plays the script; the snapshots it printed, one per line.
std::vector<json> play(const std::string& name, game::GameHarness& harness) {
  std::ifstream in(scenarioFile(name));
  std::stringstream text;
  text << in.rdbuf();
  const scenario::Script script = scenario::parse(text.str());
  EXPECT_TRUE(script.ok()) << script.error;
  std::ostringstream out, err;
  EXPECT_EQ(scenario::run(script, harness, {}, out, err), scenario::kExitOk) << err.str();
  std::vector<json> snaps;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) snaps.push_back(json::parse(line));
  return snaps;
}

TEST(Dt2Scenarios, TheRecordedClearRunReachesTheClearScreen) {
  game::GameHarness harness;
  const auto snaps = play("dt2-clear.json", harness);
  ASSERT_FALSE(snaps.empty());
  const json& last = snaps.back();
  EXPECT_EQ(last["level"]["phase"], "phaseCleared") << last.dump();
  const auto saves = harness.savedValues();
  int coins = 0;
  for (const char* k : {"lv7s1", "lv7s2", "lv7s3"}) coins += saves.count(k) && saves.at(k);
  EXPECT_GE(coins, 1);
  EXPECT_TRUE(saves.count("owm8anim") && saves.at("owm8anim"));
  EXPECT_TRUE(saves.count("owm8animMall") && !saves.at("owm8animMall"));
}

TEST(Dt2Scenarios, TheRecordedChallengeRunOpensTheGateAndClearsWritingOnlyGoldCoins) {
  game::GameHarness harness;
  const std::map<std::string, bool> mapKeys = {{"owm8anim", false}, {"owm8animMall", true}, {"unlok", true}};
  harness.commitSaves(mapKeys);
  const auto snaps = play("dt2chall-clear.json", harness);
  ASSERT_FALSE(snaps.empty());
  const json& last = snaps.back();
  EXPECT_EQ(last["scene"], "dt2chall") << last.dump();
  EXPECT_EQ(last["level"]["phase"], "phaseCleared") << last.dump();
  EXPECT_EQ(last["level"]["flags"]["keychallenge"], false) << last.dump();
  EXPECT_EQ(last["level"]["flags"]["key1sound"], false) << last.dump();
  int keySounds = 0;
  for (const auto& snap : snaps)
    for (const auto& s : snap["sounds"]) keySounds += s["file"] == "key.wav" && s["channel"] == 2;
  EXPECT_EQ(keySounds, 1);
  int coins = 0;
  for (const auto& [key, value] : harness.savedValues()) {
    if (mapKeys.count(key)) {
      EXPECT_EQ(value, mapKeys.at(key)) << key;
      continue;
    }
    EXPECT_EQ(key.rfind("lv7g", 0), 0u) << key;  // nothing but the gold coins' keys
    coins += value;
  }
  EXPECT_GE(coins, 1);
}

TEST(Dt2Scenarios, TheRecordedFailRunLosesBothLives) {
  game::GameHarness harness;
  const auto snaps = play("dt2-fail.json", harness);
  ASSERT_FALSE(snaps.empty());
  const json& last = snaps.back();
  EXPECT_EQ(last["level"]["phase"], "phaseFailed") << last.dump();
  EXPECT_EQ(last["level"]["clife"], 0);
  EXPECT_FALSE(harness.savedValues().count("owm8anim"));
}

// --- recording ------------------------------------------------------------------------------

json waitFrames(std::int64_t frames) {
  // Just under the frames' length, so the runner's wait ends on the same frame.
  const double ms = std::floor((static_cast<double>(frames) * 1e6 / 60.0 - 2.0)) / 1000.0;
  return {{"wait", ms}};
}

struct Entry {
  std::string load, scene;
};
const Entry kNormal{"dt2load", "dt2"}, kChallenge{"dt2loadChal", "dt2chall"};

void record(const std::string& name, const Entry& entry, const std::function<void(Autopilot&, game::LevelScene&)>& plan,
            const std::string& label) {
  const char* dir = std::getenv("DT2_RECORD");
  if (!dir) GTEST_SKIP() << "set DT2_RECORD to a folder to record the scripts";
  game::GameHarness harness;
  harness.enterScene(entry.load);
  ASSERT_TRUE(harness.waitForScene(entry.scene, 5000));
  auto& eng = harness.engine();
  const std::int64_t start = eng.clock().frame();
  auto& lv = *dynamic_cast<game::LevelScene*>(eng.scenes().find(entry.scene));
  Autopilot a(eng, lv);
  plan(a, lv);
  const std::int64_t end = eng.clock().frame();
  json steps = json::array();
  steps.push_back({{"enter", entry.load}});
  steps.push_back({{"waitFor", {{"scene", entry.scene}}}, {"timeout", 5000}});
  const std::map<std::string, int> index = {{"jump", 2}, {"left", 4}, {"right", 6}};
  std::int64_t at = start;
  for (const auto& t : a.touches) {
    if (t.frame > at) steps.push_back(waitFrames(t.frame - at));
    at = t.frame;
    steps.push_back({{"touch", {{"tag", "BUTTON"}, {"index", index.at(t.button)}}},
                     {"phase", engine::touchPhaseName(t.phase)},
                     {"id", t.id}});
  }
  steps.push_back(waitFrames(end - at + 30));
  steps.push_back({{"snapshot", label}});
  std::ofstream(std::filesystem::path(dir) / name) << steps.dump(1) << '\n';
}

TEST(Dt2Record, ClearRun) {
  record("dt2-clear.json", kNormal, [](Autopilot& a, game::LevelScene& lv) {
    playToTheGoal(a);
    ASSERT_EQ(lv.phase(), game::LevelPhase::phaseCleared);
  }, "cleared");
}

TEST(Dt2Record, FailRun) {
  record("dt2-fail.json", kNormal, [](Autopilot& a, game::LevelScene& lv) {
    a.settle();
    a.hold(1);  // into enemy 6: the first life
    a.until([&] { return lv.state().cvisible; }, 8000);
    a.release();
    a.until([&] { return !lv.state().cvisible; }, 3000);
    a.walkTo(a.player()->x() - 120);
    a.waitMs(300);
    a.hold(1);  // and again: the second
    a.until([&] { return !lv.state().alive; }, 8000);
    a.release();
    a.runMs(2000);
    ASSERT_EQ(lv.phase(), game::LevelPhase::phaseFailed);
  }, "failed");
}

TEST(Dt2Record, ChallengeClearRun) {
  record("dt2chall-clear.json", kChallenge, [](Autopilot& a, game::LevelScene& lv) {
    playChallengeToTheGoal(a);
    ASSERT_EQ(lv.phase(), game::LevelPhase::phaseCleared);
  }, "cleared");
}

}  // namespace
