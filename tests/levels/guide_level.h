#pragma once
// The level docs/adding-a-level.md walks through, made step by step as the guide says and
// kept in the tests, since the game ships no extra level: a short course of two floors over a
// pit with the fall-out zone under it, one enemy, three coins and the goal. Its document, and
// the map's with its spot after the game's 22 and every later one the game ships, are written
// by the kit into a copy of the game's assets; its transit rows, its spot's rows and the spot's
// save keys join the game's while it is installed.
// The conformance suite plays it like every registered level, level_record records it, and
// tests/levels/guide_level_test.cpp holds the rest, so that the guide cannot drift from the
// code.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/harness/game_harness.h"
#include "map/map_tables.h"
#include "runtime/level_config.h"
#include "runtime/save_keys.h"
#include "transit/transit_table.h"

namespace leveldoc {
class Map;
}

namespace guide_level {

inline constexpr std::string_view kScene = "guide";
// The level docs/first-level.md makes of it with a moving platform: its files are what the
// page has a newcomer write into a level tools/newlevel scaffolds (tests/levels/guideride_*),
// its document joins the guide's in the assets' copy, and its spot is the guide's, so the two
// are never installed at once.
inline constexpr std::string_view kRideScene = "guideride";

// 1. The document's source, for the kit.
void document(leveldoc::Map& map);
// 5. Its spot: the first free one after the game's own and every later spot the game ships,
// made when first asked for; "owmap" places it from the same row. makeSpotRow() makes it anew
// after whatever spots are installed now.
const worldmap::SpotRow& spotRow();
worldmap::SpotRow makeSpotRow();
int spot();
void mapDocument(leveldoc::Map& map);
// A copy of the game's assets with the document written into it, made once per program; the
// reach checker's warnings about the course.
const std::filesystem::path& assetsRoot();
const std::vector<std::string>& reachWarnings(std::string_view scene = kScene);

// 2. The configuration. Made with its transit rows installed, so that it finds them.
std::shared_ptr<const game::LevelConfig> config();
// The ride's, made with its transit rows and spot installed, as the scaffold's code wants.
std::shared_ptr<const game::LevelConfig> rideConfig();
// Whether it is one of the two levels above (or the one below), which live in the tests.
bool isGuide(const game::LevelConfig& config);
// The same level with its recorded runs made on the keyboard (guide-keys-clear.json and
// -fail.json), which the suite must take as it takes runs by fingers.
std::shared_ptr<const game::LevelConfig> byKeysConfig();
// What its recorded runs are called: the scene's name, or "guide-keys" for the one above.
std::string runsName(const game::LevelConfig& config);

// 4, 5 and 6. Its load, reload and return rows in the transit table, and its spot in the
// map's tables with the spot's keys in the save-key catalogue, for as long as the object lives.
class Installed {
 public:
  Installed() : Installed(kScene) {}
  explicit Installed(std::string_view scene);

 private:
  transit::AddedRows transits_;
  worldmap::AddedSpot spot_;
};

// 3. The whole game on the assets' copy, with the level registered under its scene name.
game::GameHarness::Options harnessOptions(std::shared_ptr<const game::LevelConfig> level = config());

}  // namespace guide_level
