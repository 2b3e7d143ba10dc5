// The end of the game through the scenario runner, as tools/scenario plays it: from the map
// after level 21 through both modes of the final level and both closing stories to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/document/document_sprite.h"
#include "tests/levels/endgame_script.h"
#include "tests/levels/recorded_run.h"

namespace {

using json = nlohmann::ordered_json;

json readRun(const std::string& name) {
  std::ifstream in(level_testing::scenarioFile(name));
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str(), nullptr, false);
}

TEST(Endgame, FromLevel21sClearBothWinsLeadThroughTheirStoriesToTheTitleWithItsOtherPicture) {
  game::GameHarness harness;
  std::map<std::string, json> snaps;
  for (auto& s : level_testing::playRecorded("endgame.json", harness)) snaps[s["label"].get<std::string>()] = s;

  const json& revealed = snaps["revealed"];
  EXPECT_EQ(revealed["save"]["owm22"], true);
  EXPECT_EQ(revealed["save"]["owm22anim"], false);
  const json& gates = revealed["map"]["openGates"];
  EXPECT_NE(std::find(gates.begin(), gates.end(), 22), gates.end()) << gates.dump();
  for (const char* at : {"at-22-spc7f", "at-22-spc7f2"}) EXPECT_EQ(snaps[at]["map"]["location"], 22) << at;
  EXPECT_EQ(snaps["at-22-spc7f"]["map"]["challengelevel"], false);
  EXPECT_EQ(snaps["at-22-spc7f2"]["map"]["challengelevel"], true);

  // The plain ending: challenge mode unlocked, the title's picture as it was.
  EXPECT_EQ(snaps["story5finalbegin"]["save"]["unlok"], true);
  EXPECT_EQ(snaps["story5returnbegin"]["scene"], "story5returnbegin");
  const json& first = snaps["title-after-the-win"];
  EXPECT_EQ(first["scene"], "titlescreen");
  EXPECT_EQ(first["save"]["unlok"], true);
  EXPECT_FALSE(first["save"].contains("hiddenimage"));

  // The fuller ending, after the bonus level's coin: the title's other picture.
  EXPECT_EQ(snaps["story5final"]["save"]["hiddenimage"], true);
  EXPECT_EQ(snaps["story5return"]["scene"], "story5return");
  EXPECT_EQ(snaps["title-after-the-challenge"]["scene"], "titlescreen");
  auto shown = [&](std::size_t p) {
    auto s = harness.sprite("JUMPLTF", p);
    return s && s->visibleInTree() && s->alpha() > 0.99;
  };
  EXPECT_TRUE(shown(3)) << "the other picture";
  EXPECT_FALSE(shown(2));
}

TEST(Endgame, TheScriptIsWhatItsRecorderWritesFromTheFinalLevelsRecordedClearRuns) {
  EXPECT_EQ(readRun("endgame.json"), endgame::script(readRun("spc7f-clear.json"), readRun("spc7f2-clear.json")))
      << "write it anew: map_recorders endgame tests/scenarios (docs/testing.md)";
}

}  // namespace
