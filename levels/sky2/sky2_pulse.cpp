/*
 * Runs an endless fade of one sprite as two functions that start each other through onComplete,
 * after a first timer.
 */
#include "levels/sky2/sky2_pulse.h"

#include "runtime/level_scene.h"
#include "runtime/sprite_change.h"

namespace levels {

namespace {

constexpr double kHalfPulseMs = 2000;

// Declared ahead because fadeIn and fadeOut name each other.
void fadeOut(game::LevelScene& level);

void fadeIn(game::LevelScene& level) {
  auto s = game::spriteAt(level, game::SpriteTag::BG2, 1);
  // Without the sprite no tween starts, so no onComplete follows and the pulse ends here.
  if (!s) return;
  level.decorTween(s, {.xScale = 2.0, .yScale = 2.0, .alpha = 1.0, .timeMs = kHalfPulseMs, .onComplete = [&level] { fadeOut(level); }});
}

void fadeOut(game::LevelScene& level) {
  auto s = game::spriteAt(level, game::SpriteTag::BG2, 1);
  if (!s) return;
  level.decorTween(s, {.xScale = 1.0, .yScale = 1.0, .alpha = 0.0, .timeMs = kHalfPulseMs, .onComplete = [&level] { fadeIn(level); }});
}

}  // namespace

void startPulse(game::LevelScene& level, bool onlyWhenPresent) {
  if (onlyWhenPresent && !game::spriteAt(level, game::SpriteTag::BG2, 1)) return;
  level.handleNamed("timer4b").add(level.decorTimers().after(kHalfPulseMs, [&level] { fadeOut(level); }));
}

}  // namespace levels
