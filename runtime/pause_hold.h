#pragma once
#include <memory>
#include <vector>

#include "engine/core/timers.h"
#include "engine/core/tweens.h"
#include "engine/document/document_sprite.h"

namespace game {

// What the pause menu stops: every timer and tween of the level pending or running, and every
// animation and path of its document playing, wherever the sprite is drawn. The resume gives
// back exactly that: what was moving moves on with the time it had left, and what stood still
// stands as it was, whatever the resume's own steps started on it.
class PauseHold {
 public:
  struct Sources {
    engine::Timers& timers;
    std::vector<engine::TimerId> pendingTimers;
    engine::Tweens& tweens;
    std::vector<engine::TweenId> runningTweens;
    const std::vector<std::shared_ptr<engine::DocumentSprite>>* sprites = nullptr;
    // Left to its own rules at the resume: the player's pose is chosen, not put back.
    const engine::DocumentSprite* player = nullptr;
  };

  // Whether the sprite's animation was playing when the pause took hold.
  bool heldPlaying(const engine::DocumentSprite& sprite) const;
  void take(const Sources& from);
  void giveBack(const Sources& to);

 private:
  struct Sprite {
    std::weak_ptr<engine::DocumentSprite> sprite;
    engine::DocumentSprite::AnimationMoment animation;
    bool pathRunning = false;
  };
  bool holding_ = false;
  std::vector<engine::TimerId> timers_;
  std::vector<engine::TweenId> tweens_;
  std::vector<Sprite> sprites_;
};

}  // namespace game
