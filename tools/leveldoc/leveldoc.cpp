/*
 * Builds a level map from chained calls and turns it into Tiled JSON. A Map owns its tilesets and
 * layers, a layer owns its objects or nested layers, and the map hands out layer and object ids
 * from shared counters, so creation order fixes both ids and file order. Setters only store values
 * in content units; origins, gids and relative points are worked out when toJson() runs down the
 * tree. Map::check() walks the same tree, refreshes a copy of the course from the objects and
 * passes it to the reach checker. Bad input throws std::runtime_error.
 */
#include "tools/leveldoc/leveldoc.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace leveldoc {

// A tag's index is its number, so an entry put anywhere but at the end shifts the number of those
// after it.
const std::vector<std::string> kTags = {
    "DEFAULT_TAG", "SWRBG",  "JUMPLTF",   "TESTBG",      "FG",       "BG2",     "FG2",      "BG3",
    "DEFAULTOVER", "MAINCHAR", "SLIDET",  "ENEMY",       "CAR",      "SOLID",   "ABALL",    "BUTTON",
    "COLLECT",     "MOVEP",  "HIGH",      "LEVELSWITCH", "LS2REMOVE", "EFFECT", "RANDOM2T", "SPAWN",
    "NORMAL",      "CHALLENGE", "MORE",   "MORE2",       "BGG2",     "BGG3"};

bool isTag(const std::string& tag) { return std::find(kTags.begin(), kTags.end(), tag) != kTags.end(); }

namespace {

// The map's grid step only: it sets tilewidth and tileheight and rounds the map size. Objects keep
// their own sizes and need not lie on this grid.
constexpr int kTileSize = 16;
// Tiled keeps an object's flips in the top bits of its gid, so the tile number has to stay below
// them.
constexpr std::uint32_t kFlipX = 0x80000000u, kFlipY = 0x40000000u;

// Being [[noreturn]] lets functions such as Tileset::tile() end in a call to it without returning
// a value.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// Numbers are written rounded to thousandths, whole ones as integers, so the same source
// always gives the same bytes.
json num(double v) {
  // 1234.56789 becomes 1234568 after scaling and rounding, then 1234.568.
  double r = std::round(v * 1000) / 1000;
  if (r == 0) r = 0;  // no "-0"
  // The bound keeps the cast inside the range of int64; larger whole values stay doubles.
  if (r == std::floor(r) && std::fabs(r) < 1e15) return json(static_cast<std::int64_t>(r));
  return json(r);
}

// With y down a positive angle turns clockwise on screen, as Tiled's rotation does: (1, 0) turned
// by 90 degrees becomes (0, 1), which points down.
Point rotate(Point p, double degrees) {
  double t = degrees * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

void requireTag(const std::string& tag) {
  if (!isTag(tag)) fail("unknown tag \"" + tag + "\"");
}

const char* jointTypeName(JointType t) {
  switch (t) {
    case JointType::pivot: return "pivot";
    case JointType::weld: return "weld";
    case JointType::distance: return "distance";
    case JointType::rope: return "rope";
    case JointType::prismatic: return "prismatic";
  }
  return "pivot";
}

// Gives the anchor as fractions of the box from its top-left corner, so bottom is y = 1. An
// unknown name falls back to bottom-left, which is also what Tiled takes for "unspecified" on an
// orthogonal map.
Point alignment(const std::string& a) {
  static const std::map<std::string, Point> table = {
      {"unspecified", {0, 1}}, {"bottomleft", {0, 1}}, {"bottom", {0.5, 1}}, {"bottomright", {1, 1}},
      {"left", {0, 0.5}},      {"center", {0.5, 0.5}}, {"right", {1, 0.5}},  {"topleft", {0, 0}},
      {"top", {0.5, 0}},       {"topright", {1, 0}}};
  auto it = table.find(a);
  return it == table.end() ? Point{0, 1} : it->second;
}

std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

// --- tilesets ---------------------------------------------------------------------------

Tileset Tileset::load(const std::filesystem::path& assetsRoot, const std::string& name) {
  auto file = assetsRoot / "documents" / "tilesets" / (name + ".tsj");
  std::ifstream in(file);
  if (!in) fail("tileset " + file.string() + " cannot be read");
  // The last argument turns parse exceptions off; broken text comes back as a discarded value, so
  // the error below can name the file.
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) fail("tileset " + file.string() + " is not JSON");

  Tileset ts;
  ts.name_ = name;
  ts.origin_ = alignment(j.value("objectalignment", std::string("unspecified")));
  std::int64_t count = j.value("tilecount", 0);
  // Starts at -1 so that a tileset without listed tiles adds maxId + 1 = 0 to the span.
  int maxId = -1;
  // A sheet tileset has one image for every tile; an image collection one per tile.
  bool sheet = j.contains("image");
  // A sheet lists in "tiles" only those tiles that carry extra data, so all ids from 0 to
  // tilecount - 1 are filled in first and the loop below adds to them.
  if (sheet)
    for (int id = 0; id < count; ++id) {
      TileInfo t;
      t.id = id;
      t.image = j.value("image", std::string());
      t.width = j.value("tilewidth", 0.0);
      t.height = j.value("tileheight", 0.0);
      ts.tiles_[id] = t;
    }
  if (j.contains("tiles") && j["tiles"].is_array())
    for (const auto& e : j["tiles"]) {
      // An entry without an integer id cannot be addressed by a gid and is passed over.
      if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer()) continue;
      // operator[] finds the entry made for a sheet or creates a new one for an image collection.
      TileInfo& t = ts.tiles_[e["id"].get<int>()];
      t.id = e["id"].get<int>();
      if (!sheet) {
        t.image = e.value("image", std::string());
        t.width = e.value("imagewidth", 0.0);
        t.height = e.value("imageheight", 0.0);
      }
      // Tiled versions differ on the key for a tile's class; "class" wins where both are present.
      t.type = e.value("class", e.value("type", std::string()));
      if (e.contains("properties") && e["properties"].is_array())
        for (const auto& p : e["properties"])
          if (p.value("name", std::string()) == "animation" && p.contains("value") && p["value"].is_string())
            t.animation = p["value"].get<std::string>();
      if (e.contains("objectgroup") && e["objectgroup"].contains("objects"))
        for (const auto& s : e["objectgroup"]["objects"]) {
          // What remains after these four tests is a rectangle or a polygon. The refused ones are
          // counted too, so that elementCount() can tell a tile without shapes from one whose
          // shapes are all unreadable.
          bool read = !s.value("ellipse", false) && !s.value("point", false) && !s.contains("polyline") &&
                      !s.contains("text");
          if (!read) {
            ++t.refusedShapes;
            continue;
          }
          ++t.shapes;
          if (s.contains("properties") && s["properties"].is_array())
            for (const auto& p : s["properties"])
              if (p.value("name", std::string()) == "isSensor" && p.value("value", false)) ++t.sensorShapes;
        }
      maxId = std::max(maxId, t.id);
    }
  // Ids in an image collection may have gaps. With tilecount 3 and ids 0, 1 and 5 the span is 6;
  // taking 3 would let the next tileset's gids overlap tile 5.
  ts.span_ = std::max<std::int64_t>(count, maxId + 1);
  return ts;
}

