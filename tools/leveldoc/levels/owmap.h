#pragma once
// The world map's document, "owmap", with room for spots after the game's own 22.
#include <vector>

#include "map/map_tables.h"
#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

// The game's own map, then the spots after its 22: those it ships (map/later_spots.h), then
// `added`. A later spot's sprites follow the game's own in each list, spot by spot: its
// sensor (NORMAL), its two caption lines (CHALLENGE), its marker and then its challenge-mode
// marker (LS2REMOVE), its path dots (LEVELSWITCH) and its three reveal sprites (MOVEP), the
// positions its row names. Its road gets a road, ground and the backdrop of its world.
void owmap(Map& map, const std::vector<worldmap::SpotRow>& added);

}  // namespace leveldoc::levels
