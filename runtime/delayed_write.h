#pragma once
#include <string>
#include <utility>
#include <vector>

namespace game {

class LevelScene;

// Save-box commits that belong to the application, not the scene: the teardown, the stop
// step and the scene's removal leave them pending, so they land even once the level is gone.
// Each goes through a fresh box of the store, in the order given, under the level's handle.
void commitLater(LevelScene& level, const std::string& handle, double ms, std::vector<std::pair<std::string, bool>> writes);

}  // namespace game