// Appends a tile under the next free id, which is the current span, so embedded ids run 0, 1, 2
// without gaps. The size is taken from the caller, not read from the image. Both checks come
// before anything is stored, so a refused call leaves the tileset as it was.
int Tileset::addTile(const std::string& imageAssetPath, double width, double height, std::vector<Shape> shapes) {
  if (!embedded_) fail("tileset " + name_ + " comes from its file; add tiles to an embedded one");
  if (!std::filesystem::exists(assetsRoot_ / imageAssetPath)) fail("no file " + imageAssetPath + " in the assets folder");
  TileInfo t;
  t.id = static_cast<int>(span_);
  t.image = "../" + imageAssetPath;  // relative to the map
  t.width = width;
  t.height = height;
  t.shapes = static_cast<int>(shapes.size());
  // Counts are taken here because the shapes are moved away below.
  for (const auto& sh : shapes) t.sensorShapes += sh.sensor ? 1 : 0;
  tiles_[t.id] = t;
  shapes_[t.id] = std::move(shapes);
  ++span_;
  return t.id;
}

// Writes the tileset as an image collection: zero columns, one image per tile, and the largest
// tile's width and height as the tile size. No objectalignment is written, which agrees with the
// bottom-left origin_ an embedded tileset keeps by default. Map::toJson() adds firstgid, since
// only the map knows it.
json Tileset::embeddedJson() const {
  json j;
  double w = 0, h = 0;
  json tiles = json::array();
  for (const auto& [id, t] : tiles_) {
    w = std::max(w, t.width);
    h = std::max(h, t.height);
    json e{{"id", id}, {"image", t.image}, {"imagewidth", num(t.width)}, {"imageheight", num(t.height)}};
    auto it = shapes_.find(id);
    if (it != shapes_.end() && !it->second.empty()) {
      json objects = json::array();
      // Shape ids start again at 1 in each tile; they are separate from the map's object ids.
      int sid = 1;
      for (const auto& sh : it->second) {
        json o{{"id", sid++},
               {"name", ""},
               {"type", ""},
               {"rotation", 0},
               {"visible", true},
               {"x", num(sh.box.left)},
               {"y", num(sh.box.top)},
               {"width", num(sh.box.width())},
               {"height", num(sh.box.height())}};
        if (sh.sensor) o["properties"] = json::array({{{"name", "isSensor"}, {"type", "bool"}, {"value", true}}});
        objects.push_back(o);
      }
      e["objectgroup"] = {{"draworder", "index"}, {"name", ""}, {"objects", objects}, {"opacity", 1},
                          {"type", "objectgroup"}, {"visible", true}, {"x", 0}, {"y", 0}};
    }
    tiles.push_back(e);
  }
  j["name"] = name_;
  j["columns"] = 0;
  j["grid"] = {{"height", 1}, {"orientation", "orthogonal"}, {"width", 1}};
  j["margin"] = 0;
  j["spacing"] = 0;
  j["tilecount"] = span_;
  j["tilewidth"] = num(w);
  j["tileheight"] = num(h);
  j["tiles"] = tiles;
  return j;
}

