/*
 * Resolves tag and position references to sprites, then writes names on them or fades them through
 * the level, keeping no state.
 */
#include "runtime/feature_sprites.h"

#include "engine/engine.h"
#include "runtime/level_scene.h"
#include "runtime/sprite_change.h"

namespace game {

std::shared_ptr<engine::DocumentSprite> spriteAt(LevelScene& level, SpriteRef ref) {
  return spriteAt(level, ref.tag, ref.position);
}

void writeNames(LevelScene& level, const std::vector<SpriteName>& names, bool alsoName) {
  for (const auto& n : names)
    if (auto s = spriteAt(level, n.sprite)) {
      // Contact rules compare this field to tell what was touched.
      s->fields().set("myName", n.name);
      if (alsoName) s->fields().set("name", n.name);
    }
}

void Fader::fade(LevelScene& level, SpriteRef ref, double alpha, double ms) {
  level.fadeAlpha(spriteAt(level, ref), alpha, ms);
}

}  // namespace game
