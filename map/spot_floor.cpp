#include "map/spot_floor.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

namespace worldmap {

namespace {

struct Piece {
  double left, right, top;
};

// The character's feet stand this far above the floor it walks on, at most (the street's 24,
// space's 20, with room).
constexpr double kFeetAboveFloor = 40;
// A level stretch is looked at this often along its length.
constexpr double kStep = 100;

std::vector<Piece> groundOf(const nlohmann::json& document) {
  std::vector<Piece> pieces;
  if (!document.is_object() || !document.contains("layers") || !document["layers"].is_array()) return pieces;
  for (const auto& layer : document["layers"]) {
    if (!layer.is_object() || layer.value("name", "") != "near" || !layer.contains("objects")) continue;
    for (const auto& o : layer["objects"]) {
      if (!o.is_object() || o.value("rotation", 0.0) != 0 || !o.value("visible", true)) continue;
      // A tile object stands on its bottom-left corner.
      const double x = o.value("x", 0.0), y = o.value("y", 0.0), w = o.value("width", 0.0), h = o.value("height", 0.0);
      if (w > 0 && h > 0) pieces.push_back({x, x + w, y - h});
    }
  }
  return pieces;
}

// A floor under a sloping stretch lies at the foot of the slope, as the document lays it.
bool underfoot(const Piece& p, double x, double y, double foot) {
  return x >= p.left && x <= p.right && p.top >= y && p.top <= foot + kFeetAboveFloor;
}

std::string whole(double v) { return std::to_string(std::lround(v)); }

// What floor the document draws at the height of `at`, in words.
std::string floorAt(const std::vector<Piece>& pieces, MapPoint at) {
  std::optional<Piece> span;
  for (const Piece& p : pieces)
    if (p.top >= at.y && p.top <= at.y + kFeetAboveFloor)
      span = span ? Piece{std::min(span->left, p.left), std::max(span->right, p.right), 0} : p;
  return span ? "its floor at that height runs x " + whole(span->left) + " to " + whole(span->right)
              : "it draws no floor at that height";
}

}  // namespace

std::vector<std::string> spotsOffTheDrawnFloor(const nlohmann::json& document, const std::vector<SpotRow>& rows) {
  const std::vector<Piece> pieces = groundOf(document);
  auto bare = [&](MapPoint at, double foot) {
    return std::none_of(pieces.begin(), pieces.end(), [&](const Piece& p) { return underfoot(p, at.x, at.y, foot); });
  };
  std::vector<std::string> out;
  for (const SpotRow& row : rows) {
    if (row.road.size() < 2) continue;  // the row's own check names it
    auto off = [&](const std::string& what, MapPoint at) {
      out.push_back("map: later spot " + std::to_string(row.spot) + ": " + what + " (" + whole(at.x) + ", " + whole(at.y) +
                    ") has no floor under it in the map's document (" + floorAt(pieces, at) +
                    "): make the document again with the road as it stands (tools/leveldoc, owmap)");
    };
    if (bare(row.stand(), row.stand().y)) {
      off("its stand", row.stand());
      continue;
    }
    for (std::size_t i = 1; i < row.road.size(); ++i) {
      const MapPoint a = row.road[i - 1], b = row.road[i];
      if (std::abs(b.y - a.y) > std::abs(b.x - a.x)) continue;  // a climb: nothing to stand on
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      const int steps = std::max(1, static_cast<int>(std::ceil(length / kStep)));
      std::optional<MapPoint> first;
      for (int k = 0; k <= steps && !first; ++k) {
        const double t = static_cast<double>(k) / steps;
        const MapPoint p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        if (bare(p, std::max(a.y, b.y))) first = p;
      }
      if (first) {
        off("its road at", *first);
        break;
      }
    }
  }
  return out;
}

}  // namespace worldmap
