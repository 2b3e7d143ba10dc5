// A spot the game could ship after its own 22, joined the way map/later_spots.h's rows join at
// start-up (AddedSpot, each fault a console line) and placed by "owmap" into a copy of the
// assets: a player reaches it from a fresh save, the title and the bridge top keep to their
// rules beside it, the guide's level moves on past it, and a faulty row stays out with one line
// per fault.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "app/scene_registry.h"
#include "app/title/title_scene.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "levels/register_levels.h"
#include "map/later_spots.h"
#include "runtime/save_keys.h"
#include "runtime/sprite_tag.h"
#include "tests/levels/guide_level.h"
#include "tests/map/map_fixture.h"
#include "tests/map/map_roundtrip.h"
#include "tests/support/screen_edges.h"
#include "tools/leveldoc/leveldoc.h"
#include "tools/leveldoc/levels/owmap.h"
#include "tools/scenario/scenario.h"

namespace map_testing {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Left of spot 1 on the street (of the leftmost spot there, when the game ships one), opened by
// level 1's first clear, launching level 2's scenes.
worldmap::SpotRow sampleRow() {
  worldmap::SpotRow r = worldmap::nextSpot();
  r.opensAfter = 1;
  r.from = 1;
  for (const worldmap::SpotRow& s : worldmap::laterSpots())
    if (s.stand().y == worldmap::standOf(1)->y && s.stand().x < worldmap::standOf(r.from)->x) r.from = s.spot;
  const worldmap::MapPoint from = *worldmap::standOf(r.from);
  r.road = {from, {from.x - 370, from.y}};
  r.control = worldmap::Control::left;
  for (std::size_t k = 0; k < 3; ++k) {
    r.silver[k] = game::silverCoinKey(r.spot, static_cast<int>(k) + 1);
    r.gold[k] = game::goldCoinKey(r.spot, static_cast<int>(k) + 1);
  }
  r.load = "urb2load";
  r.loadChallenge = "urb2loadChal";
  return r;
}

// A copy of the game's assets whose "owmap" places the sample spot, made once per program.
const fs::path& sampleAssets() {
  static const fs::path root = [] {
    std::string pattern = (fs::temp_directory_path() / "shipped-spot-XXXXXX").string();
    fs::path r = mkdtemp(pattern.data());
    fs::copy(GAME_ASSETS_DIR, r, fs::copy_options::recursive);
    leveldoc::Map world("owmap", r);
    leveldoc::levels::owmap(world, {sampleRow()});
    std::ofstream(r / "documents" / "owmap.tmj", std::ios::binary) << world.text();
    return r;
  }();
  return root;
}

std::vector<std::string> logged(const std::function<void()>& fn) {
  std::vector<std::string> lines;
  engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  fn();
  engine::setLogSink({});
  return lines;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ShippedSpotTest : public MapTest {
 protected:
  ShippedSpotTest() { options.assetsRoot = assets_; }
  void SetUp() override { ASSERT_TRUE(spot_.installed()); }
  const fs::path& assets_ = sampleAssets();  // made before the sample joins, as its row is
  const worldmap::SpotRow row_ = sampleRow();
  const worldmap::AddedSpot spot_{row_, worldmap::AddedSpot::OnFault::log};
};

}  // namespace

TEST_F(ShippedSpotTest, AFreshSaveClearsLevelOneAndWalksTheMapToTheSpotAndEntersIt) {
  std::shared_ptr<const game::LevelConfig> urb1;
  for (const auto& c : levels::allLevelConfigs())
    if (c->scene == "urb1") urb1 = c;
  ASSERT_TRUE(urb1);
  json steps = json::array({{{"enter", "urb1load"}}, {{"waitFor", {{"scene", "urb1"}}}, {"timeout", 5000}}});
  for (const auto& s : map_roundtrip::levelSteps(json::parse(readFile(fs::path(TEST_SCENARIOS_DIR) / "urb1-clear.json"))))
    steps.push_back(s);
  auto play = [this](const json& s) {
    const scenario::Script script = scenario::parse(s.dump());
    if (!script.ok()) return script.error;
    std::ostringstream out, err;
    return scenario::run(script, game(), {}, out, err) == scenario::kExitOk ? std::string() : err.str();
  };
  ASSERT_EQ(play(steps), "");
  EXPECT_TRUE(savedFalse("scene1true")) << "level 1 cleared";
  for (const std::string& k : worldmap::spotSaveKeys(row_)) EXPECT_EQ(game().savedValues().count(k), 0u) << k;
  ASSERT_EQ(play(json::array({{{"tap", {{"tag", "BUTTON"}, {"index", urb1->buttons.quit}}}},
                              {{"waitFor", {{"scene", "spc1"}}}, {"timeout", 10000}}})),
            "");

  // Its reveal plays beside location 2's, then walks left from spot 1 reach it (past any spot
  // the game ships there, which this sample stands beyond).
  game().advanceMs(6500);
  EXPECT_TRUE(saved(game::unlockedKey(row_.spot)));
  EXPECT_TRUE(map().globals().gateOpen(row_.spot));
  ASSERT_EQ(map().location(), 1);
  for (int walks = 0; walks < 4 && map().location() != row_.spot; ++walks) {
    hold(button::left, 300);
    game().advanceMs(2000);
  }
  ASSERT_EQ(map().location(), row_.spot);
  EXPECT_NEAR(map().character().lock()->x(), row_.stand().x, 0.5);
  tap(button::go);
  ASSERT_TRUE(game().waitForScene("urb2", 13000));
  EXPECT_TRUE(saved(game::restartSpotKey(row_.spot)));
}

TEST_F(ShippedSpotTest, EveryCoinOfLevelsOneTo21StillOpensTheBridgeTop) {
  std::map<std::string, bool> keys = openedUpTo(21);
  for (int n = 1; n <= 21; ++n)
    for (int k = 1; k <= 3; ++k) keys[game::silverCoinKey(n, k)] = keys[game::goldCoinKey(n, k)] = true;
  auto& m = enterMap(keys);
  EXPECT_EQ(m.missingRequirements(), "");
  EXPECT_TRUE(m.bridge()) << "the spot's own coins are not the bridge's";
}

TEST_F(ShippedSpotTest, ARowThatSaysSoAddsItsCoinsToTheBridgeTops) {
  worldmap::SpotRow withBridge = guide_level::makeSpotRow();
  withBridge.bridgeCoins = true;
  const worldmap::AddedSpot guide(withBridge);
  std::map<std::string, bool> keys;
  for (int n = 1; n <= 21; ++n)
    for (int k = 1; k <= 3; ++k) keys[game::silverCoinKey(n, k)] = keys[game::goldCoinKey(n, k)] = true;
  game().commitSaves(keys);
  game().enterScene("spc1");
  EXPECT_FALSE(map().bridge());
}

TEST_F(ShippedSpotTest, TheTitleOpensItsKeysAndEraseProgressCoversThem) {
  std::map<std::string, bool> played;
  for (const game::SaveKeyInfo* k : game::allSaveKeys()) played[k->name] = !k->eraseValue;
  game().commitSaves(played);
  game().enterScene("titlescreen");
  auto* title = dynamic_cast<game::TitleScene*>(game().engine().scenes().find("titlescreen"));
  ASSERT_TRUE(title);
  for (const std::string& k : worldmap::spotSaveKeys(row_)) EXPECT_TRUE(title->saves().has(k)) << k;
  title->saves().eraseProgress();
  const auto after = game().savedValues();
  EXPECT_EQ(after.size(), game::allSaveKeys().size());
  for (const std::string& k : worldmap::spotSaveKeys(row_)) EXPECT_FALSE(after.at(k)) << k;
}

TEST_F(ShippedSpotTest, TheGuidesLevelTakesTheSpotAfterIt) {
  const worldmap::SpotRow guide = guide_level::makeSpotRow();
  EXPECT_EQ(guide.spot, row_.spot + 1);
  EXPECT_EQ(guide.sensor, row_.sensor + 1);
  EXPECT_EQ(guide.drop, row_.drop + 3);
  EXPECT_NO_THROW(worldmap::AddedSpot{guide});
}

// Each fault of a row is one line naming the spot and the field, and the row joins nothing.
TEST(ShippedSpotRows, EachFaultIsOneLineNamingTheSpotAndTheFieldAndTheRowStaysOut) {
  struct Case {
    const char* field;
    std::function<void(worldmap::SpotRow&)> spoil;
  };
  const Case cases[] = {
      {"`spot`", [](auto& r) { r.spot = 21; }},
      {"`spot`", [](auto& r) { r.spot = worldmap::kBridgeTop; }},
      {"`opensAfter`", [](auto& r) { r.opensAfter = worldmap::kBridgeTop; }},
      {"`from`", [](auto& r) { r.from = 99; }},
      {"`road`", [](auto& r) { r.road.front().x += 40; }},
      {"`road`", [](auto& r) { r.road.back() = {3800, -3224}; }},
      {"`road` ends at (3463, -3330), on spot 30's place", [](auto& r) { r.road.back() = {3463, -3330}; }},
      {"`control`", [](auto& r) { r.control = worldmap::Control::right; }},
      {"`silver`", [](auto& r) { r.silver[0] = "lv7s1"; }},
      {"`load`", [](auto& r) { r.load = r.loadChallenge = ""; }},
      {"`sensor` 23 is the bridge top's", [](auto& r) { r.sensor = 23; }},
      {"`sensorName` \"location23\" is the bridge top's", [](auto& r) { r.sensorName = "location23"; }},
      {"`captions` 45 is the game's own", [](auto& r) { r.captions = {45, r.captions[1]}; }},
      {"`marker` 23 is the game's own", [](auto& r) { r.marker = 23; }},
      {"`challengeMarker`", [](auto& r) { r.challengeMarker = r.marker + 5; }},
      {"`dots` 69 is the game's own", [](auto& r) { r.dots = {69, 70}; }},
      {"`drop` 62 is the game's own", [](auto& r) { r.drop = 62; }},
  };
  const auto tables = worldmap::sensorTable().size();
  for (const Case& c : cases) {
    worldmap::SpotRow row = sampleRow();
    c.spoil(row);
    std::optional<worldmap::AddedSpot> spot;
    const auto lines = logged([&] { spot.emplace(row, worldmap::AddedSpot::OnFault::log); });
    ASSERT_EQ(lines.size(), 1u) << c.field << ": " << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("later spot " + std::to_string(row.spot) + ": "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.field), std::string::npos) << lines[0];
    EXPECT_FALSE(spot->installed()) << c.field;
    EXPECT_EQ(worldmap::sensorTable().size(), tables) << c.field;
    EXPECT_EQ(worldmap::sensorRow("location23")->spot, worldmap::kBridgeSensor);
    EXPECT_THROW(worldmap::AddedSpot{row}, std::invalid_argument) << c.field;
  }
  // The sound row joins.
  EXPECT_TRUE(logged([] { worldmap::AddedSpot{sampleRow(), worldmap::AddedSpot::OnFault::log}; }).empty());
}

