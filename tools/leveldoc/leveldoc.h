#pragma once
// An authoring kit for level documents: build a Tiled map in code, write it as .tmj JSON in
// the game's level format, and check that its course can be played.
//
// Coordinates are content units (map pixels), y down. Every sprite is placed by its centre,
// as the game reads it; the kit works out Tiled's own origin (a tile object's bottom-left
// corner, a rectangle's top-left corner) when it writes the map.
//
// Document order is creation order: layers in the order they are made (first made is first
// in the file, drawn at the back), objects within a layer in the order they are placed.
// spritesByTag(tag) counts from 1 in that order; Map::position() and Map::listing() show it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace leveldoc {

// How wide an overlay fixed on screen is, centred on the content area: past both side edges
// of the widest screen the game shows (about 765 units of the 490 across at 16:9).
constexpr double kScreenOverlayWidth = 800;

using json = nlohmann::json;

// The game's sprite tags, in the game's numbering (DEFAULT_TAG is 0).
extern const std::vector<std::string> kTags;
bool isTag(const std::string& tag);

struct Point {
  double x = 0, y = 0;
};

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  Point centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

// --- tilesets (read only: they are made by the asset generator) ---------------------------

struct TileInfo {
  int id = 0;
  std::string image;  // as the tileset names it
  double width = 0, height = 0;
  std::string type;       // the tile's class
  std::string animation;  // the named animation it defines, if any
  int shapes = 0;         // rectangle and polygon collision shapes: a body's elements
  int sensorShapes = 0;   // of which carry isSensor true
  int refusedShapes = 0;  // ellipses, points, polylines, texts: the loader leaves them out
};

class Tileset {
 public:
  // Reads assets/documents/tilesets/NAME.tsj; throws std::runtime_error when it cannot.
  static Tileset load(const std::filesystem::path& assetsRoot, const std::string& name);

  const std::string& name() const { return name_; }
  const TileInfo& tile(int id) const;  // throws for an unknown id
  const TileInfo* findTile(int id) const;
  // The tile that defines the named animation; throws when there is none.
  const TileInfo& animationTile(const std::string& animation) const;
  bool hasAnimation(const std::string& animation) const;
  // The tile whose image file is FRAME.png (the stem of its image path); throws when none.
  const TileInfo& imageTile(const std::string& frame) const;
  const std::map<int, TileInfo>& tiles() const { return tiles_; }
  // How many gids the tileset takes in a map.
  std::int64_t gidSpan() const { return span_; }
  // Where a tile object's x, y lies in its box, as fractions (bottom-left: 0, 1).
  Point origin() const { return origin_; }

  // A tileset written into the map itself (Map::embeddedTileset), for a tile the generated
  // tilesets lack: an image of the assets folder with its own collision rectangles, in the
  // image's units from its top-left corner. Returns the new tile's id.
  struct Shape {
    Box box;
    bool sensor = false;
  };
  bool embedded() const { return embedded_; }
  int addTile(const std::string& imageAssetPath, double width, double height, std::vector<Shape> shapes = {});
  json embeddedJson() const;

 private:
  friend class Map;
  std::string name_;
  std::map<int, TileInfo> tiles_;
  std::int64_t span_ = 0;
  Point origin_{0, 1};
  bool embedded_ = false;
  std::filesystem::path assetsRoot_;
  std::map<int, std::vector<Shape>> shapes_;  // embedded tiles' shapes
};

// A tile of a tileset, as an object shows it.
struct TileRef {
  const Tileset* tileset = nullptr;
  int id = 0;
  const TileInfo& info() const { return tileset->tile(id); }
};

// The tile of a tileset whose image is that frame, or that holds the named animation.
inline TileRef frame(const Tileset& ts, const std::string& name) { return {&ts, ts.imageTile(name).id}; }
inline TileRef anim(const Tileset& ts, const std::string& name) { return {&ts, ts.animationTile(name).id}; }

// --- objects ---------------------------------------------------------------------------

enum class Repeat { once, loop, pingpong };
enum class Orient { none, rotate, flip };

class Map;

class Object {
 public:
  enum class Kind { tile, rect, polygon, polyline, point };

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int id() const { return id_; }
  Kind kind() const { return kind_; }
  const std::string& tag() const { return tag_; }
  const std::string& objectName() const { return name_; }
  bool isSprite() const { return kind_ == Kind::tile || kind_ == Kind::rect || kind_ == Kind::polygon; }

