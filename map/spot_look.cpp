#include "map/spot_look.h"

#include <algorithm>

#include "map/map_tables.h"
#include "runtime/save_keys.h"

namespace worldmap {

std::variant<std::map<std::string, bool>, std::string> spotLookSaves(int spot, SpotLook look) {
  const std::vector<int> spots = levelSpots();
  if (spot < 2 || std::find(spots.begin(), spots.end(), spot) == spots.end()) {
    std::string list;
    for (int s : spots)
      if (s >= 2) list += (list.empty() ? "" : ", ") + std::to_string(s);
    return "no level spot " + std::to_string(spot) + " to look at: the map has " + list;
  }
  std::map<std::string, bool> keys = {{game::unlockedKey(1), false}};
  // Every spot before it open and found so, in the map's order: the game's own, then the later.
  bool before = true;
  for (int s : spots) {
    if (s == 1) continue;
    const bool shown = before && !(s == spot && look == SpotLook::revealing);
    keys[game::unlockedKey(s)] = shown;
    keys[game::revealKey(s)] = s == spot && look == SpotLook::revealing;
    if (s == spot) before = false;
  }
  int stand = spot;
  if (look == SpotLook::revealing) {
    const SpotRow* row = laterSpot(spot);
    const int opener = row ? row->opensAfter : spot - 1;
    if (const auto record = firstClearRecord(opener)) keys[record->first] = record->second;
    stand = opener;
  }
  // The final level's spot has no restart key: a player stands by 21 and walks on.
  if (stand == kFinalSpot) stand = 21;
  for (const RestartRow& r : restartPositions()) keys[game::restartSpotKey(r.spot)] = r.spot == stand;
  return keys;
}

}  // namespace worldmap
