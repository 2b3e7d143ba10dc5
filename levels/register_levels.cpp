#include "levels/register_levels.h"

#include "levels/dt2/dt2_level.h"
#include "levels/dt2/dt2chall_level.h"

namespace levels {

void registerLevelScenes(engine::SceneManager& scenes) {
  auto dt2 = dt2Config();
  scenes.registerScene(dt2->scene, [dt2](engine::Engine& e) { return std::make_unique<game::LevelScene>(e, dt2); });
  auto dt2chall = dt2challConfig();
  scenes.registerScene(dt2chall->scene,
                       [dt2chall](engine::Engine& e) { return std::make_unique<game::LevelScene>(e, dt2chall); });
}

}  // namespace levels
