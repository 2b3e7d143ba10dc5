// The map through the scenario runner, as tools/scenario plays it: a fresh map's first
// minutes, and a round trip from the map into dt2, through its recorded clear run and back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/harness/game_harness.h"
#include "tests/map/map_roundtrip.h"
#include "tools/scenario/scenario.h"

namespace {

using json = nlohmann::ordered_json;

std::filesystem::path scenarioFile(const std::string& name) { return std::filesystem::path(TEST_SCENARIOS_DIR) / name; }

// A file that can't be opened gives an empty string here, not an error, so a wrong name shows up
// only when the caller parses the text.
std::string readFile(const std::filesystem::path& f) {
  std::ifstream in(f);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The snapshots the script printed, by label.
std::map<std::string, json> play(const std::string& name, game::GameHarness& harness, std::string* errors = nullptr) {
  const scenario::Script script = scenario::parse(readFile(scenarioFile(name)));
  // EXPECT, not ASSERT, here and below: gtest's ASSERT macros return without a value, and this
  // function must return its map. After a failure it therefore goes on, and the tests check how
  // many snapshots came back.
  EXPECT_TRUE(script.ok()) << script.error;
  std::ostringstream out, err;
  EXPECT_EQ(scenario::run(script, harness, {}, out, err), scenario::kExitOk) << err.str();
  if (errors) *errors = err.str();
  std::map<std::string, json> snaps;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) {
      // Each non-empty output line must be one whole JSON object, since parse throws on anything
      // else.
      json j = json::parse(line);
      // A label printed twice keeps only its last snapshot, so the map's size counts distinct
      // labels, not printed lines.
      snaps[j["label"].get<std::string>()] = j;
    }
  return snaps;
}

TEST(MapScenarios, AFreshMapRevealsLocationTwoThenWalksThere) {
  game::GameHarness harness;
  auto snaps = play("map-fresh.json", harness);
  // Must stop the test on a wrong count: operator[] on the map adds a null entry for a label it
  // lacks, and the checks below would read from that.
  ASSERT_EQ(snaps.size(), 4u);
  const json& before = snaps["before-commit"]["map"];
  EXPECT_EQ(before["location"], 1);
  EXPECT_TRUE(before["openGates"].empty());
  // The key must be absent, not merely false.
  EXPECT_FALSE(snaps["before-commit"]["save"].contains("owm2"));
  const json& committed = snaps["committed"];
  EXPECT_EQ(committed["save"]["owm2"], true);
  // The commit saves the location as open and clears its pending reveal while the gate list is
  // still empty; the gate opens only by the later "gate-open" snapshot.
  EXPECT_EQ(committed["save"]["owm2anim"], false);
  EXPECT_EQ(committed["save"]["owm1"], false);
  EXPECT_TRUE(committed["map"]["openGates"].empty());
  EXPECT_EQ(snaps["gate-open"]["map"]["openGates"], json::array({2}));
  const json& walked = snaps["at-2"]["map"];
  EXPECT_EQ(walked["location"], 2);
  // Printed as every other position: whole numbers as integers, so lines compare as text.
  EXPECT_EQ(walked["character"].dump(), R"({"x":443,"y":144,"xScale":0.85,"animation":"hmap2idle"})");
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
  // True in "dt2-cleared" and false here: the reveal the clear left pending has been used up on
  // the map.
  EXPECT_EQ(back["save"]["owm8anim"], false);
  EXPECT_EQ(back["save"]["owm8animMall"], false);
  // The panel at 7 shows the silver coins the run took.
  const json& shown = back["map"]["panel"];
  for (int k = 0; k < 3; ++k) {
    // Coin k pairs save key k + 1 with panel item 52 + k, so k = 1 checks "lv7s2" against item 53.
    // A key missing from the save counts as a coin not taken.
    if (back["save"].value("lv7s" + std::to_string(k + 1), false)) {
      EXPECT_NE(std::find(shown.begin(), shown.end(), 52 + k), shown.end()) << shown.dump();
    }
  }
  // Other gates may be open as well, so 8 is searched for instead of comparing the whole list.
  const json& gates = snaps["location-8-open"]["map"]["openGates"];
  EXPECT_NE(std::find(gates.begin(), gates.end(), 8), gates.end()) << gates.dump();
}

TEST(MapScenarios, TheRoundTripIsWhatItsRecorderWritesFromDt2sRecordedClearRun) {
  // Both sides are compared as parsed JSON, so spacing and line breaks in the committed file make
  // no difference.
  const json committed = json::parse(readFile(scenarioFile("map-dt2-roundtrip.json")));
  EXPECT_EQ(committed, map_roundtrip::script(json::parse(readFile(scenarioFile("dt2-clear.json")))))
      << "write it anew: map_recorders roundtrip tests/scenarios (docs/testing.md)";
}

}  // namespace
