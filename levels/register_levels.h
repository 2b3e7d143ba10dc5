#pragma once
#include "engine/scene/scene_manager.h"
#include "runtime/level_scene.h"

namespace levels {

// Registers every level scene under its name; start-up calls it once.
void registerLevelScenes(engine::SceneManager& scenes);

}  // namespace levels
