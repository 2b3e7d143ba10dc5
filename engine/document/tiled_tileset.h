#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/document/asset_paths.h"
#include "engine/document/tiled_json.h"

namespace engine::tiled {

struct Point {
  double x = 0, y = 0;
};

// A collision shape of a tile, in the tile image's pixels (origin top left).
struct TileShape {
  enum class Kind { rect, polygon, unsupported };
  Kind kind = Kind::rect;
  std::string what;  // for a refusal: "ellipse", "polyline", "point" ...
  int id = 0;
  double x = 0, y = 0, w = 0, h = 0, rotation = 0;
  std::vector<Point> points;  // polygon, relative to (x, y)
  Properties props;
};

// What a tile shows: a whole file, or a rectangle of a sheet.
struct TileImage {
  std::string file;       // root-relative; empty when missing
  int sx = 0, sy = 0, sw = 0, sh = 0;  // sw == 0: the whole file
  double width = 0, height = 0;         // natural size in content units
};

struct AnimationFrame {
  TileImage image;
  double durationMs = 100;
};

struct Animation {
  std::string name;
  int loops = 0;  // 0: for ever
  std::vector<AnimationFrame> frames;
};

struct AnimationSet {
  std::vector<Animation> list;
  const Animation* find(const std::string& name) const {
    for (const auto& a : list)
      if (a.name == name) return &a;
    return nullptr;
  }
};

struct Tile {
  int id = 0;
  TileImage image;
  std::string cls;
  Properties props;
  std::vector<TileShape> shapes;
  std::vector<std::pair<int, double>> frames;  // Tiled's frame animation: tile id, ms
};

struct Tileset {
  std::string source;  // as the map names it ("tilesets/hero.tsj"), or "embedded"
  std::string file;    // for messages: root-relative file, or the map's for an embedded one
  std::string label;   // for messages: "tileset \"NAME\" " for an embedded one, else ""
  bool ok = false;
  std::string whyNot;
  mutable bool reported = false;  // the failure has been told once
  std::int64_t firstGid = 0;
  std::int64_t tileCount = 0;
  // Where a tile object's (x, y) lies in its box, as fractions of width and height.
  double originX = 0, originY = 1;
  bool sheet = false;
  TileImage sheetImage;
  int columns = 0, tileWidth = 0, tileHeight = 0, margin = 0, spacing = 0;
  std::map<int, Tile> tiles;
  std::shared_ptr<const AnimationSet> animations;

  // The tile with local id, or nothing. meta is the tile's own entry (properties, shapes),
  // null for a sheet tile without one.
  struct View {
    TileImage image;
    const Tile* meta = nullptr;
  };
  std::optional<View> tile(std::int64_t localId) const;
};

// Reads one tileset, embedded (j is the map's entry) or from its file. Never throws;
// a tileset that cannot be read comes back with ok false and whyNot set. `folders`, when
// given, keeps what the read learns of the folders for the caller's next looks.
Tileset loadTileset(const json& entry, const std::filesystem::path& mapDir, const AssetRoot& root,
                    const std::string& mapFile, DocumentMessages& msgs, AssetRoot::Folders* folders = nullptr);

}  // namespace engine::tiled
