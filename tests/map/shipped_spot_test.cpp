// A spot the game could ship after its own 22, joined the way map/later_spots.h's rows join at
// start-up (AddedSpot, each fault a console line) and placed by "owmap" into a copy of the
// assets: its opener's first clear reveals it and a player walks there, alone and beside other
// rows that ship; the title and the bridge top keep to their rules beside it, the guide's level
// moves on past it, a faulty row stays out with one line per fault, and its ground joins the
// drawn floors on their own tiles.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "app/scene_registry.h"
#include "app/title/title_scene.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "levels/register_levels.h"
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

// The next free spot, right of every spot on the last row: a place no row the check accepts can
// take or close off. Opened by level 1's first clear, launching level 2's scenes.
worldmap::SpotRow sampleRow() {
  worldmap::SpotRow r = worldmap::nextSpot();
  r.opensAfter = 1;
  for (std::size_t k = 0; k < 3; ++k) {
    r.silver[k] = game::silverCoinKey(r.spot, static_cast<int>(k) + 1);
    r.gold[k] = game::goldCoinKey(r.spot, static_cast<int>(k) + 1);
  }
  r.load = "urb2load";
  r.loadChallenge = "urb2loadChal";
  return r;
}

// A row as a level that ships might write it: on the street left of spot 1 (and of any spot
// that ships there), opened only by the final level's first win.
worldmap::SpotRow lateStreetRow() {
  worldmap::SpotRow r = worldmap::nextSpot();
  r.opensAfter = worldmap::kFinalSpot;
  r.from = 1;
  for (const worldmap::SpotRow& s : worldmap::laterSpots())
    if (s.stand().y == worldmap::standOf(1)->y && s.stand().x < worldmap::standOf(r.from)->x) r.from = s.spot;
  const worldmap::MapPoint from = *worldmap::standOf(r.from);
  r.road = {from, {std::max(from.x - 240, worldmap::kCameraFollows.left + 1), from.y}};
  r.control = worldmap::Control::left;
  r.load = "urb3load";
  return r;
}

// A copy of the game's assets whose "owmap" places the rows that ship beside the sample, then
// the sample, made once per program for each set of rows and sample.
const fs::path& sampleAssets(const std::vector<worldmap::SpotRow>& alsoShipped,
                             const worldmap::SpotRow& sample = sampleRow()) {
  // Each copy is a whole asset tree: gone when the program ends, so runs don't fill the disk.
  static struct Copies : std::map<std::pair<std::size_t, long>, fs::path> {
    ~Copies() {
      std::error_code ec;
      for (const auto& [n, dir] : *this) fs::remove_all(dir, ec);
    }
  } made;
  auto [it, fresh] = made.try_emplace(std::pair{alsoShipped.size(), std::lround(sample.stand().x)});
  if (fresh) {
    std::string pattern = (fs::temp_directory_path() / "shipped-spot-XXXXXX").string();
    fs::path r = mkdtemp(pattern.data());
    fs::copy(GAME_ASSETS_DIR, r, fs::copy_options::recursive);
    leveldoc::Map world("owmap", r);
    std::vector<worldmap::SpotRow> rows = alsoShipped;
    rows.push_back(sample);
    leveldoc::levels::owmap(world, rows);
    std::ofstream(r / "documents" / "owmap.tmj", std::ios::binary) << world.text();
    it->second = r;
  }
  return it->second;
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

// Rows that join as the game's own would, ahead of the sample.
struct AlsoShipped {
  explicit AlsoShipped(std::vector<worldmap::SpotRow (*)()> makers) {
    for (auto make : makers) {
      rows.push_back(make());
      spots.push_back(std::make_unique<worldmap::AddedSpot>(rows.back(), worldmap::AddedSpot::OnFault::log));
      allJoined = allJoined && spots.back()->installed();
    }
  }
  bool allJoined = true;  // false where the rows that ship leave no room for one
  std::vector<worldmap::SpotRow> rows;
  std::vector<std::unique_ptr<worldmap::AddedSpot>> spots;
};

class ShippedSpotTest : protected AlsoShipped, public MapTest {
 protected:
  explicit ShippedSpotTest(std::vector<worldmap::SpotRow (*)()> alsoShipped = {})
      : AlsoShipped(std::move(alsoShipped)), assets_(sampleAssets(rows)) {
    options.assetsRoot = assets_;
  }
  void SetUp() override { ASSERT_TRUE(spot_.installed()); }
  const fs::path& assets_;  // made before the sample joins, as its row is
  const worldmap::SpotRow row_ = sampleRow();
  const worldmap::AddedSpot spot_{row_, worldmap::AddedSpot::OnFault::log};
};

// The same sample alone and beside rows that ship.
struct Beside {
  const char* name;
  std::vector<worldmap::SpotRow (*)()> rows;
};
void PrintTo(const Beside& b, std::ostream* os) { *os << b.name; }
class ShippedSpotBesideTest : public ShippedSpotTest, public ::testing::WithParamInterface<Beside> {
 protected:
  ShippedSpotBesideTest() : ShippedSpotTest(GetParam().rows) {}
};

}  // namespace

