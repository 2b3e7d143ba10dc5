#pragma once
// What level_record does, for the program and for the test that records the guide's level.
#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

#include "app/harness/game_harness.h"
#include "runtime/level_config.h"

namespace level_record {

struct Level {
  std::shared_ptr<const game::LevelConfig> config;
  game::GameHarness::Options options;  // the whole game it is played in
};

// Plays each level's clear and fail routes with the autopilot and writes <scene>-<run>.json
// into `folder` for each route that ends as its name says; "wrote NAME" on `out` for each, a
// line naming the level on `err` for each that does not. The number of routes not written.
int recordLevels(const std::vector<Level>& levels, const std::filesystem::path& folder, std::ostream& out,
                 std::ostream& err);

}  // namespace level_record