// What opens a later spot is a key its level already writes on its first clear: each of levels 2
// to 21 closes the guard the record names (level 1's clear ends the opening story's turn, as the
// fresh-save case plays; the final level's win unlocks challenge mode).
TEST(ShippedSpotRows, EachLevelsFirstClearRecordIsTheGuardItCloses) {
  std::set<std::string> guards;
  for (const auto& c : levels::allLevelConfigs())
    if (!c->guardKey.empty()) guards.insert(c->guardKey);
  for (int n = 2; n <= 21; ++n) {
    const auto record = worldmap::firstClearRecord(n);
    ASSERT_TRUE(record) << n;
    EXPECT_TRUE(guards.count(record->first)) << n << ": " << record->first;
    EXPECT_FALSE(record->second) << n;
  }
  EXPECT_EQ(worldmap::firstClearRecord(1), (std::pair<std::string, bool>{"scene1true", false}));
  EXPECT_EQ(worldmap::firstClearRecord(22), (std::pair<std::string, bool>{"unlok", true}));
  for (int none : {0, 23, worldmap::kBridgeTop}) EXPECT_FALSE(worldmap::firstClearRecord(none)) << none;
}

// The launch row owns its scene's name: a row made at run time leaves nothing dangling.
TEST(ShippedSpotRows, ALaunchRowOwnsItsSceneName) {
  worldmap::SpotRow row = sampleRow();
  std::optional<worldmap::AddedSpot> spot;
  {
    std::string scene = std::string("urb2") + "load";
    row.load = scene;
    spot.emplace(row);
    scene.assign(scene.size(), 'x');
  }
  ASSERT_NE(worldmap::findLaunchRow(row.spot, false), nullptr);
  EXPECT_EQ(worldmap::findLaunchRow(row.spot, false)->loadScene, "urb2load");
}

