/*
 * Schedules save commits on the engine's own timers and files the timer under one of the level's
 * named handles.
 */
#include "runtime/delayed_write.h"

#include "engine/engine.h"
#include "runtime/level_scene.h"

namespace game {

void commitLater(LevelScene& level, const std::string& handle, double ms, std::vector<std::pair<std::string, bool>> writes) {
  engine::Engine& eng = level.engine();
  // The callback captures the engine and its own list of writes, not the level, which may be gone
  // when it runs.
  const engine::TimerId id = eng.timers().schedule(
      ms,
      [&eng, writes = std::move(writes)] {
        for (const auto& [key, value] : writes) eng.store().openSaveBox(key).commitValue(key, value);
      },
      1, engine::kAppOwner);
  level.handleNamed(handle).add(id);
}

}  // namespace game
