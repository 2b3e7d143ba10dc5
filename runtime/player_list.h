#pragma once
#include "engine/document/level_document.h"

namespace game {

// `crate`: the MAINCHAR sprites; the first is the player.
struct PlayerList {
  engine::SpriteList list;
  int move = 0;     // -1 left, 0 still, 1 right: what crateMain applies each frame
  int canJump = 0;  // ground contacts of the foot sensor
  engine::Handle<engine::DocumentSprite> player() const { return list[1]; }
};

}  // namespace game