// The check of each scene's document asks the map what it needs when it runs, not when the
// list was made: a spot that joined since is in it.
TEST(ShippedSpotRows, TheMapsDocumentCheckSeesASpotThatJoinedAfterTheListWasMade) {
  engine::Engine e;
  e.documents().config().tags = game::allTagNames();
  e.documents().config().untaggedTag = std::string(game::tagName(game::SpriteTag::DEFAULT_TAG));
  const auto all = game::sceneDocuments();
  const auto map = std::find_if(all.begin(), all.end(), [](const game::SceneDocument& d) { return d.scene == "spc1"; });
  ASSERT_NE(map, all.end());
  engine::physics::World world(e);
  auto doc = e.documents().load(map->document, &world);
  ASSERT_TRUE(doc);
  EXPECT_EQ(map->requirements().check(*doc), "");
  {
    const worldmap::AddedSpot spot(sampleRow());
    EXPECT_NE(map->requirements().check(*doc), "") << "the game's own document has no sprites of a later spot";
  }
  doc->remove();
}

// The guide's spot at the right end of the last row: the map's scenery reaches past it on the
// widest screens.
TEST(ShippedSpotScenery, TheBackdropReachesBothEdgesAtALaterSpotPastTheDrawnMap) {
  const guide_level::Installed installed;
  for (auto [w, h] : {std::pair{1136, 640}, {2400, 1080}, {1024, 768}}) {
    auto o = guide_level::harnessOptions();
    o.screenWidth = w;
    o.screenHeight = h;
    game::GameHarness harness(o);
    std::map<std::string, bool> keys = MapTest::openedUpTo(22);
    keys[game::unlockedKey(guide_level::spot())] = true;
    for (int n = 1; n <= 21; ++n) keys[game::restartSpotKey(n)] = false;
    keys[game::restartSpotKey(guide_level::spot())] = true;
    harness.commitSaves(keys);
    harness.enterScene("spc1");
    harness.advanceMs(1500);
    EXPECT_EQ(screen_edges::bareEdgeRows(harness, w, h), 0) << w << "x" << h;
  }
}

}  // namespace map_testing
