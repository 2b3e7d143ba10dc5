#pragma once
#include <string>
#include <vector>

namespace bench {

// The software renderer's textures for one scene at one screen, filtered at load (each file
// drawn larger than its pixels resampled to the size it is drawn at) or not (each texel
// taken as it is): both from the same game in one process, the same frame drawn.
struct TextureCost {
  std::string scene;
  int width = 0, height = 0;
  bool resampled = false;
  std::size_t textures = 0;
  double megabytes = 0;  // the textures' pixels, 4 bytes each
  double loadMs = 0;     // a frame drawn with the cache empty, less one with it full
  double drawMs = 0;     // one frame drawn and rasterised, the cache full, mean
  std::string error;
};

// Title, map and a level at 1136x640 and 2400x1080, each unfiltered then filtered. smoke:
// few draws.
std::vector<TextureCost> measureTextures(bool smoke);

}  // namespace bench
