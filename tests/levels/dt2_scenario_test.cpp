// What level 7's recorded runs show beyond clearing and failing (every_level_test.cpp checks
// those), played from the load scene through the whole game: dt2-clear.json takes a coin and
// reveals location 8, dt2-fail.json loses both lives and reveals nothing, dt2chall-clear.json
// opens the twin's gate with one key sound and writes nothing but gold coins. level_record writes them
// anew from the autopilot's routes (tests/levels/dt2_route.cpp).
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

}  // namespace
