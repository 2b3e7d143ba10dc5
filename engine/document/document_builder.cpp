#include "engine/document/document_builder.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/document/asset_paths.h"
#include "engine/document/document_ahead.h"
#include "engine/document/document_messages.h"
#include "engine/document/tiled_json.h"
#include "engine/document/tiled_tileset.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace engine {

namespace fs = std::filesystem;
using tiled::json;
using tiled::Properties;

namespace {

constexpr double kMaxCoord = 1e7;
constexpr double kMaxSize = 1e6;
constexpr int kMaxDepth = 32;
constexpr std::uint32_t kGidMask = 0x0FFFFFFFu;
constexpr std::uint32_t kFlipH = 0x80000000u, kFlipV = 0x40000000u, kFlipD = 0x20000000u;
// Smallest element the physics engine is given: smaller ones have no usable mass.
constexpr double kMinSide = 0.5, kMinArea = 0.5;

struct Vec {
  double x = 0, y = 0;
};

Vec rotated(Vec v, double deg) {
  double r = deg * M_PI / 180.0, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

std::string fmtNum(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A convex polygon of 3 to 8 corners with some area, as the physics engine takes it.
bool usablePolygon(std::vector<Vec> pts, std::string& why) {
  // Drop repeated corners (a closing point equal to the first included).
  std::vector<Vec> p;
  for (const auto& v : pts) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
      why = "a corner that is not a finite number";
      return false;
    }
    if (!p.empty() && std::hypot(v.x - p.back().x, v.y - p.back().y) < kMinSide) continue;
    p.push_back(v);
  }
  while (p.size() > 1 && std::hypot(p.front().x - p.back().x, p.front().y - p.back().y) < kMinSide) p.pop_back();
  if (p.size() < 3) {
    why = "fewer than 3 distinct corners";
    return false;
  }
  if (p.size() > 8) {
    why = std::to_string(p.size()) + " corners (at most 8)";
    return false;
  }
  double area = 0, turning = 0;
  int sign = 0;
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec& a = p[i];
    const Vec& b = p[(i + 1) % n];
    const Vec& c = p[(i + 2) % n];
    area += a.x * b.y - b.x * a.y;
    double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    int s = cross > 1e-6 ? 1 : (cross < -1e-6 ? -1 : 0);
    if (s == 0 || (sign != 0 && s != sign)) {
      why = "a concave or degenerate outline";
      return false;
    }
    sign = s;
    double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
    turning += std::atan2(cross, dot);
  }
  if (std::fabs(std::fabs(turning) - 2 * M_PI) > 1e-3) {
    why = "an outline that crosses itself";
    return false;
  }
  if (std::fabs(area) / 2 < kMinArea) {
    why = "no area";
    return false;
  }
  return true;
}

const FieldValue* prop(const Properties& props, const std::string& name) {
  const tiled::Property* p = tiled::findProperty(props, name);
  return p ? &p->value : nullptr;
}

}  // namespace

class DocumentBuilder::Run {
 public:
  Run(Engine& engine, const DocumentConfig& config, physics::World* world, LevelDocument& doc,
      DocumentMessages& msgs, const AssetRoot& root, fs::path mapFile)
      : engine_(engine), config_(config), world_(world), doc_(doc), msgs_(msgs), root_(root),
        mapFile_(std::move(mapFile)), mapDir_(mapFile_.parent_path()) {}

  bool build(const std::string& text) { return build(json::parse(text, nullptr, false), nullptr); }
  // read: the map's tilesets already read (ahead, on another thread), with their lines held.
  bool build(json map, std::vector<ReadTileset>* read);

 private:
  struct Ctx {
    double ox = 0, oy = 0, opacity = 1;
    bool visible = true;
    double fx = 1, fy = 1;
    std::shared_ptr<ParallaxLayer> parallax;
    std::string name;
    int depth = 0;
  };
  struct PendingPath {
    std::shared_ptr<DocumentSprite> sprite;
    std::string name;
    int objectRef = 0;
    std::string desc;
  };
  struct PendingJoint {
    int id = 0;
    std::string name, desc;
    Properties props;
    Vec anchor;
  };
  struct Element {
    physics::ElementDef def;
    std::string what;          // for messages: "its box", "collision shape 2 of its tile"
    bool ownSensor = false;    // the shape gives its own isSensor
  };

  void readTilesets(const json& map, std::vector<ReadTileset>* read);
  void walkLayers(const json& layers, const Ctx& ctx);
  void readLayer(const json& layer, const Ctx& outer);
  void readObject(const json& o, const Ctx& ctx);
  void readPath(const json& o, const Ctx& ctx, int id, const std::string& name, const std::string& desc,
                const Properties& props);
  void makeSprite(const json& o, const Ctx& ctx, int id, const std::string& name, const std::string& desc,
                  std::string cls, Properties props);
  void readPathSettings(DocumentSprite& s, const Properties& props, const std::string& desc);
  void makeBody(DocumentSprite& s, const Properties& props, const std::string& desc, std::vector<Element> elements);
  void resolvePaths();
  void makeJoints();

