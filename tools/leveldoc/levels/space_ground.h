// The space levels' ground, drawn on the space tileset: rock, walls, slabs and boards, each a
// body on `ground` with its tiles on `looks`.
#pragma once
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct SpaceGround {
  Layer& ground;
  Layer& looks;
  Layer& boards;
  const Tileset& space;
  // Where a rock's face is filled down to when the call names no foot (level 17: y 0, so its
  // high rocks hang on columns); NaN for none.
  double faceFootUnnamed = 0;

  // Tiles of one kind over a box, the last of a row or column cut to the box's edge.
  void cover(const TileRef& tile, double left, double right, double top, double bottom) const {
    coverTiles(looks, tile, {left, top, right, bottom});
  }
  // Rock drawn as its crust over a filling that joins edge to edge, as deep as a screen shows
  // under a floor; a face the route climbs beside is filled to its foot.
  Object& rock(double left, double right, double top, double bottom, const std::string& name,
               std::optional<double> foot = {}) const {
    const double faceFoot = foot.value_or(faceFootUnnamed);
    const TileRef block = frame(space, "block");
    if (bottom - top <= 64) return tiledGround(ground, looks, block, left, right, top, bottom).name(name);
    Object& o = solidGround(ground, left, right, top, bottom - top).name(name);
    const double shown = std::min(bottom, top + 232);
    if (faceFoot > shown) cover(frame(space, "rockfill"), left, left + 128, shown, faceFoot);
    cover(frame(space, "rockfill"), left, right, top + 40, shown);
    cover(block, left, right, top, top + 64);
    return o;
  }
  Object& wall(double left, double top, double bottom, const std::string& name) const {
    return tiledGround(ground, looks, frame(space, "wall"), left, left + 40, top, bottom).name(name);
  }
  Object& slab(double left, double right, double top, const std::string& name) const {
    return tiledGround(ground, looks, frame(space, "ground128"), left, right, top, top + 40).name(name);
  }
  // A one-way board drawn in ledge tiles.
  Object& board(double left, double right, double top, const std::string& name) const {
    Object& o = oneWayPlatform(boards, left, right, top, 14).name(name);
    for (double x = left; x < right; x += 160) {
      const double w = std::min(160.0, right - x);
      looks.tile("DEFAULT_TAG", frame(space, "ledge160"), {x + w / 2, top + 7}).size(w, 14);
    }
    return o;
  }
};

}  // namespace leveldoc::levels