// Every level spot open but the sample, level 1 never cleared, the character by the spot the
// sample's road leaves from: level 1's first clear reveals the sample, a walk reaches it and go
// enters its level.
TEST_P(ShippedSpotBesideTest, ClearingItsOpenerRevealsTheSpotAndAWalkReachesAndEntersIt) {
  if (!allJoined) GTEST_SKIP() << "the street has no room left for the row beside the rows that ship";
  std::shared_ptr<const game::LevelConfig> urb1;
  for (const auto& c : levels::allLevelConfigs())
    if (c->scene == "urb1") urb1 = c;
  ASSERT_TRUE(urb1);
  std::map<std::string, bool> keys = openedUpTo(worldmap::kFinalSpot);
  for (const worldmap::SpotRow& s : worldmap::laterSpots())
    if (s.spot != row_.spot) keys[game::unlockedKey(s.spot)] = true;
  // Spot 22 has no restart key of its own: the walk there from 21 comes first.
  const int start = row_.from == worldmap::kFinalSpot ? 21 : row_.from;
  startAt(keys, start);
  game().commitSaves(keys);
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
  for (const std::string& k : worldmap::spotSaveKeys(row_)) {
    if (k == game::restartSpotKey(row_.spot)) continue;  // the start wrote every restart key
    EXPECT_EQ(game().savedValues().count(k), 0u) << k;
  }
  ASSERT_EQ(play(json::array({{{"tap", {{"tag", "BUTTON"}, {"index", urb1->buttons.quit}}}},
                              {{"waitFor", {{"scene", "spc1"}}}, {"timeout", 10000}}})),
            "");

  game().advanceMs(6500);
  EXPECT_TRUE(saved(game::unlockedKey(row_.spot)));
  EXPECT_TRUE(map().globals().gateOpen(row_.spot));
  ASSERT_EQ(map().location(), start);
  for (int walks = 0; walks < 2 && map().location() != row_.spot; ++walks) {
    hold(button::right, 300);
    game().advanceMs(2000);
  }
  ASSERT_EQ(map().location(), row_.spot);
  EXPECT_NEAR(map().character().lock()->x(), row_.stand().x, 0.5);
  tap(button::go);
  ASSERT_TRUE(game().waitForScene("urb2", 13000));
  EXPECT_TRUE(saved(game::restartSpotKey(row_.spot)));
}

INSTANTIATE_TEST_SUITE_P(Rows, ShippedSpotBesideTest,
                         ::testing::Values(Beside{"Alone", {}}, Beside{"BesideAStreetSpotThatOpensAfterTheFinalLevel", {lateStreetRow}}),
                         [](const auto& info) { return std::string(info.param.name); });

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
      {"`road` reaches (17000, -3224), past where the map's camera follows",
       [](auto& r) { r.road.back() = {17000, -3224}; }},
      {"`road` reaches (-1400, -3224), past where",
       [](auto& r) { r.road = {r.road.front(), {-1400, r.road.front().y}, r.road.back()}; }},
      {"`control`", [](auto& r) { r.control = worldmap::Control::left; }},
      {"`control` is the jump control", [](auto& r) { r.control = worldmap::Control::jump; }},
      {"`control` is the jump control", [](auto& r) { r.control = worldmap::Control::jumpDown; }},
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

