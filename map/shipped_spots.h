#pragma once
// The rows of map/later_spots.h as written, those the map left out at start-up too. Code of the
// game reads them here, so that a row added to that header recompiles only the units that need
// its text (the map's tables and the tools that draw from it).
#include <vector>

#include "map/map_tables.h"

namespace worldmap {

const std::vector<SpotRow>& shippedSpotRows();

}  // namespace worldmap
