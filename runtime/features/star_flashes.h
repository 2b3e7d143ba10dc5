#pragma once
#include <cstddef>
#include <vector>

#include "runtime/level_feature.h"
#include "runtime/sprite_tag.h"

namespace game {

// Star flashes: two groups of star sprites in a level's sky go dark and light up again,
// each time at a new random point of their group's rectangle. Each group is a blink cycle
// (224 ms tick, off 640 ms and on 500 ms after it); group B's tick starts 650 ms after
// group A's. The levels' gate `meteo1active` lets stars light only while the level plays:
// every pause treatment (menu, failed, cleared) closes it and holds the stars' animations,
// resume opens it and continues them. Decor only: no contact rule.

// A star group: a tag list and the rectangle its stars are moved into, every bound included.
struct StarGroup {
  SpriteTag tag = SpriteTag::SPAWN;
  int left = 0, right = 0;  // x
  int top = 0, bottom = 0;  // y
};

// Sprites of another list that follow one group's off and on actions.
struct StarCompanions {
  enum class By { alpha, visibility };  // alpha 0 and 1, or hidden and shown
  SpriteTag tag = SpriteTag::EFFECT;
  std::vector<std::size_t> positions;
  int group = 0;  // 0: group A, 1: group B
  By by = By::alpha;
};

struct StarFlashesSpec {
  StarGroup a, b;
  std::vector<StarCompanions> companions;
};

// Handles timer5b1 and meteotime (group A), time2xz, timer5b2 and meteotime2 (group B). The
// teardown removes the stars and companions; the stop step cancels the cycles.
FeatureSpec starFlashesFeature(StarFlashesSpec spec, std::string name = "starFlashes");

}  // namespace game