  double coord(const json& o, const char* key, const std::string& desc);
  double size(const json& o, const char* key, const std::string& desc);
  std::optional<double> numProp(const Properties& props, const std::string& name, const std::string& desc);
  std::optional<bool> boolProp(const Properties& props, const std::string& name, const std::string& desc);
  std::optional<std::string> strProp(const Properties& props, const std::string& name, const std::string& desc);
  const tiled::Tileset* tilesetFor(std::uint32_t gid) const;

  Engine& engine_;
  const DocumentConfig& config_;
  physics::World* world_;
  LevelDocument& doc_;
  DocumentMessages& msgs_;
  const AssetRoot& root_;
  fs::path mapFile_, mapDir_;
  std::vector<tiled::Tileset> tilesets_;  // by firstgid
  std::vector<PendingPath> pendingPaths_;
  std::vector<PendingJoint> pendingJoints_;
  std::set<std::string> reportedImages_;
  std::set<std::string> reportedTags_;
  int bodiesWithoutWorld_ = 0;
};

double DocumentBuilder::Run::coord(const json& o, const char* key, const std::string& desc) {
  const json* v = tiled::member(o, key);
  if (!v) return 0;
  double d = v->is_number() ? v->get<double>() : NAN;
  if (!std::isfinite(d) || std::fabs(d) > kMaxCoord) {
    msgs_.add(desc + ": " + key + " is not a usable number; 0 used");
    return 0;
  }
  return d;
}

double DocumentBuilder::Run::size(const json& o, const char* key, const std::string& desc) {
  const json* v = tiled::member(o, key);
  if (!v) return 0;
  double d = v->is_number() ? v->get<double>() : NAN;
  if (!std::isfinite(d) || d < 0 || d > kMaxSize) {
    msgs_.add(desc + ": " + key + " is not a usable size; 0 used");
    return 0;
  }
  return d;
}

std::optional<double> DocumentBuilder::Run::numProp(const Properties& props, const std::string& name,
                                                    const std::string& desc) {
  const FieldValue* v = prop(props, name);
  if (!v) return std::nullopt;
  if (const double* d = std::get_if<double>(v)) return *d;
  msgs_.add(desc + ": property " + inQuotes(name) + " must be a number; ignored");
  return std::nullopt;
}

std::optional<bool> DocumentBuilder::Run::boolProp(const Properties& props, const std::string& name,
                                                   const std::string& desc) {
  const FieldValue* v = prop(props, name);
  if (!v) return std::nullopt;
  if (const bool* b = std::get_if<bool>(v)) return *b;
  msgs_.add(desc + ": property " + inQuotes(name) + " must be a bool; ignored");
  return std::nullopt;
}

std::optional<std::string> DocumentBuilder::Run::strProp(const Properties& props, const std::string& name,
                                                         const std::string& desc) {
  const FieldValue* v = prop(props, name);
  if (!v) return std::nullopt;
  if (const std::string* s = std::get_if<std::string>(v)) return *s;
  msgs_.add(desc + ": property " + inQuotes(name) + " must be a string; ignored");
  return std::nullopt;
}

const tiled::Tileset* DocumentBuilder::Run::tilesetFor(std::uint32_t gid) const {
  const tiled::Tileset* found = nullptr;
  for (const auto& ts : tilesets_)
    if (ts.firstGid <= static_cast<std::int64_t>(gid)) found = &ts;
  return found;
}

void DocumentBuilder::Run::readTilesets(const json& map, std::vector<ReadTileset>* read) {
  const json* list = tiled::array(map, "tilesets");
  if (!list) return;
  std::size_t n = 0;
  for (const auto& entry : *list) {
    tiled::Tileset ts;
    if (read && n < read->size()) {
      (*read)[n].lines.tellInto(msgs_);
      ts = std::move((*read)[n++].tileset);
    } else {
      ts = tiled::loadTileset(entry, mapDir_, root_, msgs_.file(), msgs_);
    }
    if (ts.firstGid <= 0) {
      msgs_.add("tileset " + inQuotes(ts.source) + " " + ts.whyNot + "; left out");
      continue;
    }
    bool clash = std::any_of(tilesets_.begin(), tilesets_.end(), [&](const auto& t) { return t.firstGid == ts.firstGid; });
    if (clash) {
      msgs_.add("tileset " + inQuotes(ts.source) + " has the firstgid of another tileset; left out");
      continue;
    }
    tilesets_.push_back(std::move(ts));
  }
  std::sort(tilesets_.begin(), tilesets_.end(), [](const auto& a, const auto& b) { return a.firstGid < b.firstGid; });
}

