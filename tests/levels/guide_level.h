#pragma once
// The level docs/adding-a-level.md walks through, made step by step as the guide says and
// kept in the tests, since the game ships no extra level: a short course of two floors over a
// pit with the fall-out zone under it, one enemy, three coins and the goal. Its document is
// written by the kit into a copy of the game's assets; it takes the map's spot 7 (the map's
// spots are its document's), and its transit rows join the table, while it is installed.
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
#include "transit/transit_table.h"

namespace leveldoc {
class Map;
}

namespace guide_level {

inline constexpr std::string_view kScene = "guide";
inline constexpr int kSpot = 7;

// 1. The document's source, for the kit.
void document(leveldoc::Map& map);
// A copy of the game's assets with the document written into it, made once per program; the
// reach checker's warnings about the course.
const std::filesystem::path& assetsRoot();
const std::vector<std::string>& reachWarnings();

// 2. The configuration. Made with its rows installed, so that it finds its transits.
std::shared_ptr<const game::LevelConfig> config();
bool isGuide(const game::LevelConfig& config);

// 4 and 5. Its load, reload and return rows in the transit table, and the row of its spot in
// the map's launch table, for as long as the object lives.
class Installed {
 public:
  Installed();

 private:
  transit::AddedRows transits_;
  worldmap::LaunchRowTaken spot_;
};

// 3. The whole game on the assets' copy, with the level registered under its scene name.
game::GameHarness::Options harnessOptions();

}  // namespace guide_level
