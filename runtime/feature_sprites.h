#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "runtime/sprite_tag.h"

namespace engine {
class DocumentSprite;
}

namespace game {

class LevelScene;

// What the level features share: sprites named by tag list and 1-based position.
struct SpriteRef {
  SpriteTag tag = SpriteTag::DEFAULT_TAG;
  std::size_t position = 0;
};

// Null when the document has no such sprite (a fault of the level data, skipped).
std::shared_ptr<engine::DocumentSprite> spriteAt(LevelScene& level, SpriteRef ref);

// The myName a build writes on a sprite (and its `name` field where `alsoName`).
struct SpriteName {
  SpriteRef sprite;
  std::string name;
};
void writeNames(LevelScene& level, const std::vector<SpriteName>& names, bool alsoName = false);

// Fades sprites to an alpha through the scene (LevelScene::fadeAlpha): a fade of a sprite
// takes over from the one running on it, whichever feature started that.
class Fader {
 public:
  void fade(LevelScene& level, SpriteRef ref, double alpha, double ms);
};

}  // namespace game