bool DocumentBuilder::Run::build(json map, std::vector<ReadTileset>* read) {
  if (map.is_discarded()) {
    msgs_.add("not valid JSON; refused");
    return false;
  }
  // Tiled writes "type": "map"; files of older versions lack it but have an orientation.
  bool typed = tiled::str(map, "type") == "map";
  bool older = !tiled::member(map, "type") && tiled::member(map, "orientation");
  if (!map.is_object() || !(typed || older) || !tiled::array(map, "layers")) {
    msgs_.add("not a Tiled map (no \"type\": \"map\" with \"layers\"); refused");
    return false;
  }
  std::string orientation = tiled::str(map, "orientation", "orthogonal");
  if (orientation != "orthogonal") {
    msgs_.add("a map of orientation " + inQuotes(orientation) + ", which is not read (only orthogonal maps); refused");
    return false;
  }

  doc_.layer_ = engine_.stage().root().make<Group>();
  std::string bg = tiled::str(map, "backgroundcolor");
  if (!bg.empty()) {
    if (auto c = tiled::parseColor(bg)) {
      doc_.background_ = doc_.layer_->make<RectShape>(engine_.stage().contentWidth(), engine_.stage().contentHeight(), *c);
      doc_.background_->setAnchor(0, 0);
    } else {
      msgs_.add("background colour " + inQuotes(bg) + " is not a colour; none made");
    }
  }

  readTilesets(map, read);
  walkLayers(*tiled::array(map, "layers"), Ctx{});
  resolvePaths();
  makeJoints();

  for (const auto& ts : tilesets_)
    if (!ts.ok && !ts.reported) msgs_.add("tileset " + inQuotes(ts.source) + " " + ts.whyNot + " (no object uses it)");
  if (bodiesWithoutWorld_ > 0)
    msgs_.add(std::to_string(bodiesWithoutWorld_) + " object(s) ask for a body, but the document was loaded without a physics world; none made");
  return true;
}

void DocumentBuilder::Run::walkLayers(const json& layers, const Ctx& ctx) {
  for (const auto& layer : layers) readLayer(layer, ctx);
}

void DocumentBuilder::Run::readLayer(const json& layer, const Ctx& outer) {
  std::string name = tiled::str(layer, "name");
  std::string type = tiled::str(layer, "type");
  std::string desc = "layer " + inQuotes(name);
  if (outer.depth >= kMaxDepth) {
    msgs_.add(desc + ": nested more than " + std::to_string(kMaxDepth) + " groups deep; left out");
    return;
  }
  if (type == "tilelayer" || type == "imagelayer") {
    msgs_.add(desc + ": a " + (type == "tilelayer" ? std::string("tile") : std::string("image")) +
              " layer, which is not read (put sprites on object layers); left out");
    return;
  }
  if (type != "objectgroup" && type != "group") {
    msgs_.add(desc + ": a layer of type " + inQuotes(type) + ", which is not read; left out");
    return;
  }
  Ctx ctx = outer;
  ctx.name = name;
  ctx.depth = outer.depth + 1;
  ctx.ox += coord(layer, "offsetx", desc) + coord(layer, "x", desc);
  ctx.oy += coord(layer, "offsety", desc) + coord(layer, "y", desc);
  ctx.opacity *= std::clamp(tiled::num(layer, "opacity", 1), 0.0, 1.0);
  ctx.visible = ctx.visible && tiled::flag(layer, "visible", true);
  if (!tiled::str(layer, "tintcolor").empty()) msgs_.add(desc + ": its tint colour is not applied");
  double px = tiled::num(layer, "parallaxx", 1), py = tiled::num(layer, "parallaxy", 1);
  if (std::fabs(px) > 1e3 || std::fabs(py) > 1e3) {
    msgs_.add(desc + ": parallax factor out of range; 1 used");
    px = py = 1;
  }
  if (px != 1 || py != 1) {
    ctx.fx *= px;
    ctx.fy *= py;
    if (outer.parallax) {
      msgs_.add(desc + ": a parallax layer inside parallax layer " + inQuotes(outer.parallax->name()) +
                "; its sprites move with that one, at the factors multiplied");
    } else {
      if (doc_.parallaxByName(name))
        msgs_.add(desc + ": a second parallax layer of this name; parallaxByName finds the first");
      ctx.parallax = std::make_shared<ParallaxLayer>(name, px, py);
      doc_.parallax_.push_back(ctx.parallax);
    }
  }
  if (type == "group") {
    if (const json* inner = tiled::array(layer, "layers")) walkLayers(*inner, ctx);
    return;
  }
  if (const json* objects = tiled::array(layer, "objects"))
    for (const auto& o : *objects) readObject(o, ctx);
}