  Object& name(std::string name);
  // Custom properties: each becomes a field of the sprite under its name.
  Object& field(const std::string& name, const std::string& value);
  Object& field(const std::string& name, const char* value) { return field(name, std::string(value)); }
  Object& field(const std::string& name, bool value);
  Object& field(const std::string& name, int value);
  Object& field(const std::string& name, double value);
  Object& colorField(const std::string& name, const std::string& argb);  // "#AARRGGBB"
  Object& objectField(const std::string& name, const Object& target);
  // A file field; the path is relative to the assets folder ("images/hud/x.png").
  Object& fileField(const std::string& name, const std::string& assetPath);
  // The image of a rectangle or polygon sprite.
  Object& image(const std::string& assetPath) { return fileField("image", assetPath); }

  // Bodies. Elements: a tile's collision shapes in their order, else the object's own box or
  // polygon. The properties apply to every element (a tile shape's isSensor overrides).
  Object& staticBody() { return body("static"); }
  Object& dynamicBody() { return body("dynamic"); }
  Object& kinematicBody() { return body("kinematic"); }
  Object& density(double v) { return field("density", v); }
  Object& friction(double v) { return field("friction", v); }
  Object& bounce(double v) { return field("bounce", v); }
  Object& sensor(bool v = true) { return field("isSensor", v); }
  Object& fixedRotation(bool v = true) { return field("fixedRotation", v); }
  Object& bullet(bool v = true) { return field("isBullet", v); }
  bool hasBody() const { return props_.count("bodyType") != 0; }
  // How many elements the loader will give the body (0 without a body).
  int elementCount() const;

  // The animation selected at load (it must be one of the tileset's) and whether it plays.
  Object& animation(const std::string& name, bool start = true);

  // The path the sprite walks and how.
  Object& path(const Object& polyline);
  Object& pathTime(double seconds) { return field("pathTime", seconds); }
  Object& pathStart(bool v = true) { return field("pathStart", v); }
  Object& pathRepeat(Repeat r);
  Object& pathOrient(Orient o);

  Object& hidden(bool v = true);
  Object& flipX(bool v = true);
  Object& flipY(bool v = true);
  // Resizes about the centre (a tile object's image is drawn to this size).
  Object& size(double width, double height);
  Object& scale(double factor) { return size(width_ * factor, height_ * factor); }
  Object& rotation(double degrees);

  Point centre() const { return centre_; }
  double width() const { return width_; }
  double height() const { return height_; }
  double rotationDegrees() const { return rotation_; }
  // The axis-aligned bounds, rotation included.
  Box box() const;
  const std::vector<Point>& points() const { return points_; }  // polygons and polylines, absolute
  const TileRef& tile() const { return tile_; }
  const json* property(const std::string& name) const;

 private:
  friend class Layer;
  friend class Map;
  struct Prop {
    std::string type;
    json value;
  };
  Object(Map& map, int id, Kind kind, std::string tag) : map_(&map), id_(id), kind_(kind), tag_(std::move(tag)) {}
  Object& body(const char* type) { return field("bodyType", std::string(type)); }
  Object& setProp(const std::string& name, std::string type, json value);
  json toJson() const;

  Map* map_;
  int id_;
  Kind kind_;
  std::string tag_, name_;
  Point centre_;
  double width_ = 0, height_ = 0, rotation_ = 0;
  bool visible_ = true, flipX_ = false, flipY_ = false;
  TileRef tile_;
  std::vector<Point> points_;
  std::map<std::string, Prop> props_;  // written sorted by name, as Tiled does
};

enum class JointType { pivot, weld, distance, rope, prismatic };

class Layer {
 public:
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  const std::string& name() const { return name_; }
  Map& map() const { return *map_; }
  bool isGroup() const { return group_; }
  double parallaxX() const { return px_; }
  double parallaxY() const { return py_; }
  // The layer's own shift of its sprites (nested layers add theirs).
  double offsetX() const { return dx_; }
  double offsetY() const { return dy_; }

  Layer& parallax(double fx, double fy);
  Layer& offset(double dx, double dy);
  Layer& opacity(double alpha);
  Layer& hidden(bool v = true);

  // Nested layers (group layers only).
  Layer& objects(const std::string& name);
  Layer& group(const std::string& name);