// The pointer leads into a std::map node, so adding further tiles does not invalidate it. Null
// means the id is unknown; use tile() where that should throw.
const TileInfo* Tileset::findTile(int id) const {
  auto it = tiles_.find(id);
  return it == tiles_.end() ? nullptr : &it->second;
}

const TileInfo& Tileset::tile(int id) const {
  if (const TileInfo* t = findTile(id)) return *t;
  fail("tileset " + name_ + " has no tile " + std::to_string(id));
}

bool Tileset::hasAnimation(const std::string& animation) const {
  for (const auto& [id, t] : tiles_)
    if (t.animation == animation) return true;
  return false;
}

// Tiles are visited in id order, so if several define the animation the lowest id wins.
const TileInfo& Tileset::animationTile(const std::string& animation) const {
  for (const auto& [id, t] : tiles_)
    if (t.animation == animation) return t;
  fail("tileset " + name_ + " has no animation \"" + animation + "\"");
}

// Compares the file name without folder or extension: "../images/hero/run1.png" matches "run1".
// The lowest id wins on duplicates, so on a sheet, where the tiles share one image, the answer is
// the first tile.
const TileInfo& Tileset::imageTile(const std::string& frame) const {
  for (const auto& [id, t] : tiles_)
    if (stem(t.image) == frame) return t;
  fail("tileset " + name_ + " has no tile image \"" + frame + "\"");
}

// --- objects ----------------------------------------------------------------------------

Object& Object::name(std::string name) {
  name_ = std::move(name);
  return *this;
}

// Setting a name again replaces both its type and its value, so the last call counts and the file
// never holds a property twice.
Object& Object::setProp(const std::string& name, std::string type, json value) {
  props_[name] = Prop{std::move(type), std::move(value)};
  return *this;
}

Object& Object::field(const std::string& name, const std::string& value) { return setProp(name, "string", value); }
// A bare string literal would convert to bool sooner than to std::string; the const char* overload
// in the class keeps such calls away from here.
Object& Object::field(const std::string& name, bool value) { return setProp(name, "bool", value); }
Object& Object::field(const std::string& name, int value) { return setProp(name, "int", value); }
// Rounded through num(), so 2.0 is written as 2; the type "float" still tells a reader what it is.
Object& Object::field(const std::string& name, double value) { return setProp(name, "float", num(value)); }
Object& Object::colorField(const std::string& name, const std::string& argb) { return setProp(name, "color", argb); }
// Only the target's id is kept. Ids are unique within one map, so the target has to belong to the
// same map as this object.
Object& Object::objectField(const std::string& name, const Object& target) { return setProp(name, "object", target.id()); }

Object& Object::fileField(const std::string& name, const std::string& assetPath) {
  if (!std::filesystem::exists(map_->assetsRoot() / assetPath)) fail("no file " + assetPath + " in the assets folder");
  // Relative to the map, which lives in assets/documents.
  return setProp(name, "file", "../" + assetPath);
}

// Null when the property is not set. The pointer refers to the stored value itself, so a later
// setter of the same name changes what it shows.
const json* Object::property(const std::string& name) const {
  auto it = props_.find(name);
  return it == props_.end() ? nullptr : &it->second.value;
}

// A tile with two rectangles and an ellipse gives 2. A tile with only an ellipse gives 0, which
// Map::check() reports. A tile with no shapes at all, a rectangle or a polygon gives 1, its own
// outline.
int Object::elementCount() const {
  if (!hasBody()) return 0;
  if (kind_ == Kind::tile && (tile_.info().shapes > 0 || tile_.info().refusedShapes > 0)) return tile_.info().shapes;
  return 1;
}

Object& Object::animation(const std::string& name, bool start) {
  // The kind is tested first because other kinds have no tileset to ask.
  if (kind_ != Kind::tile || !tile_.tileset->hasAnimation(name))
    fail("object " + std::to_string(id_) + ": no animation \"" + name + "\" in its tileset");
  field("animation", name);
  return field("animationStart", start);
}

