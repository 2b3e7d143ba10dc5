#pragma once
#include <memory>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "runtime/level_scene.h"

namespace levels {

// Every level scene's configuration, one entry per scene; a new level adds its line here.
const std::vector<std::shared_ptr<const game::LevelConfig>>& allLevelConfigs();

// Registers every level scene under its name; start-up calls it once.
void registerLevelScenes(engine::SceneManager& scenes);

}  // namespace levels