  // A tile object, centred at c, at the tile's own size.
  Object& tile(const std::string& tag, TileRef tile, Point c);
  // The tile that defines the named animation; it plays from load on.
  Object& animated(const std::string& tag, const Tileset& ts, const std::string& animation, Point c);
  Object& rect(const std::string& tag, Point c, double width, double height);
  Object& rect(const std::string& tag, Box box) { return rect(tag, box.centre(), box.width(), box.height()); }
  // Corners in map coordinates: convex, 3 to 8 of them if it gets a body.
  Object& polygon(const std::string& tag, std::vector<Point> corners);
  // A named path; the name must be unique in the map.
  Object& path(const std::string& name, std::vector<Point> points, std::optional<double> seconds = {});
  // A joint between two objects with bodies, anchored at a point.
  Object& joint(const std::string& name, JointType type, const Object& a, const Object& b, Point anchor);

  const std::vector<std::unique_ptr<Object>>& objectList() const { return objects_; }
  const std::vector<std::unique_ptr<Layer>>& layers() const { return layers_; }

 private:
  friend class Map;
  Layer(Map& map, int id, std::string name, bool group) : map_(&map), id_(id), name_(std::move(name)), group_(group) {}
  Object& add(Object::Kind kind, const std::string& tag);
  json toJson() const;

  Map* map_;
  int id_;
  std::string name_;
  bool group_;
  double px_ = 1, py_ = 1, dx_ = 0, dy_ = 0, opacity_ = 1;
  bool visible_ = true;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<std::unique_ptr<Layer>> layers_;
};

// --- the course, for the reach checker ------------------------------------------------

// The player's numbers (30 content units per metre, 60 frames per second).
struct Reach {
  double width = 31, height = 90;
  double runSpeed = 510;    // units per second
  double jumpImpulse = 30;  // the level's jump impulse, (0, -jumpImpulse)
  double mass = 3.1;        // kg
  double gravity = 294;     // units per second squared (9.8 m/s²)
  // Share of the ideal jump an author may count on: the apex is about 143 units, a step up
  // of 100 is sure; a jump carries about 1000 units, a gap of 700 is sure.
  double margin = 0.7;
  double minCeiling = 250;  // above a floor one jumps from

  double jumpSpeed() const { return jumpImpulse / mass * 30; }  // units per second
  double apex() const;
  double maxStepUp() const { return apex() * margin; }
  // The widest gap to a floor `rise` units higher (negative: lower); 0 when out of reach.
  double maxGap(double rise) const;
};

// The rectangle inside which the camera follows the player.
struct FollowRect {
  double left = -5000, top = -7000, right = 17000, bottom = 3400;
};

struct Floor {
  std::string name;
  double left = 0, right = 0, top = 0, bottom = 0;
  bool solid = true;  // false: one-way, so no ceiling for a jump from below
  int objectId = 0;
};

struct Course {
  std::vector<Floor> floors;
  struct Marker {
    std::string name;
    Box box;
    int objectId = 0;
    bool pickup = false;  // a coin or a heart: a player must be able to touch it
  };
  std::vector<Marker> markers;
  struct Patrol {
    std::string name;
    double left = 0, right = 0, centreY = 0;  // the enemy centre's walk
    int objectId = 0;
  };
  std::vector<Patrol> enemies;
  std::vector<std::pair<std::size_t, std::size_t>> hops;  // floor indices, the route
  // The player's box where it starts and the goal; with both, the checker asks for a way of
  // hops from the floor under the one to the floor under the other.
  std::optional<Marker> start, goal;
  // The boxes a solid body on a path (a lift, a moving platform) takes along it, sampled: the
  // checker rides them between floors and warns where one runs into solid ground.
  struct Mover {
    std::string name;
    std::vector<Box> along;
    int objectId = 0;
    std::string path;  // the name of the path it walks
  };
  std::vector<Mover> movers;
  Reach reach;
  FollowRect follow;

  std::size_t addFloor(Floor f);
  void hop(std::size_t from, std::size_t to) { hops.emplace_back(from, to); }
};

// One line per problem; empty when the course is fine. It warns, it does not forbid.
std::vector<std::string> checkCourse(const Course& course);

// --- the map ---------------------------------------------------------------------------