// The link is the polyline's name as it is at this call, not its id. Renaming the polyline
// afterwards leaves the old name here, and check() would no longer find the path.
Object& Object::path(const Object& polyline) {
  if (polyline.kind() != Kind::polyline) fail("object " + std::to_string(id_) + ": a path must be a polyline");
  return field("path", polyline.objectName());
}

Object& Object::pathRepeat(Repeat r) {
  return field("pathRepeat", std::string(r == Repeat::once ? "once" : r == Repeat::loop ? "loop" : "pingpong"));
}

Object& Object::pathOrient(Orient o) {
  return field("pathOrient", std::string(o == Orient::none ? "none" : o == Orient::rotate ? "rotate" : "flip"));
}

Object& Object::hidden(bool v) {
  visible_ = !v;
  return *this;
}

// Only a flag is set; toJson() turns it into a gid bit, which is why objects without a tile are
// refused.
Object& Object::flipX(bool v) {
  if (kind_ != Kind::tile) fail("only tile objects flip");
  flipX_ = v;
  return *this;
}

Object& Object::flipY(bool v) {
  if (kind_ != Kind::tile) fail("only tile objects flip");
  flipY_ = v;
  return *this;
}

// The centre stays put, so the object grows evenly to all sides. Polygons and paths get their
// extent from their points and have no width to change.
Object& Object::size(double width, double height) {
  if (kind_ != Kind::tile && kind_ != Kind::rect) fail("only tile objects and rectangles are resized");
  width_ = width;
  height_ = height;
  return *this;
}

Object& Object::rotation(double degrees) {
  if (kind_ != Kind::tile && kind_ != Kind::rect) fail("only tile objects and rectangles are turned");
  rotation_ = degrees;
  return *this;
}

// Polygons and polylines are measured from their absolute points. Other kinds are measured from
// their four corners turned about the centre, so a 100 by 20 rectangle at 90 degrees gives a box
// 20 wide and 100 high. A joint's point has no size and gives an empty box at its place.
Box Object::box() const {
  if (!points_.empty()) {
    Box b{points_[0].x, points_[0].y, points_[0].x, points_[0].y};
    for (const auto& p : points_) {
      b.left = std::min(b.left, p.x);
      b.right = std::max(b.right, p.x);
      b.top = std::min(b.top, p.y);
      b.bottom = std::max(b.bottom, p.y);
    }
    return b;
  }
  // The centre lies inside the result whatever the angle, so it can serve as the starting bounds.
  Box b{centre_.x, centre_.y, centre_.x, centre_.y};
  for (Point corner : {Point{-1, -1}, Point{1, -1}, Point{1, 1}, Point{-1, 1}}) {
    Point p = rotate({corner.x * width_ / 2, corner.y * height_ / 2}, rotation_);
    b.left = std::min(b.left, centre_.x + p.x);
    b.right = std::max(b.right, centre_.x + p.x);
    b.top = std::min(b.top, centre_.y + p.y);
    b.bottom = std::max(b.bottom, centre_.y + p.y);
  }
  return b;
}

json Object::toJson() const {
  json o;
  o["id"] = id_;
  o["name"] = name_;
  o["type"] = tag_;  // the class, as Tiled 1.8 writes it
  o["visible"] = visible_;
  o["rotation"] = num(rotation_);
  Point origin;
  auto relative = [](const std::vector<Point>& pts, Point at) {
    json a = json::array();
    for (const auto& p : pts) a.push_back({{"x", num(p.x - at.x)}, {"y", num(p.y - at.y)}});
    return a;
  };
  switch (kind_) {
    case Kind::tile:
    case Kind::rect: {
      Point align = kind_ == Kind::tile ? tile_.tileset->origin() : Point{0, 0};
      // Tiled turns an object about its origin, so the step from origin to centre must turn as
      // well. A 32 by 32 tile centred at (100, 100) with a bottom-left origin has the step (16,
      // -16) and is written at (84, 116). At 90 degrees the step becomes (16, 16) and the origin
      // (84, 84).
      Point d = rotate({(0.5 - align.x) * width_, (0.5 - align.y) * height_}, rotation_);
      origin = {centre_.x - d.x, centre_.y - d.y};
      o["width"] = num(width_);
      o["height"] = num(height_);
      if (kind_ == Kind::tile) {
        // Unsigned, so that a flipped tile is written as a positive number: first gid 5 and tile 2
        // give 7, and with flipX_ 2147483655. firstGid() throws if the tileset is not one of this
        // map's.
        std::uint32_t gid = static_cast<std::uint32_t>(map_->firstGid(*tile_.tileset) + tile_.id);
        if (flipX_) gid |= kFlipX;
        if (flipY_) gid |= kFlipY;
        o["gid"] = gid;
      }
      break;
    }
    case Kind::polygon: {
      // The points are stored in map coordinates and become offsets from the top-left of their
      // bounds, so none is negative. rotation() refuses polygons, so no turn has to be undone
      // here.
      Box b = box();
      origin = {b.left, b.top};
      o["polygon"] = relative(points_, origin);
      o["width"] = 0;
      o["height"] = 0;
      break;
    }
    case Kind::polyline:
      // The first point is the origin and so is written as (0, 0). Layer::path() has made sure
      // there are at least two points.
      origin = points_.front();
      o["polyline"] = relative(points_, origin);
      o["width"] = 0;
      o["height"] = 0;
      break;
    case Kind::point:
      origin = centre_;
      o["point"] = true;
      o["width"] = 0;
      o["height"] = 0;
      break;
  }
  o["x"] = num(origin.x);
  o["y"] = num(origin.y);
  if (!props_.empty()) {
    json props = json::array();
    for (const auto& [name, p] : props_) props.push_back({{"name", name}, {"type", p.type}, {"value", p.value}});
    o["properties"] = props;
  }
  return o;
}

