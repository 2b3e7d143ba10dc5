// The guide's level (tests/levels/guide_level.h) beyond what the conformance suite checks of
// it: its course is in reach, level_record writes, from its routes, the very runs the suite
// replays (both for its ride, the lift docs/first-level.md adds), and a player walks the map
// to its spot, clears and fails it there and finds its coins on the map after a restart of
// the game.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/engine.h"
#include "levels/register_levels.h"
#include "runtime/level_scene.h"
#include "runtime/save_keys.h"
#include "tests/levels/guide_level.h"
#include "tests/levels/record_levels.h"
#include "tests/map/map_roundtrip.h"
#include "tests/support/autopilot.h"
#include "tools/leveldoc/leveldoc.h"
#include "tools/scenario/scenario.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The first course and the moving platform the page adds to it.
const std::string_view kGuides[] = {guide_level::kScene, guide_level::kRideScene};

TEST(TheGuidesLevel, ItsCourseIsInReach) {
  for (const auto scene : kGuides)
    EXPECT_TRUE(guide_level::reachWarnings(scene).empty())
        << scene << ": " << ::testing::PrintToString(guide_level::reachWarnings(scene));
}

TEST(TheGuidesLevel, LevelRecordWritesTheRunsTheSuiteReplays) {
  for (const auto scene : kGuides) {
    const std::string name(scene);
    std::string pattern = (fs::temp_directory_path() / "guide-runs-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data());
    std::ostringstream out, err;
    {
      const guide_level::Installed installed(scene);
      const auto config = scene == guide_level::kScene ? guide_level::config() : guide_level::rideConfig();
      EXPECT_EQ(level_record::recordLevels({{config, guide_level::harnessOptions(config)}}, folder, out, err), 0)
          << err.str();
    }
    EXPECT_EQ(out.str(), "wrote " + name + "-clear.json\nwrote " + name + "-fail.json\n");
    for (const std::string& run : {name + "-clear.json", name + "-fail.json"}) {
      const fs::path committed = fs::path(TEST_SCENARIOS_DIR) / run;
      EXPECT_TRUE(fs::exists(folder / run)) << run;
      EXPECT_EQ(readFile(folder / run), readFile(committed)) << run << " is not what its route plays now: record it anew";
    }
    fs::remove_all(folder);
  }
}

// The guide's recipe for a fail route that ends in a fall holds for the guide's own pit, where
// the wait for an enemy's defeat falls short.
TEST(TheGuidesLevel, TheFailRecipesWaitForAFallReachesTheFailedScreen) {
  const std::string guide = readFile(fs::path(GAME_ASSETS_DIR).parent_path() / "docs/adding-a-level.md");
  const std::string recipe = "ends in a fall into a pit closes with `waitMs(";
  const auto at = guide.find(recipe);
  ASSERT_NE(at, std::string::npos) << "docs/adding-a-level.md gives no wait for a fall";
  const double fallWait = std::stod(guide.substr(at + recipe.size()));
  using namespace autopilot;
  const guide_level::Installed installed;
  auto intoThePit = [](double ms) {
    return Route{settle(), stomp(1, 1, {700, 1100}), runTo(1500), waitMs(ms)};
  };
  const Recording fall = record(*guide_level::config(), intoThePit(fallWait), "failed", guide_level::harnessOptions());
  ASSERT_TRUE(fall.error.empty()) << fall.error;
  EXPECT_EQ(fall.endPhase, game::LevelPhase::phaseFailed);
  const Recording shortWait = record(*guide_level::config(), intoThePit(2000), "failed", guide_level::harnessOptions());
  EXPECT_NE(shortWait.endPhase, game::LevelPhase::phaseFailed) << "the pit is no test of the wait";
}

using json = nlohmann::ordered_json;

// Runs the steps in the harness; what went wrong, if anything.
std::string play(game::GameHarness& h, const json& steps) {
  const scenario::Script script = scenario::parse(steps.dump());
  if (!script.ok()) return script.error;
  std::ostringstream out, err;
  return scenario::run(script, h, {}, out, err) == scenario::kExitOk ? "" : err.str();
}

json button(std::size_t index) { return {{"tag", "BUTTON"}, {"index", index}}; }

// The recorded run's steps from the level's start on.
json runOf(const char* name) {
  return map_roundtrip::levelSteps(json::parse(readFile(fs::path(TEST_SCENARIOS_DIR) / name)));
}

// The map, entered from the title's road, with the character standing where it starts.
json toTheMap() {
  return json::array({{{"enter", "titlescreenload"}}, {{"waitFor", {{"scene", "spc1"}}}, {"timeout", 5000}}, {{"wait", 100}}});
}

game::LevelScene* guideIn(game::GameHarness& h) {
  return dynamic_cast<game::LevelScene*>(h.engine().scenes().find(std::string(guide_level::kScene)));
}

std::vector<std::size_t> panelOf(game::GameHarness& h) {
  return h.snapshot("t")["map"]["panel"].get<std::vector<std::size_t>>();
}

TEST(TheGuidesLevel, FromItsSpotTheMapClearsAndFailsItAndARestartOfTheGameShowsItsCoins) {
  const guide_level::Installed installed;
  std::string pattern = (fs::temp_directory_path() / "guide-saves-XXXXXX").string();
  auto options = guide_level::harnessOptions();
  options.saveFolder = mkdtemp(pattern.data());
  const auto& buttons = guide_level::config()->buttons;
  const std::string coin1 = game::silverCoinKey(guide_level::spot(), 1);
  {
    game::GameHarness h(options);
    // Every location open to its spot, the character at 21: right walks on to 22 and past.
    json keys = {{"owm1", false}};
    for (const auto& row : worldmap::locationTable()) {
      keys[game::unlockedKey(row.n)] = true;
      keys[game::revealKey(row.n)] = false;
    }
    for (const auto& r : worldmap::restartPositions()) keys[game::restartSpotKey(r.spot)] = r.spot == 21;
    json steps = json::array({{{"setSave", keys}}});
    for (const auto& s : toTheMap()) steps.push_back(s);
    // Held for as long as the walks right from 21 take.
    double walkMs = 0;
    for (int at = 21, walks = 0; at != guide_level::spot() && walks < 8; ++walks)
      for (const auto& w : worldmap::movementTable())
        if (w.from == at && w.control == worldmap::Control::right) {
          walkMs += w.arrivalMs + 100;
          at = w.to;
          break;
        }
    steps.push_back({{"hold", button(10)}, {"ms", walkMs + 500}});
    steps.push_back({{"wait", 300}});
    ASSERT_EQ(play(h, steps), "");
    ASSERT_EQ(h.snapshot("t")["map"]["location"], guide_level::spot());

    auto throughGo = [&](const char* run) {
      json s = json::array({{{"tap", button(2)}}, {{"waitFor", {{"scene", "guide"}}}, {"timeout", 13000}}});
      for (const auto& step : runOf(run)) s.push_back(step);
      return play(h, s);
    };
    ASSERT_EQ(throughGo("guide-clear.json"), "");
    ASSERT_TRUE(guideIn(h));
    EXPECT_EQ(guideIn(h)->phase(), game::LevelPhase::phaseCleared);
    const auto saved = h.savedValues();
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(saved.at(game::silverCoinKey(guide_level::spot(), k))) << k;
    EXPECT_TRUE(saved.at(game::restartSpotKey(guide_level::spot())));
    // Its first clear writes no map key: there is no spot after it for one to open.
    EXPECT_EQ(saved.count(game::revealKey(guide_level::spot() + 1)), 0u);
    EXPECT_EQ(saved.count(game::firstClearGuardKey(guide_level::spot() + 1)), 0u);

    // Back on the map at its spot, with its three marks; then in again, to fail it.
    ASSERT_EQ(play(h, json::array({{{"tap", button(buttons.quit)}}, {{"waitFor", {{"scene", "spc1"}}}, {"timeout", 10000}},
                                    {{"wait", 500}}})),
              "");
    EXPECT_EQ(h.snapshot("t")["map"]["location"], guide_level::spot());
    const auto captions = guide_level::spotRow().captions;
    EXPECT_EQ(panelOf(h), (std::vector<std::size_t>{1, 51, 52, 53, 54, captions[0], captions[1]}));  // the lock too: no challenge mode yet
    ASSERT_EQ(throughGo("guide-fail.json"), "");
    ASSERT_TRUE(guideIn(h));
    EXPECT_EQ(guideIn(h)->phase(), game::LevelPhase::phaseFailed);
    EXPECT_TRUE(h.savedValues().at(coin1));
  }
  // The game started again on the same saves: the map opens at its spot with its coins.
  game::GameHarness again(options);
  ASSERT_EQ(play(again, toTheMap()), "");
  EXPECT_EQ(again.snapshot("t")["map"]["location"], guide_level::spot());
  const auto panel = panelOf(again);
  for (std::size_t p : {std::size_t{52}, std::size_t{53}, std::size_t{54}, guide_level::spotRow().captions[0],
                        guide_level::spotRow().captions[1]})
    EXPECT_NE(std::count(panel.begin(), panel.end(), p), 0) << p;
  fs::remove_all(options.saveFolder);
}

// A coin no route takes (here one hung high over the far floor): level_record writes the fail
// run but no clear run, and names the coin.
TEST(TheGuidesLevel, LevelRecordWritesNoClearRunThatLeavesACoin) {
  const guide_level::Installed installed;
  leveldoc::Map map("guide-extra", guide_level::assetsRoot());
  guide_level::document(map);
  leveldoc::coin(map.objects("pickups"), map.tileset("pickups"), "coinsilver", {3000, -400});
  std::ofstream(guide_level::assetsRoot() / "documents" / "guide-extra.tmj", std::ios::binary) << map.text();
  auto extra = std::make_shared<game::LevelConfig>(*guide_level::config());
  extra->document = "guide-extra";
  extra->collect.push_back({4, game::CollectSpec::Kind::coin, "guidesilver4", ""});
  auto options = guide_level::harnessOptions();
  options.moreScenes = [extra](engine::SceneManager& scenes) { levels::registerLevelScene(scenes, extra); };
  std::string pattern = (fs::temp_directory_path() / "guide-extra-XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  std::ostringstream out, err;
  EXPECT_EQ(level_record::recordLevels({{extra, options}}, folder, out, err), 1);
  EXPECT_EQ(err.str(), "guide: the clear route leaves coin 4 (guidesilver4) behind; not written\n");
  EXPECT_EQ(out.str(), "wrote guide-fail.json\n");
  EXPECT_FALSE(fs::exists(folder / "guide-clear.json"));
  fs::remove_all(folder);
}

// A level left out of the transit table has no load scene: one line per route, naming it.
TEST(TheGuidesLevel, LevelRecordNamesALevelWithoutItsTransitRows) {
  auto rowless = std::make_shared<game::LevelConfig>(*guide_level::config());
  rowless->loadScene.clear();
  std::ostringstream out, err;
  EXPECT_EQ(level_record::recordLevels({{rowless, guide_level::harnessOptions()}}, fs::temp_directory_path(), out, err), 2);
  EXPECT_EQ(err.str(),
            "guide: the clear route was not played: it has no load scene (no transit rows name it)\n"
            "guide: the fail route was not played: it has no load scene (no transit rows name it)\n");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
