// Spots after the game's own 22: the rows a spot adds to each of the map's tables, and the
// guide's spot on the map, which shows, names, launches, marks and reveals it beside spot 22
// and the bridge top as it does them.
#include <tuple>

#include "levels/level_common.h"
#include "runtime/save_keys.h"
#include "tests/levels/guide_level.h"
#include "tests/map/map_fixture.h"
#include "tests/support/left_out_spots.h"

namespace map_testing {

namespace {

using Counts = std::tuple<std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t>;

// Sensors, launch rows, walks, locations, reveals, restart spots, level spots.
Counts tableRows() {
  return {worldmap::sensorTable().size(),   worldmap::launchTable().size(), worldmap::movementTable().size(),
          worldmap::locationTable().size(), worldmap::revealTable().size(), worldmap::restartPositions().size(),
          worldmap::levelSpots().size()};
}

// Sensors, panel, markers, path dots, reveal sprites: what the document must hold.
std::tuple<std::size_t, std::size_t, std::size_t, std::size_t, std::size_t> documentCounts() {
  const auto c = worldmap::listCounts();
  return {c.sensors, c.panel, c.markers, c.dots, c.reveal};
}

// Every location open up to the guide's spot, those the game ships after 22 too.
std::map<std::string, bool> openedToTheGuide() {
  auto keys = MapTest::openedUpTo(22);
  for (const worldmap::SpotRow& s : worldmap::laterSpots()) {
    keys[game::unlockedKey(s.spot)] = true;
    keys[game::revealKey(s.spot)] = false;
  }
  return keys;
}

}  // namespace

TEST(MapSpots, ALaterSpotJoinsEveryTableAndLeavesItAsItWas) {
  const Counts before = tableRows();
  const auto [sensors, panelItems, markers, dots, reveal] = documentCounts();
  const worldmap::SpotRow& row = guide_level::spotRow();
  const int n = row.spot;
  {
    const guide_level::Installed installed;
    EXPECT_EQ(tableRows(), Counts(std::get<0>(before) + 1, std::get<1>(before) + 1, std::get<2>(before) + 2,
                                  std::get<3>(before) + 1, std::get<4>(before) + 1, std::get<5>(before) + 1,
                                  std::get<6>(before) + 1));
    EXPECT_EQ(documentCounts(), std::make_tuple(sensors + 1, panelItems + 2, markers + 2, dots + 2, reveal + 3));
    ASSERT_NE(worldmap::sensorRow(row.sensorName), nullptr);
    EXPECT_EQ(worldmap::sensorRow(row.sensorName)->spot, n);
    EXPECT_EQ(worldmap::findLaunchRow(n, false)->loadScene, "guideload");
    EXPECT_EQ(worldmap::findLaunchRow(n, true), nullptr);
    // The game's own spots are as they were: the bridge top's sensor, spot 22's captions,
    // spot 7's rows.
    EXPECT_EQ(worldmap::sensorRow("location23")->spot, worldmap::kBridgeSensor);
    EXPECT_EQ(worldmap::sensorRow("location22")->captions[0], 45u);
    EXPECT_EQ(worldmap::findLaunchRow(7, false)->loadScene, "dt2load");
    EXPECT_EQ(worldmap::locationRow(22).markers, std::vector<std::size_t>{23});
    // A spot number the map has is refused, the game's own and the bridge top's too.
    for (int taken : {1, 22, n, worldmap::kBridgeTop}) {
      worldmap::SpotRow again = guide_level::spotRow();
      again.spot = taken;
      EXPECT_THROW(worldmap::AddedSpot{again}, std::invalid_argument) << taken;
    }
  }
  EXPECT_EQ(tableRows(), before);
  EXPECT_EQ(documentCounts(), std::make_tuple(sensors, panelItems, markers, dots, reveal));
  EXPECT_EQ(worldmap::sensorRow(row.sensorName), nullptr);
  EXPECT_EQ(worldmap::findLaunchRow(n, false), nullptr);
}

// A level takes its spot's number from the row that launches its load scene, so the number is
// typed in the row alone.
TEST(MapSpots, ALevelReadsItsSpotFromTheRowThatLaunchesIt) {
  const std::string guide = guide_level::config()->scene;
  EXPECT_EQ(levels::spotOf(guide), 0) << "no rows installed";
  {
    const guide_level::Installed installed;
    EXPECT_EQ(levels::spotOf(guide), guide_level::spot());
    EXPECT_EQ(levels::spotOf("dt2"), 0) << "a level of the game's own spots";
    EXPECT_EQ(levels::spotOf("nosuchscene"), 0);
  }
  EXPECT_EQ(levels::spotOf(guide), 0);
}

// Every row that ships joins the map; one left out is named with its fault and its level.
TEST(MapSpots, EveryRowThatShipsJoinsTheMap) { EXPECT_EQ(game_testing::leftOutSpots(), ""); }

// The map on the guide's copy of the assets, whose "owmap" places the guide's spot.
class MapLaterSpotTest : public MapTest {
 protected:
  MapLaterSpotTest() { options = guide_level::harnessOptions(); }
  // The guide's spot comes after every row that ships: with one left out, all below would
  // differ from the document by it.
  void SetUp() override {
    const std::string left = game_testing::leftOutSpots();
    ASSERT_TRUE(left.empty()) << left;
  }
  const guide_level::Installed installed_;
  const worldmap::SpotRow& g = guide_level::spotRow();
  const int n = g.spot;