// --- layers -----------------------------------------------------------------------------

Layer& Layer::parallax(double fx, double fy) {
  px_ = fx;
  py_ = fy;
  return *this;
}

Layer& Layer::offset(double dx, double dy) {
  dx_ = dx;
  dy_ = dy;
  return *this;
}

Layer& Layer::opacity(double alpha) {
  opacity_ = alpha;
  return *this;
}

Layer& Layer::hidden(bool v) {
  visible_ = !v;
  return *this;
}

// The constructor is private, so make_unique cannot reach it. Holding layers by pointer keeps the
// returned reference good while the vector grows.
Layer& Layer::objects(const std::string& name) {
  if (!group_) fail("layer " + name_ + " is no group");
  layers_.push_back(std::unique_ptr<Layer>(new Layer(*map_, map_->nextLayer(), name, false)));
  return *layers_.back();
}

Layer& Layer::group(const std::string& name) {
  if (!group_) fail("layer " + name_ + " is no group");
  layers_.push_back(std::unique_ptr<Layer>(new Layer(*map_, map_->nextLayer(), name, true)));
  return *layers_.back();
}

// Single entry point for new objects. The group test comes before nextObject(), so a refused call
// uses up no id. Callers check their arguments before calling, because the object is in the layer
// from here on.
Object& Layer::add(Object::Kind kind, const std::string& tag) {
  if (group_) fail("layer " + name_ + " is a group: put objects on an object layer");
  objects_.push_back(std::unique_ptr<Object>(new Object(*map_, map_->nextObject(), kind, tag)));
  return *objects_.back();
}

Object& Layer::tile(const std::string& tag, TileRef tile, Point c) {
  requireTag(tag);
  if (!tile.tileset) fail("a tile object needs a tileset");
  // Throws for an unknown tile id, and does so before the object exists.
  const TileInfo& info = tile.info();
  Object& o = add(Object::Kind::tile, tag);
  o.tile_ = tile;
  o.centre_ = c;
  o.width_ = info.width;
  o.height_ = info.height;
  return o;
}

Object& Layer::animated(const std::string& tag, const Tileset& ts, const std::string& animation, Point c) {
  // The name is resolved before tile() runs, so an unknown animation throws without leaving an
  // object behind.
  return tile(tag, TileRef{&ts, ts.animationTile(animation).id}, c);
}

Object& Layer::rect(const std::string& tag, Point c, double width, double height) {
  requireTag(tag);
  Object& o = add(Object::Kind::rect, tag);
  o.centre_ = c;
  o.width_ = width;
  o.height_ = height;
  return o;
}

Object& Layer::polygon(const std::string& tag, std::vector<Point> corners) {
  requireTag(tag);
  if (corners.size() < 3) fail("a polygon needs at least 3 corners");
  Object& o = add(Object::Kind::polygon, tag);
  o.points_ = std::move(corners);
  // The centre of the bounds, not the centre of mass; box() can already be used because the points
  // are set.
  o.centre_ = o.box().centre();
  return o;
}

Object& Layer::path(const std::string& name, std::vector<Point> points, std::optional<double> seconds) {
  if (points.size() < 2) fail("path " + name + " needs at least 2 points");
  map_->claimPathName(name);
  // Paths carry no tag and are no sprites, so they do not count in any tag's positions.
  Object& o = add(Object::Kind::polyline, "");
  o.name_ = name;
  o.points_ = std::move(points);
  o.centre_ = o.points_.front();
  // Without a duration the path gets no pathTime field at all.
  if (seconds) o.pathTime(*seconds);
  return o;
}

