#pragma once
#include <string>
#include <vector>

#include "runtime/feature_sprites.h"
#include "runtime/level_feature.h"
#include "runtime/screen_shape.h"

namespace game {

struct ContactRule;

// The high-water overlay: a splash sprite kept out of the scrolling view, so it stays at the
// player's feet on screen. A "began" with any trigger places and shows it; the end of any
// contact of the player hides it at rotation 0; an angled trigger turns it to its angle in
// either phase, so an angled trigger's "ended" leaves it hidden but turned. The triggers
// are named by the level's roles. The stop marker of the same family ("highwaterStop") is
// the locked slide's clearer (LockedSlideSpec::clearers).
struct AngledTrigger {
  std::string name;
  double angle = 0;  // degrees
};

struct HighWaterSpec {
  SpriteRef splash{SpriteTag::HIGH, 1};
  std::string trigger = "highwater";
  std::vector<AngledTrigger> angled;
};

// Where the splash goes on screen for each shape; every level with high water shares it.
struct ScreenPoint {
  double x = 0, y = 0;
};
ScreenPoint highWaterPlacement(PixelSize px);

// Build: the splash hidden at rotation 0.
FeatureSpec highWaterFeature(HighWaterSpec spec, std::string name = "highWater");
ContactRule highWaterRule(std::string name = "highWater");

}  // namespace game
