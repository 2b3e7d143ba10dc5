// A later spot stands, and walks its level stretches, on floor the map's document draws: a row
// whose road was moved without the document being made again is named at start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/harness/game_harness.h"
#include "map/spot_floor.h"
#include "tools/leveldoc/leveldoc.h"
#include "tools/leveldoc/levels/owmap.h"

namespace map_testing {

namespace {

using json = nlohmann::json;

json shippedDocument() {
  std::ifstream in(std::string(GAME_ASSETS_DIR) + "/documents/owmap.tmj", std::ios::binary);
  return json::parse(in);
}

json documentWith(const std::vector<worldmap::SpotRow>& rows) {
  leveldoc::Map world("owmap", GAME_ASSETS_DIR);
  leveldoc::levels::owmap(world, rows);
  return json::parse(world.text());
}

// A row as the scaffold writes it (the next free spot), its road ending at `stand`.
worldmap::SpotRow rowTo(std::vector<worldmap::MapPoint> past) {
  worldmap::SpotRow r = worldmap::nextSpot();
  r.road.resize(1);
  r.road.insert(r.road.end(), past.begin(), past.end());
  return r;
}

TEST(LaterSpotFloor, ARoadOffTheDocumentsFloorIsNamed) {
  const worldmap::SpotRow next = worldmap::nextSpot();
  const worldmap::MapPoint from = next.road.front();
  const worldmap::SpotRow far = rowTo({{9153, from.y}});
  // Up off the last row into the dark: a climb to a stand with nothing under it.
  const worldmap::SpotRow climb = rowTo({{from.x, from.y - 300}});
  struct Case {
    const char* what;
    worldmap::SpotRow row;
    std::optional<worldmap::SpotRow> drawn;  // the row the document was made with; none: the shipped one
    std::string want;  // "" for none, else the line starts so
  };
  const std::string spot = "map: later spot " + std::to_string(next.spot) + ": ";
  const Case cases[] = {
      {"the scaffold's next spot, the document made with it", next, next, ""},
      {"a road to x 9153, the document made with it", far, far, ""},
      {"a road to x 9153, the shipped document", far, std::nullopt,
       spot + "its stand (9153, " + std::to_string(std::lround(from.y)) + ") has no floor under it in the map's document (its floor at that height runs x "},
      {"a climb to a stand in the air", climb, climb, spot + "its stand"},
      // Out and back to the scaffold's stand, the document made for the short road.
      {"a road out over no floor and back", rowTo({{9153, from.y}, next.stand()}), next, spot + "its road at ("},
  };
  for (const Case& c : cases) {
    const json doc = c.drawn ? documentWith({*c.drawn}) : shippedDocument();
    const std::vector<std::string> lines = worldmap::spotsOffTheDrawnFloor(doc, {c.row});
    if (c.want.empty()) {
      EXPECT_TRUE(lines.empty()) << c.what << ": " << (lines.empty() ? "" : lines.front());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_EQ(lines.front().rfind(c.want, 0), 0u) << c.what << ": " << lines.front();
  }
}

TEST(LaterSpotFloor, TheGamesOwnSpotsStandOnTheShippedDocumentsFloor) {
  for (const std::string& line : worldmap::spotsOffTheDrawnFloor(shippedDocument(), worldmap::laterSpots()))
    ADD_FAILURE() << line;
}

TEST(LaterSpotFloor, StartUpNamesASpotOffTheFloor) {
  worldmap::SpotRow row = rowTo({{9153, worldmap::nextSpot().road.front().y}});
  row.opensAfter = 1;
  row.load = "urb2load";
  const worldmap::AddedSpot added(row);
  const game::GameHarness harness;
  const std::vector<std::string>& lines = harness.console();
  const std::string want = "map: later spot " + std::to_string(row.spot) + ": its stand (9153, ";
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(want, 0) == 0; }), 1);
}

}  // namespace

}  // namespace map_testing