// The bodies are tested at this moment, so call staticBody() or its like on both objects before
// joining them. "joint" is not one of kTags and is therefore not put through requireTag(). The
// joint itself is a point object that refers to the two by id.
Object& Layer::joint(const std::string& name, JointType type, const Object& a, const Object& b, Point anchor) {
  if (!a.hasBody() || !b.hasBody()) fail("joint " + name + ": both objects need bodies");
  Object& o = add(Object::Kind::point, "joint");
  o.name_ = name;
  o.centre_ = anchor;
  o.field("jointType", std::string(jointTypeName(type)));
  o.objectField("bodyA", a);
  o.objectField("bodyB", b);
  return o;
}

json Layer::toJson() const {
  json l;
  l["id"] = id_;
  l["name"] = name_;
  l["opacity"] = num(opacity_);
  l["visible"] = visible_;
  l["x"] = 0;
  l["y"] = 0;
  // Offsets and parallax are written only when they differ from 0 and 1, the values Tiled assumes
  // for a missing key.
  if (dx_ != 0) l["offsetx"] = num(dx_);
  if (dy_ != 0) l["offsety"] = num(dy_);
  if (px_ != 1) l["parallaxx"] = num(px_);
  if (py_ != 1) l["parallaxy"] = num(py_);
  if (group_) {
    l["type"] = "group";
    l["layers"] = json::array();
    for (const auto& child : layers_) l["layers"].push_back(child->toJson());
  } else {
    l["type"] = "objectgroup";
    l["draworder"] = "index";  // Tiled draws in object order, as the game does
    l["objects"] = json::array();
    for (const auto& o : objects_) l["objects"].push_back(o->toJson());
  }
  return l;
}

// --- map --------------------------------------------------------------------------------

Map::Map(std::string name, std::filesystem::path assetsRoot) : name_(std::move(name)), assetsRoot_(std::move(assetsRoot)) {}

Map& Map::size(double width, double height) {
  width_ = width;
  height_ = height;
  return *this;
}

Map& Map::background(const std::string& rgb) {
  // The length is tested first, so rgb[0] and the range after it exist. Digits may be upper or
  // lower case.
  bool ok = rgb.size() == 7 && rgb[0] == '#' &&
            std::all_of(rgb.begin() + 1, rgb.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  if (!ok) fail("background colour " + rgb + " is not #RRGGBB");
  background_ = rgb;
  return *this;
}

// Loads a tileset on first use and hands out the same one afterwards. Objects keep a plain pointer
// to it, so it lives behind a unique_ptr and does not move when more are added.
const Tileset& Map::tileset(const std::string& name) {
  for (const auto& ts : tilesets_)
    if (ts->name() == name) return *ts;
  tilesets_.push_back(std::make_unique<Tileset>(Tileset::load(assetsRoot_, name)));
  return *tilesets_.back();
}

// Names must differ because tileset() searches by name; a second of the same name could never be
// reached that way.
Tileset& Map::embeddedTileset(const std::string& name) {
  for (const auto& ts : tilesets_)
    if (ts->name() == name) fail("tileset name " + name + " is used twice");
  auto ts = std::make_unique<Tileset>();
  ts->name_ = name;
  ts->embedded_ = true;
  ts->assetsRoot_ = assetsRoot_;
  tilesets_.push_back(std::move(ts));
  return *tilesets_.back();
}

// Gids start at 1, since 0 means no tile, and each tileset takes its whole span: after spans of 10
// and 6 the third starts at 17. The sum is made afresh on each call, so adding tiles to an
// embedded tileset leaves no stale number. Tilesets are matched by address, so one obtained from
// Tileset::load() directly is refused.
std::int64_t Map::firstGid(const Tileset& ts) const {
  std::int64_t gid = 1;
  for (const auto& t : tilesets_) {
    if (t.get() == &ts) return gid;
    gid += t->gidSpan();
  }
  fail("tileset " + ts.name() + " does not belong to map " + name_);
}

Layer& Map::objects(const std::string& name) {
  layers_.push_back(std::unique_ptr<Layer>(new Layer(*this, nextLayer(), name, false)));
  return *layers_.back();
}

Layer& Map::group(const std::string& name) {
  layers_.push_back(std::unique_ptr<Layer>(new Layer(*this, nextLayer(), name, true)));
  return *layers_.back();
}

void Map::claimPathName(const std::string& name) {
  if (name.empty()) fail("a path needs a name");
  if (std::find(pathNames_.begin(), pathNames_.end(), name) != pathNames_.end())
    fail("path name " + name + " is used twice");
  pathNames_.push_back(name);
}

// Visits objects depth first in file order. A layer holds either objects or child layers, so the
// order of the two loops does not matter. The inner function is a named std::function because it
// calls itself.
void Map::walk(const std::function<void(const Object&, const Layer&)>& visit) const {
  std::function<void(const Layer&)> layer = [&](const Layer& l) {
    for (const auto& o : l.objectList()) visit(*o, l);
    for (const auto& child : l.layers()) layer(*child);
  };
  for (const auto& l : layers_) layer(*l);
}

std::vector<const Object*> Map::sprites() const {
  std::vector<const Object*> out;
  walk([&](const Object& o, const Layer&) {
    if (o.isSprite()) out.push_back(&o);
  });
  return out;
}

std::vector<const Object*> Map::spritesByTag(const std::string& tag) const {
  std::vector<const Object*> out;
  for (const Object* o : sprites())
    if (o->tag() == tag) out.push_back(o);
  return out;
}

// The third SOLID gives 3. The object is matched by address; 0 means it is no sprite of this map,
// as for a path or a joint.
int Map::position(const Object& sprite) const {
  auto list = spritesByTag(sprite.tag());
  auto it = std::find(list.begin(), list.end(), &sprite);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin()) + 1;
}

