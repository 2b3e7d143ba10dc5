#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace engine {

// One row of the image-suffix table: files carrying the suffix ("name-hd.png") are used
// from this content scale (device pixels per content unit) up, when they exist. The table
// is tested in order and the first row that applies wins; "" stands for the plain file.
struct ImageSuffix {
  std::string suffix;
  double minScale = 1;
  // Pixels of a suffixed file per pixel of the plain file, so a sub-rectangle given in
  // plain pixels still cuts the same frame out of the larger file. The plain file is 1.
  double density = 2;
};

// What the game hands the display at start-up, chosen from the screen's pixel size.
// Sizes are across the long side: on a 1136 by 640 screen, 490 across and 320 high.
struct ContentSettings {
  double width = 480;
  double height = 320;
  std::vector<ImageSuffix> imageSuffixes;
};

// Letterbox scaling with the content area centred: one scale for both axes, so the whole
// content area shows. Nothing clips to the content rectangle; what lies outside it shows
// in the margins.
struct Letterbox {
  double scale = 1, offsetX = 0, offsetY = 0;

  static Letterbox fit(double contentW, double contentH, int pixelsAcross, int pixelsHigh) {
    Letterbox l;
    if (contentW <= 0 || contentH <= 0 || pixelsAcross <= 0 || pixelsHigh <= 0) return l;
    l.scale = std::min(pixelsAcross / contentW, pixelsHigh / contentH);
    l.offsetX = (pixelsAcross - contentW * l.scale) / 2;
    l.offsetY = (pixelsHigh - contentH * l.scale) / 2;
    return l;
  }
  void toPixels(double cx, double cy, double& px, double& py) const {
    px = cx * scale + offsetX;
    py = cy * scale + offsetY;
  }
  void toContent(double px, double py, double& cx, double& cy) const {
    cx = (px - offsetX) / scale;
    cy = (py - offsetY) / scale;
  }
};

}  // namespace engine
