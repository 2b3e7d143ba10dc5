// What level 7's recorded runs show beyond clearing and failing (every_level_test.cpp checks
// those), played from the load scene through the whole game: dt2-clear.json takes a coin and
// reveals location 8, dt2-fail.json loses both lives and reveals nothing, dt2chall-clear.json
// opens the twin's gate with one key sound and writes nothing but gold coins, and a pause in the
// clear run changes nothing of its play. level_record writes them anew from the autopilot's
// routes (tests/levels/dt2_route.cpp).
#include <gtest/gtest.h>

#include "tests/levels/recorded_run.h"

namespace {

using json = nlohmann::ordered_json;

std::vector<json> play(const std::string& name, game::GameHarness& harness) {
  return level_testing::playRecorded(name, harness);
}

TEST(Dt2Scenarios, TheRecordedClearRunTakesACoinAndRevealsLocationEight) {
  game::GameHarness harness;
  const auto snaps = play("dt2-clear.json", harness);
  ASSERT_FALSE(snaps.empty());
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
  EXPECT_EQ(snaps.back()["level"]["clife"], 0);
  EXPECT_FALSE(harness.savedValues().count("owm8anim"));
}

// A held step comes back on the frame of play it was due on, whatever the pause's length:
// paused two frames after the clear run's stomp on ENEMY 4, the enemy walks again on the same
// frame and keeps its stride for the rest of the run, which clears.
TEST(Dt2Scenarios, APauseTwoFramesAfterTheStompOnEnemy4LeavesItsWalkInStep) {
  level_testing::PausedRun<double> run;  // ENEMY 4's x
  run.scene = "dt2";
  run.from = [](game::LevelScene& lv) { return lv.state().sequenceFlag(4); };
  run.afterFrames = 2;
  run.sample = [](game::LevelScene& lv) {
    auto e = lv.enemy(4).lock();
    return e ? e->x() : 0.0;
  };
  const auto unpaused = run.play("dt2-clear.json");
  ASSERT_EQ(game::phaseName(unpaused.end), game::phaseName(game::LevelPhase::phaseCleared));
  for (run.pauseFrames = 84; run.pauseFrames <= 90; ++run.pauseFrames) {
    SCOPED_TRACE(::testing::Message() << "a pause of " << run.pauseFrames << " frames");
    const auto paused = run.play("dt2-clear.json");
    EXPECT_EQ(game::phaseName(paused.end), game::phaseName(game::LevelPhase::phaseCleared));
    const long f = level_testing::firstDifference(paused.frames, unpaused.frames);
    auto at = [f](const std::vector<double>& xs) {
      return f < 0 || static_cast<std::size_t>(f) >= xs.size() ? std::string("no such frame")
                                                                 : std::to_string(xs[static_cast<std::size_t>(f)]);
    };
    EXPECT_EQ(f, -1) << "frame of play " << f << ": ENEMY 4 at x " << at(paused.frames) << ", unpaused "
                     << at(unpaused.frames);
  }
}

}  // namespace