void DocumentBuilder::Run::readObject(const json& o, const Ctx& ctx) {
  int id = static_cast<int>(tiled::integer(o, "id", 0, 0x7FFFFFFF).value_or(0));
  std::string name = tiled::str(o, "name");
  std::string desc = "object " + std::to_string(id) + (name.empty() ? "" : " " + inQuotes(name)) + " in layer " +
                     inQuotes(ctx.name);
  if (!o.is_object()) {
    msgs_.add("an entry of layer " + inQuotes(ctx.name) + " is not an object; left out");
    return;
  }
  if (tiled::member(o, "template")) {
    msgs_.add(desc + ": a template instance, which is not read (export with detached templates); left out");
    return;
  }
  std::string cls = tiled::className(o);
  Properties props = tiled::readProperties(o, desc, msgs_, msgs_.file());
  if (tiled::array(o, "polyline")) {
    readPath(o, ctx, id, name, desc, props);
    return;
  }
  if (cls == "joint") {
    PendingJoint j;
    j.id = id;
    j.name = name;
    j.desc = desc;
    j.props = std::move(props);
    Vec origin{coord(o, "x", desc) + ctx.ox, coord(o, "y", desc) + ctx.oy};
    Vec half = rotated({size(o, "width", desc) / 2, size(o, "height", desc) / 2}, tiled::num(o, "rotation", 0));
    j.anchor = {origin.x + half.x, origin.y + half.y};
    pendingJoints_.push_back(std::move(j));
    return;
  }
  const char* unsupported = nullptr;
  if (tiled::flag(o, "point", false))
    unsupported = "a point";
  else if (tiled::flag(o, "ellipse", false))
    unsupported = "an ellipse";
  else if (tiled::member(o, "text"))
    unsupported = "a text object";
  if (unsupported && !tiled::member(o, "gid")) {
    msgs_.add(desc + ": " + unsupported + ", which is not read; left out");
    return;
  }
  makeSprite(o, ctx, id, name, desc, std::move(cls), std::move(props));
}

void DocumentBuilder::Run::readPath(const json& o, const Ctx& ctx, int id, const std::string& name,
                                    const std::string& desc, const Properties& props) {
  if (name.empty()) {
    msgs_.add(desc + ": a polyline without a name, which no sprite can walk; left out");
    return;
  }
  if (doc_.paths_->count(name)) {
    msgs_.add(desc + ": a second path named " + inQuotes(name) + "; the first one is kept");
    return;
  }
  Vec origin{coord(o, "x", desc) + ctx.ox, coord(o, "y", desc) + ctx.oy};
  double rot = tiled::num(o, "rotation", 0);
  std::vector<DocumentPath::Point> pts;
  bool bad = false;
  for (const auto& p : *tiled::array(o, "polyline")) {
    auto x = tiled::optNum(p, "x"), y = tiled::optNum(p, "y");
    if (!x || !y || std::fabs(*x) > kMaxCoord || std::fabs(*y) > kMaxCoord) {
      bad = true;
      continue;
    }
    Vec v = rotated({*x, *y}, rot);
    pts.push_back({origin.x + v.x, origin.y + v.y});
  }
  if (bad) msgs_.add(desc + ": path points that are not usable numbers were left out");
  if (pts.size() < 2) {
    msgs_.add(desc + ": a path of fewer than 2 points; left out");
    return;
  }
  std::optional<double> time = numProp(props, "pathTime", desc);
  if (time && !(*time > 0 && *time < 1e7)) {
    msgs_.add(desc + ": pathTime " + fmtNum(*time) + " is not a positive time; ignored");
    time.reset();
  }
  (*doc_.paths_)[name] = std::make_shared<DocumentPath>(name, id, std::move(pts), time);
}

