#pragma once
#include <memory>
#include <string>

#include "runtime/camera_place.h"
#include "runtime/level_config.h"

namespace levels {

// Level 13, normal mode: the downtown run with six cross-fading zone layers, a wind zone, a
// locked slide, a zoom-out up the fire escape and 17 enemies.
std::shared_ptr<const game::LevelConfig> dt4Config();

// The camera of both modes: the player at the shape's offset point (ox, oy) whatever the
// view's scale s, the view at (ox - s*x, oy - s*y).
game::ViewPoint dt4Place(const game::CameraView& view);

// Coins 1 to 3 at COLLECT 4 to 6, "dt4<metal>K" keyed lv13<metal's initial>K.
void addCoins(game::LevelConfig& c, const std::string& metal);

}  // namespace levels
