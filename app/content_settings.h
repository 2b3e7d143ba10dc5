#pragma once
#include <string>
#include <vector>

#include "runtime/screen_shape.h"

namespace game {

struct ImageSuffix {
  std::string suffix;  // "" is the plain file name
  double minScale;     // device pixels per content unit from which the suffix is used
};

// What the display engine is given for one screen. Sizes are upright (width the short
// side); the game is laid out across the long side, so on screen the area is
// contentHeight units across and contentWidth units high.
struct ContentSettings {
  ScreenShape shape;
  int contentWidth;
  int contentHeight;
  bool centred;
  std::vector<ImageSuffix> suffixes;
  int fps = 60;
};

ContentSettings contentSettingsFor(PixelSize px);

}  // namespace game
