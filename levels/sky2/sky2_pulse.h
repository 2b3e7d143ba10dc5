#pragma once

namespace game {
class LevelScene;
}

namespace levels {

// BG2 sprite 1 pulses without end from 2000 ms after the build: 2000 ms to scale 1 and
// alpha 0, 2000 ms back to scale 2 and alpha 1. Nothing holds it: it pulses on under the
// pause menu and the result screens, and ends with the scene. `onlyWhenPresent`: no timer
// at all for a document without the sprite.
void startPulse(game::LevelScene& level, bool onlyWhenPresent);

}  // namespace levels