// A later spot's floor runs on from the drawn floor it stands on in that floor's own tiles, and
// lays none over it: a piece off the drawn tiles' seams shows as a dark seam in the scenery.
TEST(ShippedSpotScenery, ALaterSpotsFloorLaysOnlyPastTheDrawnFloorOnItsTiles) {
  struct Floor {
    double left, right, y, width;  // the drawn floor: its tiles from `left` while one starts before `right`
  };
  const Floor street{-700, 1300, 216, 512}, lastRow{3150, 3990, -3175.2, 307.2};
  struct Case {
    const char* where;
    int from;
    worldmap::MapPoint stand;
    worldmap::Control control;
    Floor floor;
  };
  const Case cases[] = {
      {"inside the drawn street", 1, {-120, 144}, worldmap::Control::left, street},
      {"just inside the street's left end", 1, {-650, 144}, worldmap::Control::left, street},
      {"at the next spot of the last row", worldmap::nextSpot().from, worldmap::nextSpot().stand(), worldmap::Control::right,
       lastRow},
  };
  // The x of each tile of that floor's row, the game's own and those of the later spots it ships.
  auto tiles = [](const std::vector<worldmap::SpotRow>& rows, const Floor& f) {
    leveldoc::Map world("owmap", GAME_ASSETS_DIR);
    leveldoc::levels::owmap(world, rows);
    std::multiset<double> xs;
    const json doc = json::parse(world.text());
    for (const auto& layer : doc["layers"])
      if (layer["name"] == "near")
        for (const auto& o : layer["objects"])
          if (std::abs(o["y"].get<double>() - f.y) < 0.01 && std::abs(o["width"].get<double>() - f.width) < 0.01)
            xs.insert(o["x"].get<double>());
    return xs;
  };
  for (const Case& c : cases) {
    worldmap::SpotRow row = worldmap::nextSpot();
    row.from = c.from;
    row.road = {*worldmap::standOf(c.from), c.stand};
    row.control = c.control;
    const std::multiset<double> drawn = tiles({}, c.floor), all = tiles({row}, c.floor);
    ASSERT_FALSE(drawn.empty()) << c.where;
    const double drawnEnd = c.floor.left + std::ceil((c.floor.right - c.floor.left) / c.floor.width) * c.floor.width;
    std::vector<double> added;
    std::set_difference(all.begin(), all.end(), drawn.begin(), drawn.end(), std::back_inserter(added));
    EXPECT_EQ(all.size(), drawn.size() + added.size()) << c.where << ": a drawn tile moved or went";
    for (double x : added) {
      const double steps = (x - c.floor.left) / c.floor.width;
      EXPECT_NEAR(steps, std::round(steps), 1e-6) << c.where << ": a piece at x " << x << " off the drawn tiles";
      EXPECT_TRUE(x + c.floor.width <= c.floor.left + 0.01 || x >= drawnEnd - 0.01) << c.where << ": a piece over the drawn floor at x " << x;
    }
    // Under the whole road, with the room the walk stops short of each end.
    const double roadLeft = std::min(row.road.front().x, c.stand.x), roadRight = std::max(row.road.front().x, c.stand.x);
    EXPECT_LE(*all.begin(), roadLeft - 24) << c.where;
    EXPECT_GE(*all.rbegin() + c.floor.width, roadRight + 24) << c.where;
  }
}

}  // namespace map_testing

