#pragma once
// The spots the game ships after its own 22, each in one row: the map's tables take it from
// here, and so does "owmap" (tools/leveldoc/levels/owmap.cpp), which places its sprites after
// the game's own in the same order. A level that ships with a spot of its own appends its row
// here; docs/adding-a-level.md says how. Header only, so that the document's tool reads the
// very rows the game does.
#include <vector>

#include "map/map_tables.h"

namespace worldmap {

inline std::vector<SpotRow> gameLaterSpots() { return {}; }

}  // namespace worldmap
