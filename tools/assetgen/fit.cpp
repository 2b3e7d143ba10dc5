/*
 * Works in two passes. The first draws each frame on a larger scratch canvas and reads off the box
 * it covers; the boxes of an animation merge into one, and the neediest animation sets the scale
 * for all. The second draws the frames again through the fit into the tileset, so a figure must
 * draw the same both times.
 */
#include "tools/assetgen/fit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace assetgen {

void fitPen(Pen& p, const Fit& f, Vec foot, double sx, double sy) {
  p.pivot(foot).scale(f.k * sx, f.k * sy).move(f.shift);
}

namespace {

// Starts inside out, so the first covered pixel sets the edges and an untouched extent reads as
// empty.
struct Extent {
  double x0 = 1e9, x1 = -1e9, top = 1e9;
  bool empty() const { return x1 < x0; }
};

// What a figure covers, drawn unfitted, in frame units (it may reach outside the frame).
Extent extentOf(const Figure& draw, int w, int h) {
  constexpr int kPad = 40;  // units of room around the frame for limbs that reach past it
  Canvas c((w + 2 * kPad) * 2, (h + kPad) * 2, 2.0);
  draw(c, Fit{1, {kPad, kPad}});
  Extent e;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.at(x, y)[3] > 0.02f) {
        // Two pixels make a unit: column 80 starts at 80 / 2 - 40 = 0, the frame's left edge.
        e.x0 = std::min(e.x0, x / 2.0 - kPad);
        e.x1 = std::max(e.x1, (x + 1) / 2.0 - kPad);
        e.top = std::min(e.top, y / 2.0 - kPad);
      }
  return e;
}

}  // namespace

void writeFitted(TilesetWriter& t, int w, int h, const std::vector<FigureAnim>& anims, double margin) {
  const Vec foot{w / 2.0, static_cast<double>(h)};
  std::vector<Extent> extents;
  std::vector<double> needs;
  double k = 1;
  for (const FigureAnim& a : anims) {
    Extent e;
    for (const FigureFrame& f : a.frames) {
      const Extent fe = extentOf(f.draw, w, h);
      if (fe.empty()) continue;
      e.x0 = std::min(e.x0, fe.x0);
      e.x1 = std::max(e.x1, fe.x1);
      e.top = std::min(e.top, fe.top);
    }
    double need = 1;
    // With w 32 and margin 1, a box from -4 to 36 needs 30 / 40 = 0.75.
    if (!e.empty()) need = std::min({1.0, (w - 2 * margin) / (e.x1 - e.x0), (h - margin) / (h - e.top)});
    k = std::min(k, need);
    extents.push_back(e);
    needs.push_back(need);
  }
  for (std::size_t i = 0; i < anims.size(); ++i) {
    const FigureAnim& a = anims[i];
    const Extent& e = extents[i];
    Fit fit{k, {}};
    if (!e.empty()) {
      const double x0 = foot.x + (e.x0 - foot.x) * k, x1 = foot.x + (e.x1 - foot.x) * k;
      // The scaled box is no wider than the room between the margins, so at most one side sticks
      // out, and moving it in cannot push the other out.
      if (x0 < margin) fit.shift.x = margin - x0;
      else if (x1 > w - margin) fit.shift.x = w - margin - x1;
    }
    if (std::getenv("ASSETGEN_FIT"))
      std::fprintf(stderr, "fit: %-20s x %6.2f..%6.2f top %6.2f  needs %.3f, scale %.3f shift %+.2f\n", a.name.c_str(), e.x0,
                   e.x1, e.top, needs[i], k, fit.shift.x);
    std::vector<int> ids;
    for (const FigureFrame& f : a.frames) ids.push_back(t.tile(f.name, w, h, [&](Canvas& c) { f.draw(c, fit); }));
    t.animation(a.name, ids, a.durationsMs, a.loops);
  }
}

}  // namespace assetgen
