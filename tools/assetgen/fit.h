// Laying figures out inside their frames: a character's frame is the size its sprite is shown
// at, so a pose that reaches past it would be cut along a straight edge.
#pragma once

#include "tools/assetgen/art.h"

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// Where a figure drawn in its frame's units lands: scaled by k about the middle of the frame's
// bottom edge (where the feet stand), then moved by `shift`.
struct Fit {
  double k = 1;
  Vec shift{};
};

// A pen that draws through a fit; `sx`, `sy` squash the figure about the same point first.
void fitPen(Pen& p, const Fit& f, Vec foot, double sx = 1, double sy = 1);

using Figure = std::function<void(Canvas&, const Fit&)>;

struct FigureFrame {
  std::string name;
  Figure draw;
};
struct FigureAnim {
  std::string name;
  std::vector<FigureFrame> frames;
  std::vector<int> durationsMs;
  int loops = 0;
};

// Writes the animations' frames with every figure at least `margin` units inside the left,
// right and top edges. One scale serves the whole set, so a character keeps its size from
// pose to pose; each animation gets one sideways shift, so a cycle does not jitter. Feet stay
// on the bottom edge.
void writeFitted(TilesetWriter& t, int w, int h, const std::vector<FigureAnim>& anims, double margin = 1);

}  // namespace assetgen
