#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "map/map_tables.h"

namespace worldmap {

// The later spots the map's document draws no floor under: a spot whose stand, or a level
// stretch of whose road, has no sprite of the document's "near" layer just below it, one line
// each, naming the spot and the figures. The map's own rows take this from the document that
// ships beside them, so a row changed without the document made again is named at start-up.
std::vector<std::string> spotsOffTheDrawnFloor(const nlohmann::json& document, const std::vector<SpotRow>& rows);

}  // namespace worldmap
