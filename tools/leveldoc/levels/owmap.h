#pragma once
// The world map's document, "owmap", with room for spots after the game's own 22.
#include <array>
#include <string>
#include <vector>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

// A spot after the game's 22, as the document places it. Its sprites follow the game's own in
// each list, spot by spot: its sensor (NORMAL), its two caption lines (CHALLENGE), its marker
// and then its challenge-mode marker (LS2REMOVE), its path dots (LEVELSWITCH) and its three
// reveal sprites (MOVEP). The map's table of the spot (worldmap::SpotRow) names those positions.
struct MapSpotPlace {
  std::vector<Point> road;  // the walk into it from the spot before; it stands at the last point
  int dots = 2;             // path dots along the road
  std::array<std::string, 2> caption;  // the caption lines' frames in "mapui"; empty: a blank plate
};

// The game's own map, then `later` after the spots the game adds itself.
void owmap(Map& map, const std::vector<MapSpotPlace>& later);

}  // namespace leveldoc::levels