void DocumentBuilder::Run::makeSprite(const json& o, const Ctx& ctx, int id, const std::string& name,
                                      const std::string& desc, std::string cls, Properties props) {
  auto s = std::make_shared<DocumentSprite>();
  s->objectId_ = id;
  s->layerName_ = ctx.name;
  s->setName(name);

  double x = coord(o, "x", desc), y = coord(o, "y", desc);
  double w = size(o, "width", desc), h = size(o, "height", desc);
  double rot = tiled::num(o, "rotation", 0);
  rot = std::fmod(rot, 360.0);

  // The origin's place in the box, as fractions; rectangles and polygons have theirs top left.
  double ax = 0, ay = 0;
  Vec centreLocal;  // centre relative to (x, y) before rotation
  std::vector<Element> elements;
  bool flipH = false, flipV = false, tileHasShapes = false;
  const tiled::Tileset* ts = nullptr;
  std::optional<tiled::Tileset::View> tile;

  if (const json* g = tiled::member(o, "gid")) {
    auto raw = tiled::integer(o, "gid", 0, 0xFFFFFFFFll);
    if (!raw) {
      msgs_.add(desc + ": gid " + g->dump() + " is not a tile number; shown without an image");
    } else {
      auto gid = static_cast<std::uint32_t>(*raw);
      flipH = gid & kFlipH;
      flipV = gid & kFlipV;
      if (gid & kFlipD) msgs_.add(desc + ": a diagonal flip, which is not read; ignored");
      std::uint32_t plain = gid & kGidMask;
      ts = plain ? tilesetFor(plain) : nullptr;
      if (!ts) {
        msgs_.add(desc + ": tile " + std::to_string(plain) + " is in no tileset; shown without an image");
      } else if (!ts->ok) {
        if (!ts->reported)
          msgs_.add(desc + ": tileset " + inQuotes(ts->source) + " " + ts->whyNot +
                    "; its tile objects are shown without images");
        ts->reported = true;
        ts = nullptr;
      } else {
        tile = ts->tile(plain - ts->firstGid);
        if (!tile) {
          msgs_.add(desc + ": tileset " + inQuotes(ts->source) + " has no tile " + std::to_string(plain - ts->firstGid) +
                    "; shown without an image");
          ts = nullptr;
        }
      }
    }
    if (ts) {
      ax = ts->originX;
      ay = ts->originY;
    } else {
      ax = 0;
      ay = 1;  // Tiled's default for tile objects
    }
    centreLocal = {(0.5 - ax) * w, (0.5 - ay) * h};
    if (tile && tile->meta) {
      if (cls.empty()) cls = tile->meta->cls;
      Properties merged = tile->meta->props;
      tiled::mergeProperties(merged, props);
      props = std::move(merged);
    }
  } else if (const json* poly = tiled::array(o, "polygon")) {
    std::vector<Vec> pts;
    for (const auto& p : *poly) {
      auto px = tiled::optNum(p, "x"), py = tiled::optNum(p, "y");
      if (px && py && std::fabs(*px) <= kMaxCoord && std::fabs(*py) <= kMaxCoord) pts.push_back({*px, *py});
    }
    if (pts.size() != poly->size()) msgs_.add(desc + ": polygon points that are not usable numbers were left out");
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (!pts.empty()) {
      minX = maxX = pts[0].x;
      minY = maxY = pts[0].y;
      for (const auto& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
      }
    }
    w = maxX - minX;
    h = maxY - minY;
    centreLocal = {(minX + maxX) / 2, (minY + maxY) / 2};
    std::vector<physics::Point> corners;
    for (const auto& p : pts) corners.push_back({p.x - centreLocal.x, p.y - centreLocal.y});
    elements.push_back({physics::ElementDef::polygon(std::move(corners)), "its polygon", false});
  } else {
    centreLocal = {w / 2, h / 2};
  }

  // Tiled turns the object about its origin; the sprite turns about its centre.
  Vec c = rotated(centreLocal, rot);
  s->setPosition(x + c.x + ctx.ox, y + c.y + ctx.oy);
  s->setRotation(rot);
  s->setSize(w, h);
  if (flipH) s->setXScale(-1);
  if (flipV) s->setYScale(-1);
  s->setVisible(ctx.visible && tiled::flag(o, "visible", true));
  s->setAlpha(ctx.opacity);

  // Tag.
  if (cls.empty()) cls = config_.untaggedTag;
  if (!config_.tags.empty() && !cls.empty() &&
      std::find(config_.tags.begin(), config_.tags.end(), cls) == config_.tags.end() &&
      reportedTags_.insert(cls).second)
    msgs_.add(desc + ": class " + inQuotes(cls) + " is not one of the game's tags; kept under it");
  s->tag_ = cls;

  for (const auto& p : props) s->fields().set(p.name, p.value);

  // Image.
  if (tile) {
    s->setFile(tile->image.file);
    s->setSource({tile->image.sx, tile->image.sy, tile->image.sw, tile->image.sh});
    s->shownWidth_ = tile->image.width;
    s->shownHeight_ = tile->image.height;
    s->animations_ = ts->animations;
    double kx = tile->image.width > 0 ? w / tile->image.width : 1;
    double ky = tile->image.height > 0 ? h / tile->image.height : 1;
    auto toBody = [&](Vec p) {
      physics::Point q{p.x * kx - w / 2, p.y * ky - h / 2};
      if (flipH) q.x = -q.x;
      if (flipV) q.y = -q.y;
      return q;
    };
    if (tile->meta && !tile->meta->shapes.empty()) {
      tileHasShapes = true;
      int index = 0;
      for (const auto& shape : tile->meta->shapes) {
        ++index;
        std::string what = "collision shape " + std::to_string(index) + " of its tile";
        if (shape.kind == tiled::TileShape::Kind::unsupported) {
          msgs_.add(desc + ": " + what + " is " + shape.what + ", which is not read; left out");
          continue;
        }
        std::vector<Vec> local;
        if (shape.kind == tiled::TileShape::Kind::rect)
          local = {{0, 0}, {shape.w, 0}, {shape.w, shape.h}, {0, shape.h}};
        else
          for (const auto& p : shape.points) local.push_back({p.x, p.y});
        std::vector<physics::Point> pts;
        for (const auto& p : local) {
          Vec r = rotated(p, shape.rotation);
          pts.push_back(toBody({shape.x + r.x, shape.y + r.y}));
        }
        physics::ElementDef def;
        if (shape.kind == tiled::TileShape::Kind::rect && std::fmod(shape.rotation, 360.0) == 0) {
          double x0 = std::min(pts[0].x, pts[2].x), x1 = std::max(pts[0].x, pts[2].x);
          double y0 = std::min(pts[0].y, pts[2].y), y1 = std::max(pts[0].y, pts[2].y);
          def = physics::ElementDef::rect(x1 - x0, y1 - y0, (x0 + x1) / 2, (y0 + y1) / 2);
        } else {
          def = physics::ElementDef::polygon(std::move(pts));
        }
        Element e{def, what, false};
        if (const FieldValue* v = prop(shape.props, "isSensor")) {
          if (const bool* b = std::get_if<bool>(v)) {
            e.def.sensor = *b;
            e.ownSensor = true;
          } else {
            msgs_.add(desc + ": " + what + ": isSensor must be a bool; ignored");
          }
        }
        elements.push_back(std::move(e));
      }
    }
  } else if (auto image = strProp(props, "image", desc); image && !image->empty()) {
    std::string why;
    auto r = root_.resolve(mapDir_, *image, why);
    std::error_code ec;
    if (!r) {
      msgs_.add(desc + ": image refers to " + why + "; shown without it");
    } else if (!fs::is_regular_file(r->absolute, ec)) {
      if (reportedImages_.insert(r->relative).second)
        msgs_.add(desc + ": image " + inQuotes(*image) + " not found; shown without it");
    } else {
      s->setFile(r->relative);
    }
  }
  if (elements.empty() && !tileHasShapes) elements.push_back({physics::ElementDef::rect(w, h), "its box", false});

  doc_.layer_->insert(s);
  doc_.sprites_.push_back(s);
  if (id != 0 && !doc_.byObject_.emplace(id, s).second)
    msgs_.add(desc + ": a second object with this id; joints and paths find the first");
  if (ctx.parallax) {
    ctx.parallax->sprites_.emplace_back(s);
    ctx.parallax->factors_.emplace_back(ctx.fx, ctx.fy);
  }

  // Animation chosen at load.
  if (auto start = strProp(props, "animation", desc); start && !start->empty()) {
    if (!s->animations_)
      msgs_.add(desc + ": starts animation " + inQuotes(*start) + " but has no tileset animations; none selected");
    else if (!s->hasAnimation(*start))
      msgs_.add(desc + ": starts animation " + inQuotes(*start) + ", which its tileset lacks; none selected");
    else if (boolProp(props, "animationStart", desc).value_or(true))
      s->runAnimation(*start);
    else
      s->selectAnimation(*start, 1);
  }

  readPathSettings(*s, props, desc);
  if (const FieldValue* p = prop(props, "path")) {
    PendingPath pp{s, "", 0, desc};
    if (const std::string* n = std::get_if<std::string>(p))
      pp.name = *n;
    else if (const double* ref = std::get_if<double>(p))
      pp.objectRef = static_cast<int>(std::clamp(*ref, -1.0, 2147483647.0));
    if (!pp.name.empty() || pp.objectRef > 0)
      pendingPaths_.push_back(std::move(pp));
    else
      msgs_.add(desc + ": property \"path\" names no path; the sprite has no path");
  }

  makeBody(*s, props, desc, std::move(elements));
}

