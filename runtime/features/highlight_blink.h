#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/feature_sprites.h"
#include "runtime/level_feature.h"
#include "runtime/sprite_tag.h"

namespace game {

// Blinking highlights: a BlinkCycle over one tag's list. Each tick schedules one action
// per sprite of the list; an off action hides `offHides` in that order, an on action shows
// `onShows`. The gate is a LevelState flag the pause treatment (menu, failed and clear
// screens alike) closes and resume opens, so the highlights settle dark under every menu
// and light again after a resume. The tick runs through every screen until the stop step;
// which sprites the teardown removes is the level's decor rows.
struct HighlightBlinkSpec {
  SpriteTag tag = SpriteTag::HIGH;
  std::vector<std::size_t> offHides, onShows;
  std::string gate = "high1active";
  std::string tickHandle = "timer5b1", actionHandle = "meteohightime";
  double tickMs = 224, offDelayMs = 640, onDelayMs = 500;
  // > 0: the tick starts this long after the build (the tick's handle holds the wait).
  double startDelayMs = 0;
  // Lights of other lists that blink with these: hidden after `offHides`, shown after `onShows`.
  std::vector<SpriteRef> others;
};

FeatureSpec highlightBlinkFeature(HighlightBlinkSpec spec, std::string name = "highlightBlink");

}  // namespace game
