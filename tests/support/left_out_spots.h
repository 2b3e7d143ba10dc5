#pragma once
// The rows of map/later_spots.h that the map left out at start-up, each fault a line naming
// the spot, its level's load scene and the fix: what a test that finds a spot missing says
// first, since whatever it finds missing follows from it.
#include <algorithm>
#include <string>

#include "map/shipped_spots.h"

namespace game_testing {

inline std::string leftOutSpots(const std::string& onlyLoading = "") {
  std::string lines;
  for (const worldmap::SpotRow& row : worldmap::shippedSpotRows()) {
    if (!onlyLoading.empty() && row.load != onlyLoading && row.loadChallenge != onlyLoading) continue;
    const auto& in = worldmap::laterSpots();
    if (std::any_of(in.begin(), in.end(), [&](const worldmap::SpotRow& s) { return s.spot == row.spot && s.load == row.load; }))
      continue;
    for (const std::string& fault : worldmap::spotFaults(row))
      lines += fault + ": the map leaves out the row of \"" + row.load +
               "\" until it is mended (map/later_spots.h; docs/adding-a-level.md has every field)\n";
  }
  return lines;
}

}  // namespace game_testing
