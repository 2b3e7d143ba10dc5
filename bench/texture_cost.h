#pragma once
#include <string>
#include <vector>

namespace bench {

// The software renderer's textures for one scene at one screen, filtered (as a GPU filters
// files drawn larger than their pixels) or not (each texel taken as it is): both from the
// same game in one process, the same frame drawn.
struct TextureCost {
  std::string scene;
  int width = 0, height = 0;
  bool resampled = false;
  std::size_t textures = 0;
  double megabytes = 0;  // the textures' pixels, 4 bytes each
  double loadMs = 0;     // a frame drawn with the cache empty, less one with it full
  double drawMs = 0;     // one frame drawn and rasterised, the cache full, median
  std::string error;
};

// Title, map and a level at 1136x640, 2400x1080 and 3840x2160, each unfiltered then
// filtered. smoke: few draws.
std::vector<TextureCost> measureTextures(bool smoke);

// The first frame a software renderer's window draws after it takes another size, its
// textures kept from the size before, filtered, and the frames that replace them with the
// files of the new size (within the frame's budget for the work beside the game, as the
// game's window).
struct ResizeCost {
  std::string scene;
  int fromWidth = 0, fromHeight = 0, width = 0, height = 0;
  int loads = 0, enlargements = 0;  // textures read from their files again, that frame and the swap's
  double frameMs = 0;               // that frame
  int swapFrames = 0;               // the frames after it that still replaced textures
  double worstMs = 0;               // the longest of that frame and those
  double drawMs = 0;                // a frame at the new size that loads nothing
  std::string error;
};

// Title, map and a level, each from a size of the same files (2400x1000) and from one of
// the plain files (960x540) to 2400x1080.
std::vector<ResizeCost> measureResizes(bool smoke);

}  // namespace bench