class Map {
 public:
  // assetsRoot: the assets folder, where tilesets and images are found.
  Map(std::string name, std::filesystem::path assetsRoot);
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

  const std::string& name() const { return name_; }
  const std::filesystem::path& assetsRoot() const { return assetsRoot_; }

  // The size of the map in content units (rounded up to whole tiles in the file).
  Map& size(double width, double height);
  Map& background(const std::string& rgb);  // "#RRGGBB"

  const Tileset& tileset(const std::string& name);
  // A new tileset kept inside the map; fill it with Tileset::addTile.
  Tileset& embeddedTileset(const std::string& name);

  Layer& objects(const std::string& name);
  Layer& group(const std::string& name);

  // A path needs a name unique in the map; this throws for one already used.
  void claimPathName(const std::string& name);

  // The sprite's 1-based position among the sprites of its tag, in document order.
  int position(const Object& sprite) const;
  // Every sprite in document order: "TAG N  id I  name  (layer)".
  std::string listing() const;
  std::vector<const Object*> sprites() const;
  const std::vector<std::unique_ptr<Layer>>& layers() const { return layers_; }
  std::vector<const Object*> spritesByTag(const std::string& tag) const;
  const Object* findObject(int id) const;

  Course& course() { return course_; }
  const Course& course() const { return course_; }
  // Declares a hop of the route from one floor made by the helpers to another.
  Map& hop(const Object& from, const Object& to);
  // The reach checker over the course as the map now has it (names and bounds taken from
  // the objects: a sprite's name, else "TAG N"), and a warning for every body that would
  // get no element.
  std::vector<std::string> check() const;
  // A warning of check() that does not hold, with the one line that says why (a floor that
  // carries the player up where a jump could not): check() leaves out every warning that
  // begins with `warning`, and warns instead of a reason that is empty or more than a line,
  // and of an excuse that no warning needs any more.
  Map& excuse(std::string warning, std::string why);

  json toJson() const;
  // Pretty JSON, always the same bytes for the same map.
  std::string text() const;

 private:
  friend class Layer;
  friend class Object;
  int nextObject() { return nextObjectId_++; }
  int nextLayer() { return nextLayerId_++; }
  std::int64_t firstGid(const Tileset& ts) const;
  void walk(const std::function<void(const Object&, const Layer&)>& visit) const;

  std::string name_;
  std::filesystem::path assetsRoot_;
  double width_ = 480, height_ = 320;
  std::string background_;
  std::vector<std::unique_ptr<Tileset>> tilesets_;  // in first-use order
  std::vector<std::unique_ptr<Layer>> layers_;
  std::vector<std::string> pathNames_;
  int nextObjectId_ = 1, nextLayerId_ = 1;
  Course course_;
  std::vector<std::pair<std::string, std::string>> excuses_;  // warning, why
};

// --- helpers for the shapes every level needs ------------------------------------------

// How a helper's sprite looks: nothing, an image file, or a tile stretched to the shape.
struct Look {
  std::string image;  // asset path
  TileRef tile;
  static Look none() { return {}; }
  static Look file(std::string assetPath) { return {std::move(assetPath), {}}; }
  static Look of(TileRef t) { return {{}, t}; }
};

// A run of solid ground from x left to right with its top at `top`: a static body at least
// 20 units thick. It counts as a floor (and a ceiling) for the reach checker.
Object& solidGround(Layer& layer, double left, double right, double top, double thickness = 40,
                    const Look& look = {}, const std::string& tag = "SOLID");
// Solid ground from `top` down to `bottom` (as solidGround), drawn on `tiles` in copies of
// `tile` at its own size down to `depth` under the top (no screen shows more). The last tile
// of a row or column is cut to the block's edge and centred on what is left, so no gap shows.
Object& tiledGround(Layer& ground, Layer& tiles, const TileRef& tile, double left, double right, double top,
                    double bottom, double depth = 1e9);
// Copies of `tile` at its own size over `box` (DEFAULT_TAG, no body), row by row, the last of
// a row or column cut to the box's edge and centred on what is left.
void coverTiles(Layer& tiles, const TileRef& tile, Box box);
// A one-way platform, at most 16 units thick, static.
Object& oneWayPlatform(Layer& layer, double left, double right, double top, double thickness = 16,
                       const Look& look = {}, const std::string& tag = "JUMPLTF");
