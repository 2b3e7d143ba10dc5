// What the document builder's source files share: the limits a document is held to, small
// helpers, and the run that reads one map. Not part of the engine's interface.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/document/asset_paths.h"
#include "engine/document/document_ahead.h"
#include "engine/document/document_builder.h"
#include "engine/document/document_messages.h"
#include "engine/document/tiled_json.h"
#include "engine/document/tiled_tileset.h"
#include "engine/physics/physics.h"

namespace engine {

namespace document_detail {

namespace fs = std::filesystem;
using tiled::json;
using tiled::Properties;

inline constexpr std::size_t kMaxMapBytes = kMaxDocumentBytes;
inline constexpr double kMaxCoord = 1e7;
inline constexpr double kMaxSize = 1e6;
// Degrees either way: an editor writes a turn or two; far past that the angle is damage.
inline constexpr double kMaxRotation = 1e6;
inline constexpr int kMaxDepth = 32;
inline constexpr std::uint32_t kGidMask = 0x0FFFFFFFu;
inline constexpr std::uint32_t kFlipH = 0x80000000u, kFlipV = 0x40000000u, kFlipD = 0x20000000u;
// Smallest element the physics engine is given: smaller ones have no usable mass.
inline constexpr double kMinSide = 0.5, kMinArea = 0.5;

struct Vec {
  double x = 0, y = 0;
};

inline Vec rotated(Vec v, double deg) {
  double r = deg * M_PI / 180.0, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

inline std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

inline std::string fmtNum(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A convex polygon of 3 to 8 corners with some area, as the physics engine takes it.
bool usablePolygon(std::vector<Vec> pts, std::string& why);

inline const FieldValue* prop(const Properties& props, const std::string& name) {
  const tiled::Property* p = tiled::findProperty(props, name);
  return p ? &p->value : nullptr;
}

}  // namespace document_detail

using namespace document_detail;

class DocumentBuilder::Run {
 public:
  Run(Engine& engine, const DocumentConfig& config, physics::World* world, LevelDocument& doc,
      DocumentMessages& msgs, const AssetRoot& root, fs::path mapFile)
      : engine_(engine), config_(config), world_(world), doc_(doc), msgs_(msgs), root_(root),
        mapFile_(std::move(mapFile)), mapDir_(mapFile_.parent_path()) {}

  bool build(const std::string& text) {
    const json map = json::parse(text, nullptr, false);
    return build(map, nullptr);
  }
  // read: the map's tilesets already read (ahead, on another thread), with their lines held.
  bool build(const json& map, std::vector<ReadTileset>* read) {
    if (!begin(map, read)) return false;
    walk(std::nullopt);
    end(world_);
    return true;
  }
  // The build in parts, for a document built ahead (detached: its layer off the stage, its
  // bodies waiting for the world the load gives). begin: the map's checks, its layer and
  // tilesets, false when it is refused; walk: objects in the map's order until `until` (at
  // least one), false once all are read; end: bodies, paths, joints and the closing lines.
  using Time = std::chrono::steady_clock::time_point;
  bool begin(const json& map, std::vector<ReadTileset>* read, bool detached = false);
  bool walk(std::optional<Time> until);
  void end(physics::World* world);
  // The tilesets the build used, for whoever frees them later.
  std::vector<tiled::Tileset> takeTilesets() { return std::move(tilesets_); }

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
  // A layer's own settings; its layers or objects are read next.
  void readLayer(const json& layer, const Ctx& outer);
  void readObject(const json& o, const Ctx& ctx);
  void readPath(const json& o, const Ctx& ctx, int id, const std::string& name, const std::string& desc,
                const Properties& props);
  void makeSprite(const json& o, const Ctx& ctx, int id, const std::string& name, const std::string& desc,
                  std::string cls, Properties props);
  void readPathSettings(DocumentSprite& s, const Properties& props, const std::string& desc);
  void makeBody(DocumentSprite& s, const Properties& props, const std::string& desc, std::vector<Element> elements);
  void placeBody(DocumentSprite& s, const physics::BodyDef& def, const std::string& desc);
  void resolvePaths();
  void makeJoints();

  // A number field of the object, 0 when absent; a value of another type or out of range
  // gives one message and 0.
  double bounded(const json& o, const char* key, const std::string& desc, double lo, double hi, const char* what);
  double coord(const json& o, const char* key, const std::string& desc) {
    return bounded(o, key, desc, -kMaxCoord, kMaxCoord, "number");
  }
  double size(const json& o, const char* key, const std::string& desc) {
    return bounded(o, key, desc, 0, kMaxSize, "size");
  }
  double rotation(const json& o, const std::string& desc) {
    return bounded(o, "rotation", desc, -kMaxRotation, kMaxRotation, "angle");
  }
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

  // The walk: the layer lists under way (the map's, then each group's), and the objects of
  // the object layer being read.
  struct LayerList {
    const json* layers = nullptr;
    std::size_t next = 0;
    Ctx ctx;
  };
  std::vector<LayerList> lists_;
  const json* objects_ = nullptr;
  std::size_t nextObject_ = 0;
  Ctx objectCtx_;
  bool detached_ = false;
  struct PendingBody {
    std::shared_ptr<DocumentSprite> sprite;
    physics::BodyDef def;
    std::string desc;
    std::size_t line = 0;  // the held lines before it
  };
  std::vector<PendingBody> pendingBodies_;
};

}  // namespace engine
