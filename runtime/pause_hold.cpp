/*
 * Freezes a level's timers, tweens and sprites, then undoes that freeze. take() lists the timers
 * and tweens it stopped itself and each live sprite's state; giveBack() works from those lists,
 * and holding_ makes a repeated call of either do nothing.
 */
#include "runtime/pause_hold.h"

namespace game {

void PauseHold::take(const Sources& from) {
  if (holding_) return;
  holding_ = true;
  // A timer already paused stays off the list, so giveBack() won't start it.
  for (auto id : from.pendingTimers)
    if (!from.timers.paused(id)) {
      from.timers.pause(id);
      timers_.push_back(id);
    }
  for (auto id : from.runningTweens)
    if (from.tweens.running(id) && !from.tweens.held(id)) {
      from.tweens.hold(id);
      tweens_.push_back(id);
    }
  if (!from.sprites) return;
  sprites_.reserve(from.sprites->size());
  for (const auto& s : *from.sprites) {
    if (!s || s->removed()) continue;
    // Read before the holds below, which would change the state being recorded.
    sprites_.push_back({s, s->animationMoment(), s->pathRunning()});
    s->holdAnimation();
    s->holdPath();
  }
}

bool PauseHold::heldPlaying(const engine::DocumentSprite& sprite) const {
  for (const auto& held : sprites_)
    if (held.sprite.lock().get() == &sprite) return held.animation.playing;
  // Also the answer before take() and after giveBack(), when the list is empty.
  return false;
}

void PauseHold::giveBack(const Sources& to) {
  if (!holding_) return;
  holding_ = false;
  for (auto id : timers_) to.timers.resume(id);
  for (auto id : tweens_) to.tweens.resume(id);
  for (const auto& held : sprites_) {
    auto s = held.sprite.lock();
    if (!s || s->removed() || s.get() == to.player) continue;
    const auto& was = held.animation;
    // Another animation chosen meanwhile is the level's own doing; the same one restarted or
    // set going is not, unless it was playing.
    if (was.animation && s->animationName() == was.animation->name) {
      // With was.frame 2, a stopped sprite at animationFrame() 3 is left alone; another frame, or
      // playing, is restored.
      if (was.playing)
        s->continueAnimation();
      else if (s->animationPlaying() || s->animationFrame() != was.frame + 1)
        s->restoreAnimation(was);
    }
    if (held.pathRunning)
      s->runPath();
    else
      s->holdPath();
  }
  timers_.clear();
  tweens_.clear();
  sprites_.clear();
}

}  // namespace game