// A static sensor (goal, fall-out zone "out", slide marker, wind or zone marker). myName, when
// given, is written as the sprite's myName field.
Object& sensorMarker(Layer& layer, const std::string& tag, Box box, const std::string& myName = "",
                     const Look& look = {});

// An enemy walking a path on a floor, and optionally its attack ball on a path beside it.
struct PatrolSpec {
  std::string name;  // paths are NAME and NAME + "ball"
  TileRef enemy;     // its image (a tile, usually an animation's)
  double floorTop = 0, left = 0, right = 0;  // the walk of the enemy's centre
  double seconds = 6;                        // one way
  std::optional<TileRef> ball;               // the attack ball's look
  double ballY = 0;                          // the ball's centre (its show height)
  std::string enemyTag = "ENEMY", ballTag = "ABALL";
};
struct Patrol {
  Object* enemy = nullptr;
  Object* enemyPath = nullptr;
  Object* ball = nullptr;
  Object* ballPath = nullptr;
};
// Enemy and ball go on their layers in this order; the paths on pathLayer.
Patrol enemyPatrol(Layer& enemies, Layer& balls, Layer& pathLayer, const PatrolSpec& spec);
// A level's patrols with one enemy look and one ball look: each enemy named for its walk,
// each ball a static sensor.
struct EnemyWalks {
  Layer& enemies;
  Layer& balls;
  Layer& paths;
  TileRef enemy, ball;
  Patrol operator()(const std::string& name, double floorTop, double left, double right, double seconds,
                    std::optional<double> ballY = {}) const;
};

// A coin: static sensor, animated (its tile's animation plays from load).
Object& coin(Layer& layer, const Tileset& ts, const std::string& animation, Point c, const std::string& tag = "COLLECT");
// A heart pickup: static sensor, animated.
Object& heartPickup(Layer& layer, const Tileset& ts, const std::string& animation, Point c,
                    const std::string& tag = "COLLECT");

// The button sheet, by position.
enum class SheetRole {
  jumpPressed, jump, leftPressed, left, rightPressed, right, heart1, heart2, pausePressed, pause,
  resume, spare, restart, quit, clearBanner, coinSlot, coinMark, goldMark, failedBanner, extra
};
enum class SheetVariant {
  standard,   // 24 positions, the failed banner at 24
  goldMarks,  // 27: silver marks 21-23, gold marks 24-26, failed banner at 27
  bonus,      // 20: clear banner 17, one coin slot 18, one coin mark 19, failed banner at 20
  noClear,    // 17: no clear banner, slots or marks; the failed banner at 17
};
// The roles in sheet order, with `extra` more positions at the end.
std::vector<SheetRole> sheetRoles(SheetVariant variant, int extra = 0);
const char* sheetRoleName(SheetRole role);
// The image of each role; a role without one falls back to `spare`.
struct SheetImages {
  std::map<SheetRole, TileRef> byRole;
  TileRef spare;
  TileRef of(SheetRole role) const;
};
// The images of the generated "hud" tileset, found by their frame names.
SheetImages hudImages(const Tileset& hud);
// Places the sheet as BUTTON sprites in screen coordinates (for a 480 by 320 screen; the game
// places them again per screen shape), in sheet order, at the end of `layer`. No bodies.
std::vector<Object*> buttonSheet(Layer& layer, const SheetImages& images, SheetVariant variant = SheetVariant::standard,
                                 int extra = 0);

// A parallax layer with decor sprites (no bodies), as a new object layer of the map.
struct Decor {
  std::string tag;
  TileRef tile;
  Point centre;
  double scale = 1;
};
Layer& parallaxDecor(Map& map, const std::string& name, double fx, double fy, const std::vector<Decor>& decor);

// --- the registered documents ----------------------------------------------------------

struct Source {
  std::string name;
  std::function<void(Map&)> build;
};
// Every registered authoring source, in registration order (tools/leveldoc/levels/registry.cpp).
const std::vector<Source>& sources();
const Source* findSource(const std::string& name);

// Where a document's file differs from the text its source writes now, one line a field, at
// most `limit` of them: the sprite as the checker names it ("SOLID 3 \"far\"", its tag and
// position in that tag's list, and its object id) and the field, or the map's or a layer's
// own field. Empty when the two mean the same.
std::vector<std::string> documentDifferences(const std::string& made, const std::string& file, std::size_t limit = 8);

}  // namespace leveldoc
