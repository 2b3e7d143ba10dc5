#include "runtime/features/fall_out_zone.h"

#include "engine/physics/physics.h"
#include "runtime/level_scene.h"

namespace game {

ContactRule fallOutRule(const std::string& marker) {
  return {"fallOut:" + marker, [marker](LevelScene& level, const engine::physics::ContactEvent& ev) {
            if (!level.player()) return;
            if (ev.otherFields().str("myName") == marker) level.fallOut();
          }};
}

}  // namespace game