void DocumentBuilder::Run::readPathSettings(DocumentSprite& s, const Properties& props, const std::string& desc) {
  s.paths_ = doc_.paths_;
  if (auto t = numProp(props, "pathTime", desc)) {
    if (*t > 0 && *t < 1e7)
      s.settings_.ownTime = *t;
    else
      msgs_.add(desc + ": pathTime " + fmtNum(*t) + " is not a positive time; ignored");
  }
  if (auto r = strProp(props, "pathRepeat", desc)) {
    if (*r == "once")
      s.settings_.repeat = PathSettings::Repeat::once;
    else if (*r == "loop")
      s.settings_.repeat = PathSettings::Repeat::loop;
    else if (*r == "pingpong")
      s.settings_.repeat = PathSettings::Repeat::pingpong;
    else
      msgs_.add(desc + ": pathRepeat " + inQuotes(*r) + " is not once, loop or pingpong; once used");
  }
  if (auto r = strProp(props, "pathOrient", desc)) {
    if (*r == "none")
      s.settings_.orient = PathSettings::Orient::none;
    else if (*r == "rotate")
      s.settings_.orient = PathSettings::Orient::rotate;
    else if (*r == "flip")
      s.settings_.orient = PathSettings::Orient::flip;
    else
      msgs_.add(desc + ": pathOrient " + inQuotes(*r) + " is not none, rotate or flip; none used");
  }
}

void DocumentBuilder::Run::makeBody(DocumentSprite& s, const Properties& props, const std::string& desc,
                                    std::vector<Element> elements) {
  auto typeName = strProp(props, "bodyType", desc);
  if (!typeName) return;
  physics::BodyDef def;
  if (!physics::bodyTypeFromName(*typeName, def.type)) {
    msgs_.add(desc + ": bodyType " + inQuotes(*typeName) + " is not static, dynamic or kinematic; no body");
    return;
  }
  double density = 1, friction = 0.2, bounce = 0;
  auto material = [&](const char* key, double& out, double hi) {
    if (auto v = numProp(props, key, desc)) {
      if (*v >= 0 && *v <= hi)
        out = *v;
      else
        msgs_.add(desc + ": " + key + " " + fmtNum(*v) + " is out of range; " + fmtNum(out) + " used");
    }
  };
  material("density", density, 1e6);
  material("friction", friction, 1e3);
  material("bounce", bounce, 1e3);
  bool sensor = boolProp(props, "isSensor", desc).value_or(false);
  def.fixedRotation = boolProp(props, "fixedRotation", desc).value_or(false);
  def.bullet = boolProp(props, "isBullet", desc).value_or(false);

  for (auto& e : elements) {
    e.def.density = density;
    e.def.friction = friction;
    e.def.bounce = bounce;
    if (!e.ownSensor) e.def.sensor = sensor;
    std::string why;
    bool ok = true;
    if (e.def.shape == physics::ElementDef::Shape::rectangle) {
      if (!(e.def.width >= kMinSide && e.def.height >= kMinSide)) {
        ok = false;
        why = "no area";
      }
    } else {
      std::vector<Vec> pts;
      for (const auto& p : e.def.points) pts.push_back({p.x, p.y});
      ok = usablePolygon(pts, why);
    }
    if (!ok) {
      msgs_.add(desc + ": " + e.what + " has " + why + ", which the physics engine cannot take; left out");
      continue;
    }
    def.elements.push_back(e.def);
  }
  if (def.elements.empty()) {
    // Each refused element has been told already.
    if (elements.empty()) msgs_.add(desc + ": nothing to shape a body from; no body");
    return;
  }
  if (!world_) {
    ++bodiesWithoutWorld_;
    return;
  }
  std::string error;
  if (!world_->addBody(s, def, &error)) msgs_.add(desc + ": the physics engine refused its body (" + error + ")");
}