namespace map_testing {

namespace {

struct FarPlace {
  const char* name;
  int from;
  double x;  // its stand, as far as the map's camera follows, on the row of `from`
  worldmap::Control control;
};
struct FarScreen {
  int w, h;
};
const FarPlace kFarPlaces[] = {
    {"EndOfTheLastRow", worldmap::kFinalSpot, worldmap::kCameraFollows.right - 1, worldmap::Control::right},
    {"StartOfTheStreet", 1, worldmap::kCameraFollows.left + 1, worldmap::Control::left},
};
const FarScreen kFarScreens[] = {{1024, 768}, {1136, 640}, {2400, 1080}, {2520, 1080}};
void PrintTo(const FarPlace& p, std::ostream* os) { *os << p.name; }
void PrintTo(const FarScreen& s, std::ostream* os) { *os << s.w << "x" << s.h; }

worldmap::SpotRow farRow(const FarPlace& place) {
  worldmap::SpotRow r = sampleRow();
  r.opensAfter = worldmap::kFinalSpot;
  r.from = place.from;
  const worldmap::MapPoint from = *worldmap::standOf(place.from);
  r.road = {from, {place.x, from.y}};
  r.control = place.control;
  return r;
}

class FarSpotRevealTest : public MapTest, public ::testing::WithParamInterface<std::tuple<FarPlace, FarScreen>> {
 protected:
  FarSpotRevealTest() : row_(farRow(std::get<0>(GetParam()))), assets_(sampleAssets({}, row_)) {
    options.assetsRoot = assets_;
    options.screenWidth = std::get<1>(GetParam()).w;
    options.screenHeight = std::get<1>(GetParam()).h;
  }
  void SetUp() override { ASSERT_TRUE(spot_.installed()) << "the far row joins the map"; }
  // Where the view shows a point of the map, and whether that lies on the screen.
  worldmap::MapPoint onScreen(worldmap::MapPoint p) {
    auto* v = map().sceneView();
    return {p.x * v->xScale() + v->x(), p.y * v->yScale() + v->y()};
  }
  std::string shown(worldmap::MapPoint p) {
    const auto area = game().engine().stage().shownArea();
    const worldmap::MapPoint s = onScreen(p);
    if (s.x >= area.left && s.x <= area.right && s.y >= area.top && s.y <= area.bottom) return "";
    return "at (" + std::to_string(std::lround(s.x)) + ", " + std::to_string(std::lround(s.y)) + ") on a screen showing x " +
           std::to_string(std::lround(area.left)) + " to " + std::to_string(std::lround(area.right)) + ", y " +
           std::to_string(std::lround(area.top)) + " to " + std::to_string(std::lround(area.bottom));
  }
  const worldmap::SpotRow row_;
  const fs::path& assets_;
  const worldmap::AddedSpot spot_{row_, worldmap::AddedSpot::OnFault::log};
};

}  // namespace

// The final level's first win opens a spot as far from the character as the map allows: the view
// turns to it for its reveal, shows its marker coming, and comes back to the character after.
TEST_P(FarSpotRevealTest, TheViewShowsItsReveal) {
  std::map<std::string, bool> keys = openedUpTo(worldmap::kFinalSpot);
  keys[game::revealKey(row_.spot)] = true;
  startAt(keys, 21);
  auto& m = enterMap(keys);
  ASSERT_EQ(m.missingRequirements(), "");
  auto character = [&] {
    auto c = m.character().lock();
    return worldmap::MapPoint{c->x(), c->y()};
  };
  ASSERT_NE(shown(row_.stand()), "") << "the spot lies out of the character's view, or the test shows nothing";
  for (double ms : {1100.0, 2000.0, 3000.0, 4000.0, 5100.0}) {
    until(ms);
    EXPECT_EQ(shown(row_.stand()), "") << "the spot, " << ms << " ms into its reveal";
  }
  EXPECT_GT(alpha(m.marker(row_.marker)), 0.9) << "its marker has faded in, in view";
  until(7000);
  EXPECT_TRUE(m.globals().gateOpen(row_.spot));
  EXPECT_EQ(shown(character()), "") << "the character, once the reveal is over";
  EXPECT_NE(shown(row_.stand()), "") << "the view stays on the spot after its reveal";
}

INSTANTIATE_TEST_SUITE_P(Places, FarSpotRevealTest, ::testing::Combine(::testing::ValuesIn(kFarPlaces), ::testing::ValuesIn(kFarScreens)),
                         [](const auto& info) {
                           const FarScreen s = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param).name) + "_" + std::to_string(s.w) + "x" +
                                  std::to_string(s.h);
                         });

// The game's own reveal lies in the character's view: the view stays on the character as before.
class GameRevealViewTest : public MapTest {};
TEST_F(GameRevealViewTest, TheGamesOwnRevealKeepsTheViewOnTheCharacter) {
  std::map<std::string, bool> keys = openedUpTo(21);
  keys["owm22anim"] = true;
  startAt(keys, 21);
  auto& m = enterMap(keys);
  const worldmap::CameraOffset off = worldmap::cameraOffset({game().engine().stage().pixelWidth(), game().engine().stage().pixelHeight()});
  for (double ms : {500.0, 1600.0, 2600.0, 4000.0, 6000.0}) {
    until(ms);
    auto c = m.character().lock();
    EXPECT_NEAR(m.sceneView()->x(), off.x - c->x(), 1e-6) << ms << " ms";
    EXPECT_NEAR(m.sceneView()->y(), off.y - c->y(), 1e-6) << ms << " ms";
  }
}

}  // namespace map_testing
