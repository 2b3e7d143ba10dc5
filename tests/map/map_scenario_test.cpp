// The map through the scenario runner, as tools/scenario plays it: a fresh map's first
// minutes, and a round trip from the map into dt2, through its recorded clear run and back.
// With MAP_RECORD set to a folder, the recorder test writes map-dt2-roundtrip.json there from
// dt2-clear.json (run it again whenever dt2's run is recorded anew).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/harness/game_harness.h"
#include "tools/scenario/scenario.h"

namespace {

using json = nlohmann::ordered_json;

std::filesystem::path scenarioFile(const std::string& name) { return std::filesystem::path(TEST_SCENARIOS_DIR) / name; }

std::string readFile(const std::filesystem::path& f) {
  std::ifstream in(f);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The snapshots the script printed, by label.
std::map<std::string, json> play(const std::string& name, game::GameHarness& harness, std::string* errors = nullptr) {
  const scenario::Script script = scenario::parse(readFile(scenarioFile(name)));
  EXPECT_TRUE(script.ok()) << script.error;
  std::ostringstream out, err;
  EXPECT_EQ(scenario::run(script, harness, {}, out, err), scenario::kExitOk) << err.str();
  if (errors) *errors = err.str();
  std::map<std::string, json> snaps;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) {
      json j = json::parse(line);
      snaps[j["label"].get<std::string>()] = j;
    }
  return snaps;
}

// The steps of the recorded dt2 clear run, from its level's start to the clear screen.
json dt2ClearSteps() {
  json all = json::parse(readFile(scenarioFile("dt2-clear.json")));
  json steps = json::array();
  for (const auto& s : all)
    if (!s.contains("enter") && !s.contains("waitFor") && !s.contains("snapshot")) steps.push_back(s);
  return steps;
}

// Where the dt2 part of the round trip sits in it, between these two snapshots.
json embeddedDt2Steps(const json& roundTrip) {
  json steps = json::array();
  bool inside = false;
  for (const auto& s : roundTrip) {
    if (s.contains("snapshot")) {
      const std::string label = s["snapshot"];
      if (label == "in-dt2") inside = true;
      if (label == "dt2-cleared") inside = false;
      continue;
    }
    if (inside) steps.push_back(s);
  }
  return steps;
}

TEST(MapScenarios, AFreshMapRevealsLocationTwoThenWalksThere) {
  game::GameHarness harness;
  auto snaps = play("map-fresh.json", harness);
  ASSERT_EQ(snaps.size(), 4u);
  const json& before = snaps["before-commit"]["map"];
  EXPECT_EQ(before["location"], 1);
  EXPECT_TRUE(before["openGates"].empty());
  EXPECT_FALSE(snaps["before-commit"]["save"].contains("owm2"));
  const json& committed = snaps["committed"];
  EXPECT_EQ(committed["save"]["owm2"], true);
  EXPECT_EQ(committed["save"]["owm2anim"], false);
  EXPECT_EQ(committed["save"]["owm1"], false);
  EXPECT_TRUE(committed["map"]["openGates"].empty());
  EXPECT_EQ(snaps["gate-open"]["map"]["openGates"], json::array({2}));
  const json& walked = snaps["at-2"]["map"];
  EXPECT_EQ(walked["location"], 2);
  EXPECT_EQ(walked["character"]["x"], 443);
  EXPECT_EQ(walked["character"]["y"], 144);
}

TEST(MapScenarios, FromTheMapIntoDt2ThroughItsClearAndBackRevealsLocationEight) {
  game::GameHarness harness;
  auto snaps = play("map-dt2-roundtrip.json", harness);
  ASSERT_EQ(snaps.size(), 5u);
  EXPECT_EQ(snaps["map-at-7"]["map"]["location"], 7);
  EXPECT_EQ(snaps["in-dt2"]["scene"], "dt2");
  EXPECT_EQ(snaps["in-dt2"]["save"]["loc7"], true);
  EXPECT_EQ(snaps["dt2-cleared"]["level"]["phase"], "phaseCleared");
  EXPECT_EQ(snaps["dt2-cleared"]["save"]["owm8anim"], true);
  const json& back = snaps["back-on-map"];
  EXPECT_EQ(back["scene"], "spc1");
  EXPECT_EQ(back["map"]["location"], 7);  // the launched spot
  EXPECT_EQ(back["save"]["owm8"], true);
  EXPECT_EQ(back["save"]["owm8anim"], false);
  EXPECT_EQ(back["save"]["owm8animMall"], false);
  // The panel at 7 shows the silver coins the run took.
  const json& shown = back["map"]["panel"];
  for (int k = 0; k < 3; ++k) {
    if (back["save"].value("lv7s" + std::to_string(k + 1), false)) {
      EXPECT_NE(std::find(shown.begin(), shown.end(), 52 + k), shown.end()) << shown.dump();
    }
  }
  const json& gates = snaps["location-8-open"]["map"]["openGates"];
  EXPECT_NE(std::find(gates.begin(), gates.end(), 8), gates.end()) << gates.dump();
}

TEST(MapScenarios, TheRoundTripPlaysDt2sRecordedClearRun) {
  const json roundTrip = json::parse(readFile(scenarioFile("map-dt2-roundtrip.json")));
  EXPECT_EQ(embeddedDt2Steps(roundTrip), dt2ClearSteps())
      << "dt2-clear.json was recorded anew: run this test binary with MAP_RECORD=<folder> "
         "--gtest_filter=MapRecord.* and copy map-dt2-roundtrip.json into tests/scenarios";
}

TEST(MapRecord, RoundTrip) {
  const char* dir = std::getenv("MAP_RECORD");
  if (!dir) GTEST_SKIP() << "set MAP_RECORD to a folder to write the script";
  json steps = json::array();
  auto add = [&](json s) { steps.push_back(std::move(s)); };
  json keys = {{"owm1", false}, {"owm2anim", false}};
  for (int n = 2; n <= 7; ++n) keys["owm" + std::to_string(n)] = true;
  for (int n = 1; n <= 21; ++n) keys["loc" + std::to_string(n)] = n == 7;
  add({{"setSave", keys}});
  add({{"enter", "titlescreenload"}});
  add({{"waitFor", {{"scene", "spc1"}}}, {"timeout", 5000}});
  add({{"wait", 100}});
  add({{"snapshot", "map-at-7"}});
  add({{"tap", {{"tag", "BUTTON"}, {"index", 2}}}});
  add({{"waitFor", {{"scene", "dt2"}}}, {"timeout", 15000}});
  add({{"snapshot", "in-dt2"}});
  for (const auto& s : dt2ClearSteps()) add(s);
  add({{"snapshot", "dt2-cleared"}});
  add({{"tap", {{"tag", "BUTTON"}, {"index", 15}}}});
  add({{"waitFor", {{"scene", "spc1"}}}, {"timeout", 10000}});
  add({{"wait", 1000}});
  add({{"snapshot", "back-on-map"}});
  add({{"wait", 5000}});
  add({{"snapshot", "location-8-open"}});
  std::ofstream(std::filesystem::path(dir) / "map-dt2-roundtrip.json") << steps.dump(1) << '\n';
}

}  // namespace
