// level_record: plays every registered level's routes with the autopilot through the whole
// game and writes the runs as scenario scripts, <scene>-clear.json and <scene>-fail.json, into
// the folder LEVEL_RECORD names (copy them into tests/scenarios). Scene names on the command
// line record only those levels. A route that does not end as its name says is not written.
// The guide's levels, which live in the tests, are recorded with them.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>

#include "levels/register_levels.h"
#include "tests/levels/guide_level.h"
#include "tests/levels/record_levels.h"

int main(int argc, char** argv) {
  const char* dir = std::getenv("LEVEL_RECORD");
  if (!dir) {
    std::cerr << "usage: LEVEL_RECORD=<folder> level_record [scene...]\n";
    return 1;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::set<std::string> only(argv + 1, argv + argc);
  auto wanted = [&](const std::string& scene) { return only.empty() || only.count(scene); };
  // A name it does not know records nothing: say so, before anything is played.
  std::set<std::string> known = {std::string(guide_level::kScene), std::string(guide_level::kRideScene)};
  for (const auto& config : levels::allLevelConfigs()) known.insert(config->scene);
  for (const auto& name : only)
    if (!known.count(name)) {
      std::cerr << "level_record: no level is called \"" << name
                << "\": a registered level's scene (levels/register_levels.cpp), guide or guideride\n";
      return 2;
    }
  std::vector<level_record::Level> levels;
  for (const auto& config : levels::allLevelConfigs())
    if (wanted(config->scene)) levels.push_back({config, {}});
  int unwritten = 0;
  {
    std::optional<guide_level::Installed> guide;
    if (wanted(std::string(guide_level::kScene))) {
      guide.emplace();
      levels.push_back({guide_level::config(), guide_level::harnessOptions()});
    }
    unwritten += level_record::recordLevels(levels, dir, std::cout, std::cerr);
  }
  // The ride stands at the guide's spot: it is installed, and recorded, on its own.
  if (wanted(std::string(guide_level::kRideScene))) {
    const guide_level::Installed ride(guide_level::kRideScene);
    const auto config = guide_level::rideConfig();
    unwritten += level_record::recordLevels({{config, guide_level::harnessOptions(config)}}, dir, std::cout, std::cerr);
  }
  return unwritten ? 1 : 0;
}
