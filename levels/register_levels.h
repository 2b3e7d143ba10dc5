#pragma once
#include "engine/scene/scene_manager.h"
#include "runtime/level_scene.h"

namespace levels {

// Registers every level scene under its name. Start-up calls it once, with the save store
// and the document settings the levels share.
void registerLevelScenes(engine::SceneManager& scenes, const game::LevelServices& services);

}  // namespace levels