void DocumentBuilder::Run::resolvePaths() {
  for (auto& pp : pendingPaths_) {
    std::shared_ptr<const DocumentPath> path;
    if (!pp.name.empty()) {
      auto it = doc_.paths_->find(pp.name);
      if (it != doc_.paths_->end()) path = it->second;
    } else {
      for (const auto& [n, p] : *doc_.paths_)
        if (p->objectId() == pp.objectRef) path = p;
    }
    std::string named = pp.name.empty() ? "object " + std::to_string(pp.objectRef) : inQuotes(pp.name);
    if (!path) {
      msgs_.add(pp.desc + ": path " + named + " not found; the sprite has no path");
      continue;
    }
    DocumentSprite& s = *pp.sprite;
    s.path_ = path;
    if (!s.settings_.ownTime && !path->defaultTime())
      msgs_.add(pp.desc + ": neither the sprite nor path " + named + " gives a pathTime; " +
                fmtNum(kDefaultPathSeconds) + " s used");
    s.time_ = s.settings_.ownTime.value_or(path->defaultTime().value_or(kDefaultPathSeconds));
    const FieldValue* start = nullptr;
    if (auto it = s.fields().all().find("pathStart"); it != s.fields().all().end()) start = &it->second;
    if (start) {
      if (const bool* b = std::get_if<bool>(start)) {
        if (*b) s.pathState_ = DocumentSprite::PathState::running;
      } else {
        msgs_.add(pp.desc + ": property \"pathStart\" must be a bool; ignored");
      }
    }
  }
}

void DocumentBuilder::Run::makeJoints() {
  for (auto& pj : pendingJoints_) {
    DocumentJoint dj;
    dj.objectId = pj.id;
    dj.name = pj.name.empty() ? doc_.name_ + " joint " + std::to_string(pj.id) : pj.name;
    auto kind = strProp(pj.props, "jointType", pj.desc);
    dj.kind = kind.value_or("");
    physics::JointDef def;
    def.name = dj.name;
    if (!kind || !physics::jointTypeFromName(*kind, def.type)) {
      msgs_.add(pj.desc + ": jointType " + inQuotes(dj.kind) +
                " is not pivot, weld, distance, rope or prismatic; left out");
      continue;
    }
    auto ref = [&](const char* key, int& id) -> std::shared_ptr<DocumentSprite> {
      const FieldValue* v = prop(pj.props, key);
      const double* d = v ? std::get_if<double>(v) : nullptr;
      if (!d || *d <= 0 || *d > 2147483647.0) {
        msgs_.add(pj.desc + ": " + key + " is not an object reference; joint left out");
        return nullptr;
      }
      id = static_cast<int>(*d);
      auto s = doc_.spriteByObjectId(id);
      if (!s) {
        msgs_.add(pj.desc + ": " + key + " names object " + std::to_string(id) + ", which is not a sprite; joint left out");
        return nullptr;
      }
      if (world_ && !world_->body(*s)) {
        msgs_.add(pj.desc + ": " + key + " names object " + std::to_string(id) + ", which has no body; joint left out");
        return nullptr;
      }
      return s;
    };
    auto a = ref("bodyA", dj.objectA);
    if (!a) continue;
    auto b = ref("bodyB", dj.objectB);
    if (!b) continue;
    if (a == b) {
      msgs_.add(pj.desc + ": bodyA and bodyB are the same object; joint left out");
      continue;
    }
    dj.a = Handle<DocumentSprite>(a);
    dj.b = Handle<DocumentSprite>(b);
    def.a = Handle<DisplayObject>(std::static_pointer_cast<DisplayObject>(a));
    def.b = Handle<DisplayObject>(std::static_pointer_cast<DisplayObject>(b));
    if (def.type == physics::JointType::distance || def.type == physics::JointType::rope) {
      def.anchorA = {a->x(), a->y()};
      def.anchorB = {b->x(), b->y()};
    } else {
      def.anchorA = def.anchorB = {pj.anchor.x, pj.anchor.y};
    }
    def.collideConnected = boolProp(pj.props, "collideConnected", pj.desc).value_or(false);
    def.limit = boolProp(pj.props, "limit", pj.desc).value_or(false);
    def.lower = numProp(pj.props, "lower", pj.desc).value_or(0);
    def.upper = numProp(pj.props, "upper", pj.desc).value_or(0);
    def.motor = boolProp(pj.props, "motor", pj.desc).value_or(false);
    def.motorSpeed = numProp(pj.props, "motorSpeed", pj.desc).value_or(0);
    def.maxMotorForce = numProp(pj.props, "maxMotorForce", pj.desc).value_or(0);
    def.axis = {numProp(pj.props, "axisX", pj.desc).value_or(1), numProp(pj.props, "axisY", pj.desc).value_or(0)};
    def.length = numProp(pj.props, "length", pj.desc).value_or(0);
    def.frequencyHz = numProp(pj.props, "frequencyHz", pj.desc).value_or(0);
    def.dampingRatio = numProp(pj.props, "dampingRatio", pj.desc).value_or(0);
    if (world_) {
      std::string error;
      dj.made = world_->addJoint(def, &error);
      if (!dj.made) {
        msgs_.add(pj.desc + ": the physics engine refused the joint (" + error + ")");
        continue;
      }
    }
    doc_.joints_.push_back(std::move(dj));
  }
}

