#pragma once
#include "engine/scene/scene_manager.h"

namespace game {

// Registers every scene of the game under its name. Start-up calls it once; tests and
// tools get the same registry through start-up.
void registerAllScenes(engine::SceneManager& scenes);

}  // namespace game