// Ids start at 1, so a course entry left at id 0 finds nothing and gets null.
const Object* Map::findObject(int id) const {
  const Object* found = nullptr;
  walk([&](const Object& o, const Layer&) {
    if (o.id() == id) found = &o;
  });
  return found;
}

std::string Map::listing() const {
  std::ostringstream out;
  std::map<std::string, int> counts;
  walk([&](const Object& o, const Layer& l) {
    // The counter goes up before it is printed, so the numbers agree with position().
    if (o.isSprite())
      out << o.tag() << ' ' << ++counts[o.tag()];
    else
      out << (o.kind() == Object::Kind::polyline ? "path" : "joint");
    out << "  id " << o.id();
    if (!o.objectName().empty()) out << "  \"" << o.objectName() << '"';
    if (const json* my = o.property("myName"); my && my->is_string()) out << "  myName " << my->get<std::string>();
    out << "  (" << l.name() << ")\n";
  });
  return out.str();
}

// Floors are found by the id of their object, so both must already be in the course. The hop is
// stored as two indices into floors, which means that list must not be reordered afterwards.
Map& Map::hop(const Object& from, const Object& to) {
  auto index = [&](const Object& o) {
    for (std::size_t i = 0; i < course_.floors.size(); ++i)
      if (course_.floors[i].objectId == o.id()) return i;
    fail("object " + std::to_string(o.id()) + " is no floor made by the kit");
  };
  course_.hop(index(from), index(to));
  return *this;
}