  // Where a walk right reaches the guide's spot: its `from`, or 21 for 22, which has no restart
  // key of its own (the walk on to 22 comes first).
  void startBeforeTheGuide(std::map<std::string, bool>& keys) { startAt(keys, g.from == 22 ? 21 : g.from); }
  void walkRightTo(int spot) {
    for (int walks = 0; walks < 4 && map().location() != spot; ++walks) {
      tap(button::right);
      game().advanceMs(1200);
    }
  }
};

TEST_F(MapLaterSpotTest, TheDocumentHoldsWhatItsRowNames) {
  auto& m = enterMap(openedToTheGuide());
  EXPECT_EQ(m.missingRequirements(), "") << "what the map's document lacks for the guide's spot " << n;
  ASSERT_TRUE(m.sensors().at(g.sensor)) << "no NORMAL " << g.sensor << ", the guide's spot's sensor";
  EXPECT_EQ(m.sensors().at(g.sensor)->fields().str("myName"), g.sensorName) << "the name of NORMAL " << g.sensor;
  EXPECT_EQ(m.sensors().at(23)->fields().str("myName"), "location23") << "the bridge top's sensor, NORMAL 23";
  // Its sensor stands where its walk ends, its marker and reveal sprites there too.
  auto sensor = m.sensors().at(g.sensor);
  EXPECT_NEAR(sensor->x(), g.stand().x, 1) << "x of its sensor, NORMAL " << g.sensor;
  EXPECT_NEAR(sensor->y(), g.stand().y, 1) << "y of its sensor, NORMAL " << g.sensor;
  EXPECT_NEAR(m.marker(g.marker).lock()->x(), g.stand().x, 1) << "x of its marker, LS2REMOVE " << g.marker;
  EXPECT_NEAR(m.marker(g.challengeMarker).lock()->x(), g.stand().x, 1)
      << "x of its challenge marker, LS2REMOVE " << g.challengeMarker;
  EXPECT_NEAR(m.revealSprite(g.drop).lock()->x(), g.stand().x, 1) << "x of its drop, MOVEP " << g.drop;
}

TEST_F(MapLaterSpotTest, TheWalkToItShowsItsCaptionsAndMarksAndGoLaunchesItsLevel) {
  auto keys = openedToTheGuide();
  startBeforeTheGuide(keys);
  keys[g.silver[0]] = keys[g.silver[2]] = true;
  keys[game::silverCoinKey(22, 1)] = false;
  auto& m = enterMap(keys);
  walkRightTo(n);
  ASSERT_EQ(m.location(), n) << "where walks right from " << (g.from == 22 ? 21 : g.from) << " end, not at the guide's spot";
  EXPECT_NEAR(panelAlpha(panel::backdrop), 0.85, 1e-6) << "the panel's backdrop";
  EXPECT_NEAR(panelAlpha(g.captions[0]), 1, 1e-6) << "its first caption line, CHALLENGE " << g.captions[0];
  EXPECT_NEAR(panelAlpha(g.captions[1]), 1, 1e-6) << "its second caption line, CHALLENGE " << g.captions[1];
  for (std::size_t p : {44u, 45u, 46u, 47u, 48u}) EXPECT_EQ(panelAlpha(p), 0) << "CHALLENGE " << p;
  EXPECT_TRUE(panelShown(52));
  EXPECT_FALSE(panelShown(53));
  EXPECT_TRUE(panelShown(54));
  auto c = m.character().lock();
  EXPECT_NEAR(c->x(), g.stand().x, 0.5);
  // A pause and resume there bring back its own captions.
  tap(button::pause);
  EXPECT_EQ(panelAlpha(g.captions[0]), 0);
  tap(button::resume);
  EXPECT_NEAR(panelAlpha(g.captions[0]), 1, 1e-6);
  EXPECT_TRUE(panelShown(54));
  const double pressed = sinceBuild();
  tap(button::go);
  until(pressed + 7030);
  EXPECT_TRUE(saved(game::restartSpotKey(n)));
  EXPECT_TRUE(savedFalse(game::restartSpotKey(21)));
  until(pressed + 8030);
  EXPECT_EQ(game().currentScene(), "guideload");
}

TEST_F(MapLaterSpotTest, TwentyTwoAndTheBridgeTopStayAsTheyAreBesideIt) {
  auto keys = openedToTheGuide();
  for (int l = 1; l <= 21; ++l)
    for (int k = 1; k <= 3; ++k) keys[game::silverCoinKey(l, k)] = keys[game::goldCoinKey(l, k)] = true;
  for (const std::string& k : g.silver) keys[k] = true;
  keys["unlok"] = keys["b2unlok"] = keys["lv22g2"] = true;
  startAt(keys, 19);
  auto& m = enterMap(keys);
  ASSERT_TRUE(m.bridge());
  tap(button::challengeSwitch);
  tap(button::jump);
  game().advanceMs(1000);
  ASSERT_EQ(m.location(), worldmap::kBridgeTop);
  EXPECT_GT(std::max(panelAlpha(panel::bridgeCaption), panelAlpha(panel::bridgeCaptionAlt)), 0.99);
  EXPECT_EQ(panelAlpha(g.captions[0]), 0);
  EXPECT_TRUE(panelShown(panel::lockIcon));
  tap(button::jump);
  game().advanceMs(1000);
  ASSERT_EQ(m.location(), 19);
  walkRightTo(22);
  ASSERT_EQ(m.location(), 22);
  EXPECT_NEAR(panelAlpha(45), 1, 1e-6);
  EXPECT_EQ(panelAlpha(g.captions[0]), 0);
  EXPECT_TRUE(panelShown(56));  // the bonus level's gold, in challenge mode
  EXPECT_FALSE(m.unlock());
  // The guide's spot launches nothing in challenge mode: it shows neither of its markers.
  EXPECT_FALSE(shown(m.marker(g.challengeMarker)));
  EXPECT_FALSE(shown(m.marker(g.marker)));
  walkRightTo(n);
  ASSERT_EQ(m.location(), n);
  EXPECT_EQ(panelAlpha(45), 0);
  for (std::size_t k = 52; k <= 57; ++k) EXPECT_FALSE(panelShown(k)) << "mark " << k;  // no gold coins there
}

// At a later spot with no challenge side, challenge mode offers no go; the normal mode's comes
// back with the switch, and after a pause go stays as the mode has it.
TEST_F(MapLaterSpotTest, GoShowsOnlyInTheModeThatLaunchesItsLevel) {
  ASSERT_EQ(g.loadChallenge, "");
  auto keys = openedToTheGuide();
  keys["unlok"] = true;
  startAt(keys, n);
  auto& m = enterMap(keys);
  ASSERT_EQ(m.location(), n);
  ASSERT_TRUE(buttonShown(button::go));
  struct Step {
    std::size_t tap;
    bool go, marker;
  };
  for (const Step& s : {Step{button::challengeSwitch, false, false}, Step{button::pause, false, false},
                        Step{button::resume, false, false}, Step{button::normalSwitch, true, true},
                        Step{button::challengeSwitch, false, false}}) {
    tap(s.tap);
    game().advanceMs(300);
    EXPECT_EQ(buttonShown(button::go), s.go) << "after the tap on button " << s.tap;
    EXPECT_EQ(shown(m.marker(g.marker)) || shown(m.marker(g.challengeMarker)), s.marker) << "after the tap on button " << s.tap;
  }
  // A tap where go is hidden launches nothing.
  tap(button::go);
  game().advanceMs(9000);
  EXPECT_EQ(game().currentScene(), "spc1");
}

TEST_F(MapLaterSpotTest, ItsRestartKeyStartsTheCharacterThereAndItsRevealOpensIt) {
  auto keys = openedToTheGuide();
  keys[game::unlockedKey(n)] = false;
  keys[game::revealKey(n)] = true;
  startAt(keys, n);
  auto& m = enterMap(keys);
  EXPECT_EQ(m.location(), n) << "the spot its restart key starts at";
  EXPECT_NEAR(m.character().lock()->x(), g.stand().x, 0.01) << "the character's x";
  EXPECT_FALSE(m.globals().gateOpen(n)) << "its gate before the reveal";
  until(950);
  EXPECT_TRUE(saved(game::unlockedKey(n))) << game::unlockedKey(n) << " saved true by the reveal's commit";
  EXPECT_TRUE(savedFalse(game::revealKey(n))) << game::revealKey(n) << " saved false by the reveal's commit";
  until(5600);
  EXPECT_TRUE(m.globals().gateOpen(n)) << "its gate after the reveal";
  EXPECT_NEAR(alpha(m.marker(g.marker)), 1, 1e-6);
  for (std::size_t d = g.dots.first; d <= g.dots.last; ++d) EXPECT_NEAR(alpha(m.pathDot(d)), 0.7, 1e-6) << d;
  // The location before it open closes the gate beyond it until it is found open too.
  game().engine().scenes().removeScene("spc1");
  game().engine().endOfEvent();
  auto& again = enterMap();
  EXPECT_TRUE(again.globals().gateOpen(n));
  EXPECT_NEAR(alpha(again.marker(g.marker)), 1, 1e-6);
}

}  // namespace map_testing
