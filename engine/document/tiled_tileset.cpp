/*
 * Loads one tileset entry of a map, embedded or from its own JSON file, into a Tileset whose
 * tile() answers with the image and details of a local id. loadTileset finds the data; readTileset
 * then reads the sheet, the tiles and the named animations, in that order, as each step uses what
 * the one before stored. Trouble with the whole tileset ends up in whyNot, while trouble with a
 * single tile, frame or image becomes a message and the rest is kept.
 */
#include "engine/document/tiled_tileset.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

namespace engine::tiled {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxTilesetBytes = 16u << 20;
// Bounds tile ids, the tile count and the columns to 1048576, so they fit an int when cast.
constexpr std::int64_t kMaxTiles = 1 << 20;

bool endsWithNoCase(const std::string& s, const std::string& tail) {
  // Needed before std::equal, which would otherwise run past the start of a shorter s. Comparing
  // from the back lines up the ends, so "cave.TSX" matches ".tsx".
  if (s.size() < tail.size()) return false;
  return std::equal(tail.rbegin(), tail.rend(), s.rbegin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

bool setOrigin(Tileset& ts, const std::string& alignment) {
  // Each pair is a fraction of width and height from the top left: "bottom" is half way across and
  // all the way down.
  static const std::map<std::string, std::pair<double, double>> table = {
      {"unspecified", {0, 1}}, {"bottomleft", {0, 1}}, {"bottom", {0.5, 1}},   {"bottomright", {1, 1}},
      {"left", {0, 0.5}},      {"center", {0.5, 0.5}}, {"right", {1, 0.5}},    {"topleft", {0, 0}},
      {"top", {0.5, 0}},       {"topright", {1, 0}}};
  auto it = table.find(alignment);
  if (it == table.end()) return false;
  ts.originX = it->second.first;
  ts.originY = it->second.second;
  return true;
}

// Checks an image file once per load; reports a missing one once.
class ImageCheck {
 public:
  ImageCheck(const AssetRoot& root, DocumentMessages& msgs, const std::string& file, AssetRoot::Folders* folders)
      : root_(root), msgs_(msgs), file_(file), folders_(folders ? *folders : own_) {}
  std::string resolve(const fs::path& dir, const std::string& ref, const std::string& owner) {
    std::string why;
    auto r = root_.resolve(dir, ref, why, &folders_);
    if (!r) {
      msgs_.addFor(file_, owner + ": image refers to " + why + "; shown without it");
      return "";
    }
    std::error_code ec;
    // A type that came with the resolved path saves asking the disk. The error_code form makes a
    // failed query read as not regular instead of throwing.
    const bool regular = r->type != fs::file_type::none ? r->type == fs::file_type::regular : fs::is_regular_file(r->absolute, ec);
    if (!regular) {
      // Keyed by the resolved path: ten tiles sharing one missing image give one message, under
      // the first tile's name. A reference that does not resolve is reported each time.
      if (reported_.insert(r->relative).second)
        msgs_.addFor(file_, owner + ": image \"" + ref + "\" not found; shown without it");
      return "";
    }
    return r->relative;
  }

 private:
  const AssetRoot& root_;
  DocumentMessages& msgs_;
  std::string file_;
  std::set<std::string> reported_;
  AssetRoot::Folders own_;
  // May refer to own_ of this same object, so a copy would go on using the first one's cache; the
  // check is passed by reference.
  AssetRoot::Folders& folders_;  // one tileset's images mostly share a folder
};

TileShape readShape(const json& o, const std::string& owner, DocumentMessages& msgs, const std::string& file) {
  TileShape s;
  s.id = static_cast<int>(integer(o, "id", 0, 1 << 30).value_or(0));
  s.x = num(o, "x", 0);
  s.y = num(o, "y", 0);
  s.w = num(o, "width", 0);
  s.h = num(o, "height", 0);
  s.rotation = num(o, "rotation", 0);
  s.props = readProperties(o, owner + " shape " + std::to_string(s.id), msgs, file);
  // The first mark found decides. An object with none of them keeps TileShape's default kind and
  // the x, y, width and height read above. Unsupported shapes are still returned, with a word for
  // what they were.
  if (const json* poly = array(o, "polygon")) {
    s.kind = TileShape::Kind::polygon;
    for (const auto& p : *poly) s.points.push_back({num(p, "x", 0), num(p, "y", 0)});
  } else if (flag(o, "ellipse", false)) {
    s.kind = TileShape::Kind::unsupported;
    s.what = "an ellipse";
  } else if (array(o, "polyline")) {
    s.kind = TileShape::Kind::unsupported;
    s.what = "a polyline";
  } else if (flag(o, "point", false)) {
    s.kind = TileShape::Kind::unsupported;
    s.what = "a point";
  } else if (member(o, "text")) {
    s.kind = TileShape::Kind::unsupported;
    s.what = "a text";
  }
  return s;
}

void readTiles(Tileset& ts, const json& j, const fs::path& dir, ImageCheck& images, DocumentMessages& msgs) {
  const json* tiles = member(j, "tiles");
  if (!tiles || !(tiles->is_array() || tiles->is_object())) return;
  for (auto it = tiles->begin(); it != tiles->end(); ++it) {
    const json& t = *it;
    auto id = integer(t, "id", 0, kMaxTiles);
    if (!id && tiles->is_object()) {  // older files key the tiles by id
      char* end = nullptr;
      long k = std::strtol(it.key().c_str(), &end, 10);
      // The whole key must be a number: "12" gives 12, while "12a" stops at the letter and is
      // refused. The empty test is needed because strtol reads an empty key as 0 with nothing left
      // over, which would pass for tile 0.
      if (end && *end == '\0' && !it.key().empty() && k >= 0 && k <= kMaxTiles) id = k;
    }
    if (!id) {
      msgs.addFor(ts.file, ts.label + "a tile without a valid id; left out");
      continue;
    }
    Tile tile;
    tile.id = static_cast<int>(*id);
    std::string owner = ts.label + "tile " + std::to_string(tile.id);
    tile.cls = className(t);
    tile.props = readProperties(t, owner, msgs, ts.file);
    std::string image = str(t, "image");
    if (!image.empty()) {
      tile.image.file = images.resolve(dir, image, owner);
      tile.image.width = std::max(0.0, num(t, "imagewidth", 0));
      tile.image.height = std::max(0.0, num(t, "imageheight", 0));
    } else if (!ts.sheet) {
      msgs.addFor(ts.file, owner + ": no image; shown without one");
    }
    if (const json* og = member(t, "objectgroup"))
      if (const json* objs = array(*og, "objects"))
        for (const auto& o : *objs) tile.shapes.push_back(readShape(o, owner, msgs, ts.file));
    if (const json* anim = array(t, "animation"))
      for (const auto& f : *anim) {
        auto fid = integer(f, "tileid", 0, kMaxTiles);
        if (!fid) {
          msgs.addFor(ts.file, owner + ": an animation frame without a valid tile id; left out");
          continue;
        }
        double ms = num(f, "duration", 0);
        // A missing duration reads as 0 and so becomes 100 too. A positive one below 1, such as
        // 0.4, is raised to 1 without a message.
        if (ms <= 0) {
          msgs.addFor(ts.file, owner + ": an animation frame of " + std::to_string(ms) + " ms; 100 ms used");
          ms = 100;
        }
        tile.frames.emplace_back(static_cast<int>(*fid), std::max(ms, 1.0));
      }
    // A later entry with the same id replaces the earlier one whole.
    ts.tiles[tile.id] = std::move(tile);
  }
}

void buildAnimations(Tileset& ts, DocumentMessages& msgs) {
  auto set = std::make_shared<AnimationSet>();
  for (const auto& [id, tile] : ts.tiles) {
    const Property* name = findProperty(tile.props, "animation");
    if (!name || tile.frames.empty()) continue;
    const std::string* n = std::get_if<std::string>(&name->value);
    std::string owner = ts.label + "tile " + std::to_string(id);
    if (!n || n->empty()) {
      msgs.addFor(ts.file, owner + ": property \"animation\" is not a name; the animation is not named");
      continue;
    }
    if (set->find(*n)) {
      msgs.addFor(ts.file, owner + ": a second animation named \"" + *n + "\"; the first one is kept");
      continue;
    }
    Animation a;
    a.name = *n;
    if (const Property* loops = findProperty(tile.props, "loops")) {
      // readProperties stores each number as a double, so a count written as a string ends in the
      // message. The upper limit keeps the cast within int; 2.7 becomes 2.
      const double* l = std::get_if<double>(&loops->value);
      if (l && *l >= 0 && *l <= 1e6)
        a.loops = static_cast<int>(*l);
      else
        msgs.addFor(ts.file, owner + ": \"loops\" must be a count of 0 or more; 0 (for ever) used");
    }
    for (const auto& [fid, ms] : tile.frames) {
      // Looked up through tile(), so a frame may name a sheet tile that has no entry of its own in
      // tiles.
      auto v = ts.tile(fid);
      if (!v) {
        msgs.addFor(ts.file, owner + ": animation \"" + a.name + "\" names tile " + std::to_string(fid) +
                                 ", which the tileset lacks; frame left out");
        continue;
      }
      a.frames.push_back({v->image, ms});
    }
    // An animation that lost all its frames is not added, which also leaves its name free for a
    // later tile.
    if (!a.frames.empty()) set->list.push_back(std::move(a));
  }
  // Assigned even when no animation was found, so after a full read the pointer is not null.
  ts.animations = std::move(set);
}

void readTileset(Tileset& ts, const json& j, const fs::path& dir, const AssetRoot& root, DocumentMessages& msgs,
                 AssetRoot::Folders* folders) {
  ImageCheck images(root, msgs, ts.file, folders);
  std::string align = str(j, "objectalignment", "unspecified");
  if (!setOrigin(ts, align)) msgs.addFor(ts.file, ts.label + "object alignment \"" + align + "\" is unknown; bottom left used");
  // A missing or invalid count becomes 0, which tile() takes as no upper limit.
  ts.tileCount = integer(j, "tilecount", 0, kMaxTiles).value_or(0);
  std::string sheetImage = str(j, "image");
  if (!sheetImage.empty()) {
    ts.sheet = true;
    ts.columns = static_cast<int>(integer(j, "columns", 0, kMaxTiles).value_or(0));
    ts.tileWidth = static_cast<int>(integer(j, "tilewidth", 0, 1 << 16).value_or(0));
    ts.tileHeight = static_cast<int>(integer(j, "tileheight", 0, 1 << 16).value_or(0));
    ts.margin = static_cast<int>(integer(j, "margin", 0, 1 << 16).value_or(0));
    ts.spacing = static_cast<int>(integer(j, "spacing", 0, 1 << 16).value_or(0));
    // tile() divides by columns, so a sheet with 0 must not get through.
    if (ts.columns <= 0 || ts.tileWidth <= 0 || ts.tileHeight <= 0) {
      ts.ok = false;
      ts.whyNot = "is a tile sheet without columns or tile size";
      return;
    }
    ts.sheetImage.file = images.resolve(dir, sheetImage, ts.label + "sheet");
  }
  readTiles(ts, j, dir, images, msgs);
  buildAnimations(ts, msgs);
  ts.ok = true;
}

}  // namespace

std::optional<Tileset::View> Tileset::tile(std::int64_t localId) const {
  if (localId < 0) return std::nullopt;
  // The clamp gives an id that readTiles never stores. Cast directly, 4294967301 could wrap to 5
  // and find the wrong tile.
  auto it = tiles.find(static_cast<int>(std::min<std::int64_t>(localId, kMaxTiles + 1)));
  const Tile* meta = it == tiles.end() ? nullptr : &it->second;
  if (!sheet) {
    if (!meta) return std::nullopt;
    return View{meta->image, meta};
  }
  if (tileCount > 0 && localId >= tileCount) return std::nullopt;
  View v;
  v.meta = meta;
  v.image = sheetImage;
  // With 4 columns, tiles of 32 by 32, margin 1 and spacing 2, id 6 is column 2, row 1: sx is 1 +
  // 2 * 34 = 69 and sy is 1 + 34 = 35. The products are 64-bit and are capped before the cast to
  // int.
  std::int64_t col = localId % columns, row = localId / columns;
  v.image.sx = static_cast<int>(std::min<std::int64_t>(margin + col * (tileWidth + spacing), 1 << 30));
  v.image.sy = static_cast<int>(std::min<std::int64_t>(margin + row * (tileHeight + spacing), 1 << 30));
  v.image.sw = tileWidth;
  v.image.sh = tileHeight;
  v.image.width = tileWidth;
  v.image.height = tileHeight;
  return v;
}

Tileset loadTileset(const json& entry, const fs::path& mapDir, const AssetRoot& root, const std::string& mapFile,
                    DocumentMessages& msgs, AssetRoot::Folders* folders) {
  Tileset ts;
  auto first = integer(entry, "firstgid", 1, 0x0FFFFFFF);
  std::string source = str(entry, "source");
  ts.source = source.empty() ? "embedded \"" + str(entry, "name") + "\"" : source;
  ts.file = mapFile;
  if (!first) {
    ts.whyNot = "has no valid firstgid";
    return ts;
  }
  // Set before the checks that can still fail, so a tileset that cannot be read still tells where
  // its ids begin.
  ts.firstGid = *first;
  if (source.empty()) {
    ts.label = "tileset \"" + str(entry, "name") + "\" ";
    if (!member(entry, "tiles") && !member(entry, "image")) {
      ts.whyNot = "has neither a source file nor tiles";
      return ts;
    }
    readTileset(ts, entry, mapDir, root, msgs, folders);
    return ts;
  }
  if (endsWithNoCase(source, ".tsx")) {
    ts.whyNot = "is an XML tileset, which is not read (export it as JSON, .tsj)";
    return ts;
  }
  std::string why;
  auto r = root.resolve(mapDir, source, why, folders);
  if (!r) {
    ts.whyNot = "refers to " + why;
    return ts;
  }
  // From here on messages go under the tileset's own file instead of the map's.
  ts.file = r->relative;
  auto text = readSmallFile(r->absolute, kMaxTilesetBytes, why);
  if (!text) {
    ts.whyNot = why == "not found" ? "not found" : "is " + why;
    return ts;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    ts.whyNot = "is not valid JSON";
    return ts;
  }
  // A file without a "type" is accepted; one whose type is something else, or is not a string, is
  // refused.
  if (!j.is_object() || (member(j, "type") && str(j, "type") != "tileset")) {
    ts.whyNot = "is not a Tiled tileset";
    return ts;
  }
  // Images are found from the tileset's folder, not the map's: "rock.png" named in sets/cave.tsj
  // is looked for as sets/rock.png. An embedded tileset uses the map's folder.
  readTileset(ts, j, r->absolute.parent_path(), root, msgs, folders);
  return ts;
}

}  // namespace engine::tiled