std::vector<std::string> Map::check() const {
  // A copy, so names and bounds refreshed here do not flow back and check() can run again after
  // changes.
  Course c = course_;
  // Builds the name a warning begins with: tag, position, then the object's own name, else the
  // fallback, as in SOLID 3 "far" or COLLECT 2 coin. Without an object the fallback stands alone.
  auto label = [&](int id, const std::string& fallback) {
    const Object* o = findObject(id);
    if (!o) return fallback;
    std::string l = o->tag() + " " + std::to_string(position(*o));
    if (!o->objectName().empty()) l += " \"" + o->objectName() + "\"";
    else if (!fallback.empty()) l += " " + fallback;
    return l;
  };
  for (auto& f : c.floors)
    if (const Object* o = findObject(f.objectId)) {
      Box b = o->box();
      // Takes the bounds as they are now, so a size() or rotation() after the floor was registered
      // counts. Floors without an object keep the numbers they were given.
      f = {label(f.objectId, ""), b.left, b.right, b.top, b.bottom, f.solid, f.objectId};
    }
  for (auto& m : c.markers)
    if (const Object* o = findObject(m.objectId)) {
      m.name = label(m.objectId, m.name);
      m.box = o->box();
    }
  for (auto& e : c.enemies)
    if (findObject(e.objectId)) e.name = label(e.objectId, e.name);
  // The player stands where the level starts; the goal is the sensor that shows the flag.
  for (const Object* o : sprites()) {
    const json* animation = o->property("animation");
    // A start or goal set by the author is kept; otherwise the first match in document order is
    // taken.
    if (o->tag() == "MAINCHAR" && !c.start) c.start = Course::Marker{label(o->id(), "start"), o->box(), o->id()};
    if (animation && *animation == "goalflag" && !c.goal) c.goal = Course::Marker{label(o->id(), "goal"), o->box(), o->id()};
  }
  // Every solid body that walks a path but the enemies, at its places along the path (each
  // 25 units of it): the path moves the sprite by its change from the first point.
  for (const Object* o : sprites()) {
    const json* path = o->property("path");
    const json* sensor = o->property("isSensor");
    const bool enemy = std::any_of(c.enemies.begin(), c.enemies.end(), [&](const auto& e) { return e.objectId == o->id(); });
    // A sensor stops nobody, and enemies have their own list in the course, so neither is treated
    // as a lift.
    if (!o->hasBody() || !path || !path->is_string() || (sensor && *sensor == true) || enemy) continue;
    const Object* line = nullptr;
    walk([&](const Object& p, const Layer&) {
      if (p.kind() == Object::Kind::polyline && p.objectName() == path->get<std::string>()) line = &p;
    });
    if (!line || line->points().empty()) continue;
    Course::Mover m{label(o->id(), ""), {}, o->id(), path->get<std::string>()};
    const Box home = o->box();
    const Point first = line->points().front();
    auto at = [&](Point p) {
      // Shifts the whole box by the change from the path's first point, so the sprite need not sit
      // on the path itself.
      const double dx = p.x - first.x, dy = p.y - first.y;
      m.along.push_back({home.left + dx, home.top + dy, home.right + dx, home.bottom + dy});
    };
    at(first);
    for (std::size_t i = 1; i < line->points().size(); ++i) {
      const Point a = line->points()[i - 1], b = line->points()[i];
      // A 60 unit segment gets ceil(2.4) = 3 steps of 20. The minimum of 1 still gives a sample
      // where two points coincide.
      const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / 25)));
      // k starts at 1 because the segment's first point was already added by the step before.
      for (int k = 1; k <= steps; ++k) at({a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
    }
    c.movers.push_back(std::move(m));
  }
  auto out = checkCourse(c);
  // A goal that moves can come to a player who only waits, so the course proves nothing.
  if (c.goal)
    if (const Object* o = findObject(c.goal->objectId))
      if (const json* path = o->property("path"); path && path->is_string())
        out.push_back(c.goal->name + ": the goal walks path \"" + path->get<std::string>() +
                      "\", so it may come to a player who never moves: give it a place of its own");
  for (const Object* o : sprites())
    if (o->hasBody() && o->elementCount() == 0)
      out.push_back(label(o->id(), "") + ": no body: its tile's collision shapes are all of kinds the loader does not read");
  // Runs last so that excuses can match the warnings added above as well as those of
  // checkCourse(). Each excuse removes its lines before the next is tried, so a second one for the
  // same line is reported as matching nothing.
  for (const auto& [warning, why] : excuses_) {
    // True when the line begins with the text. A short one reaches further than it seems: "SOLID
    // 3" also covers lines that begin with "SOLID 30".
    const auto excused = [&w = warning](const std::string& line) { return line.rfind(w, 0) == 0; };
    if (std::none_of(out.begin(), out.end(), excused))
      out.push_back("the excuse for \"" + warning + "\" matches no warning: take it out");
    else if (why.empty() || why.find('\n') != std::string::npos)
      out.push_back("the excuse for \"" + warning + "\" needs its reason in one line");
    else
      std::erase_if(out, excused);
  }
  return out;
}

Map& Map::excuse(std::string warning, std::string why) {
  excuses_.emplace_back(std::move(warning), std::move(why));
  return *this;
}

json Map::toJson() const {
  json m;
  m["type"] = "map";
  m["version"] = "1.8";
  m["tiledversion"] = "1.8.2";
  m["orientation"] = "orthogonal";
  m["renderorder"] = "right-down";
  m["infinite"] = false;
  m["compressionlevel"] = -1;
  m["tilewidth"] = kTileSize;
  m["tileheight"] = kTileSize;
  // Rounds up so that no content is cut: a width of 490 gives 30.6 and so 31 tiles.
  m["width"] = static_cast<int>(std::ceil(width_ / kTileSize));
  m["height"] = static_cast<int>(std::ceil(height_ / kTileSize));
  if (!background_.empty()) m["backgroundcolor"] = background_;
  // The counters stand one past the last id given out, which is where Tiled goes on numbering.
  m["nextobjectid"] = nextObjectId_;
  m["nextlayerid"] = nextLayerId_;
  m["tilesets"] = json::array();
  for (const auto& ts : tilesets_) {
    // A tileset with its own file is only referred to, by a path relative to the map; an embedded
    // one is written out in full.
    json entry = ts->embedded() ? ts->embeddedJson() : json{{"source", "tilesets/" + ts->name() + ".tsj"}};
    entry["firstgid"] = firstGid(*ts);
    m["tilesets"].push_back(entry);
  }
  m["layers"] = json::array();
  for (const auto& l : layers_) m["layers"].push_back(l->toJson());
  return m;
}

// The library keeps object keys sorted, so the order in which fields are set above does not affect
// the text.
std::string Map::text() const { return toJson().dump(1) + "\n"; }

}  // namespace leveldoc