std::unique_ptr<LevelDocument> DocumentBuilder::emptyDocument(Engine& engine, const std::string& file,
                                                              const std::string& name, const std::string& why) {
  std::unique_ptr<LevelDocument> doc(new LevelDocument(engine));
  doc->file_ = file;
  doc->name_ = name;
  doc->layer_ = engine.stage().root().make<Group>();
  DocumentMessages msgs(file);
  msgs.add(why);
  doc->messages_ = msgs.lines();
  return doc;
}

std::unique_ptr<LevelDocument> DocumentBuilder::loadText(Engine& engine, const DocumentConfig& config,
                                                         const fs::path& file, const std::string& text,
                                                         physics::World* world) {
  return assemble(engine, config, fs::absolute(file).lexically_normal(), &text, nullptr, world);
}

std::unique_ptr<LevelDocument> DocumentBuilder::loadParsed(Engine& engine, const DocumentConfig& config,
                                                           const std::string& name, ParsedDocument parsed,
                                                           physics::World* world) {
  auto doc = assemble(engine, config, parsed.file, nullptr, &parsed, world);
  doc->name_ = name;
  return doc;
}

std::unique_ptr<LevelDocument> DocumentBuilder::assemble(Engine& engine, const DocumentConfig& config,
                                                         const fs::path& abs, const std::string* text,
                                                         ParsedDocument* parsed, physics::World* world) {
  std::unique_ptr<LevelDocument> doc(new LevelDocument(engine));
  AssetRoot root(config.assetsRoot);
  doc->file_ = root.displayName(abs);
  doc->name_ = abs.stem().string();
  DocumentMessages msgs(doc->file_);
  Run run(engine, config, world, *doc, msgs, root, abs);
  doc->loaded_ = text ? run.build(*text) : run.build(std::move(parsed->map), &parsed->tilesets);
  if (!doc->layer_) doc->layer_ = engine.stage().root().make<Group>();
  LevelDocument* raw = doc.get();
  doc->frameSystem_ = engine.addFrameSystem(frame_order::documents, [raw] { raw->update(); });
  doc->messages_ = msgs.lines();
  return doc;
}

std::unique_ptr<LevelDocument> DocumentBuilder::loadFile(Engine& engine, const DocumentConfig& config,
                                                         const fs::path& file, physics::World* world) {
  AssetRoot root(config.assetsRoot);
  fs::path abs = fs::absolute(file).lexically_normal();
  std::string why;
  std::optional<std::string> text;
  if (!root.contains(abs))
    why = "outside the assets folder";
  else
    text = readSmallFile(abs, kMaxDocumentBytes, why);
  if (!text)
    return emptyDocument(engine, root.displayName(abs), abs.stem().string(),
                         "the map file is " + why + "; the document is empty");
  return loadText(engine, config, abs, *text, world);
}

std::unique_ptr<LevelDocument> DocumentBuilder::loadByName(Engine& engine, const DocumentConfig& config,
                                                           const std::string& name, physics::World* world) {
  AssetRoot root(config.assetsRoot);
  fs::path dir = config.documentsDir.empty() ? root.path() / "documents" : fs::absolute(config.documentsDir);
  std::string why;
  auto r = root.resolve(dir, name + ".tmj", why);
  bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
  if (!r || !plain)
    return emptyDocument(engine, name, name,
                         "no document of that name can be read (" + (r ? std::string("not a plain name") : why) +
                             "); the document is empty");
  std::error_code ec;
  if (!fs::exists(r->absolute, ec))
    return emptyDocument(engine, r->relative, name,
                         "there is no document named " + inQuotes(name) + "; the document is empty");
  auto doc = loadFile(engine, config, r->absolute, world);
  doc->name_ = name;
  return doc;
}

}  // namespace engine
