// The world map. A journey upward through the game's worlds: the evening street and the
// mall along the bottom, the downtown roofs and the construction site to the right, the
// sewer beneath them, downtown again, then the long climb through the sky into space, where
// the last row of spots ends at the boss moon, with the bonus bridge above spot 19.
//
// The map's code takes most lists into its view in a fixed z-order and indexes many of them
// by position, so every list below is made in the order the code counts it. The HUD lists
// (BUTTON, CHALLENGE, EFFECT) stay in the document's own layer, in screen coordinates; the
// code places most of them per screen shape.
//
// The spot sensors are sized for the character's 32 by 48 body: each reaches 24 units past
// the places a walk stops at, so a walk leaves its departure sensor before it touches its
// arrival sensor and touches that one about 40 units before it stops.
#include <algorithm>
#include <cmath>

#include "map/later_spots.h"
#include "tools/leveldoc/levels/owmap.h"

namespace leveldoc::levels {

namespace {

struct Stand {
  double left, right, y;  // the places walks stop at; the first is where a restart puts the character
};
// Spots 1..22, then the bridge top as 23 (index 0 unused).
const Stand kStands[24] = {
    {0, 0, 0},          {120, 120, 144},     {443, 455, 144},     {875, 889, -61},     {1418, 1433, -146},
    {1875, 1889, -258}, {2341, 2355, -258},  {2916, 2931, -258},  {3416, 3431, -258},  {3732, 3733, -384},
    {3522, 3532, -614}, {3300, 3309, -614},  {3089, 3099, -614},  {2949, 2959, -836},  {2647, 2660, -1123},
    {2630, 2644, -2045}, {3019, 3037, -2045}, {3230, 3244, -3224}, {3348, 3362, -3224}, {3463, 3477, -3224},
    {3605, 3619, -3224}, {3724, 3737, -3224}, {3913, 3913, -3224}, {3463, 3463, -3369}};
// Walks that come from the other side stop a little off the restart places.
const double kOtherStops[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3519, 3295, 3085, 2946, 2645, 0, 0, 0, 0, 0, 0, 0, 0, 0};

constexpr double kSensorReach = 24;

Point standPoint(int spot) { return {kStands[spot].left, kStands[spot].y}; }

// The way into location N from N - 1, as the forward walk goes (index 23: up to the bridge top).
std::vector<Point> route(int n) {
  switch (n) {
    case 3: return {{443, 144}, {602, 144}, {602, -61}, {875, -61}};
    case 4: return {{875, -61}, {1269, -61}, {1418, -146}};
    case 5: return {{1418, -146}, {1606, -258}, {1875, -258}};
    case 9: return {{3416, -258}, {3732, -258}, {3732, -384}};
    case 10: return {{3732, -384}, {3655, -384}, {3655, -614}, {3532, -614}};
    case 13: return {{3089, -614}, {2959, -614}, {2959, -836}};
    case 14: return {{2949, -836}, {2772, -836}, {2772, -1123}, {2660, -1123}};
    case 15: return {{2647, -1123}, {2537, -1123}, {2537, -2045}, {2630, -2045}};
    case 17: return {{3019, -2045}, {3089, -2045}, {3089, -3224}, {3230, -3224}};
    case 23: return {{3463, -3224}, {3463, -3369}};
    default: return {standPoint(n - 1), standPoint(n)};
  }
}

// The path dots of each location, as many as its reveal fades in.
const int kDots[24] = {0, 0, 2, 6, 4, 4, 2, 2, 2, 4, 6, 2, 2, 4, 6, 6, 2, 6, 2, 2, 2, 2, 2, 2};

// Points at even steps along a polyline, ends left out.
std::vector<Point> along(const std::vector<Point>& line, int count) {
  double total = 0;
  for (std::size_t i = 1; i < line.size(); ++i) total += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
  std::vector<Point> out;
  for (int k = 1; k <= count; ++k) {
    double d = total * k / (count + 1);
    for (std::size_t i = 1; i < line.size(); ++i) {
      const double len = std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
      if (d <= len || i + 1 == line.size()) {
        const double t = len > 0 ? std::min(1.0, d / len) : 0;
        out.push_back({line[i - 1].x + (line[i].x - line[i - 1].x) * t, line[i - 1].y + (line[i].y - line[i - 1].y) * t});
        break;
      }
      d -= len;
    }
  }
  return out;
}

// Which world each spot lies in, for its landmark.
const char* worldOf(int spot) {
  switch (spot) {
    case 3: return "map_mall";
    case 6: case 7: case 12: case 13: return "map_downtown";
    case 8: case 9: return "map_construction";
    case 10: case 11: return "map_sewer";
    case 14: case 15: return "map_sky";
    case 23: return "map_bridge";
    default: return spot >= 16 ? "map_space" : "map_street";
  }
}

}  // namespace

void owmap(Map& map) { owmap(map, {}); }

// A later spot as the document places it.
struct LaterPlace {
  std::vector<Point> road;
  int dots;
  std::array<std::string, 2> caption;
  bool challengeMarker;
};

// The drawn scenery's edges: a later spot past them gets backdrop and ground of its own.
constexpr double kSceneryLeft = -700, kSceneryRight = 4400;
// How far past a later spot's road its backdrop, and past its stand its ground, run on: more
// than half the widest screen's view, so no screen shows where they end.
constexpr double kPastTheRoad = 1300;

// The world band a later spot's backdrop continues, by its height on the map, over the same
// heights as the drawn one, so that its shading runs on across the edge.
struct Band {
  const char* frame;
  double top, bottom;
};
// The drawn floors a later spot's ground may run on from: where it meets one, it takes that
// floor's tile grid, so the two read as one.
struct DrawnFloor {
  double left, right, top, scale;  // laid from `left` in whole tiles while a tile starts before `right`
};
constexpr DrawnFloor kStreetFloor{-700, 1300, 168, 1}, kLastRowFloor{3150, 3990, -3204, 0.6};

Band bandAt(double y) {
  if (y < -1750) return {"band_space", -3800, -1750};
  if (y < -1000) return {"band_sky", -1750, -1000};
  return {"band_street", -760, 200};
}

void owmap(Map& map, const std::vector<worldmap::SpotRow>& added) {
  std::vector<LaterPlace> later;
  std::vector<worldmap::SpotRow> rows = worldmap::gameLaterSpots();
  rows.insert(rows.end(), added.begin(), added.end());
  for (const worldmap::SpotRow& r : rows) {
    LaterPlace p{{}, r.dots.first ? static_cast<int>(r.dots.last - r.dots.first + 1) : 0, r.captionFrames(), r.challengeMarker != 0};
    for (const worldmap::MapPoint& q : r.road) p.road.push_back({q.x, q.y});
    if (!p.road.empty()) later.push_back(std::move(p));
  }
  auto standOf = [](const LaterPlace& p) { return p.road.back(); };
  map.size(4400, 400).background("#05061a");

  const Tileset& extra = map.tileset("mapextra");
  const Tileset& world = map.tileset("mapworld");
  const Tileset& ui = map.tileset("mapui");
  const Tileset& hud = map.tileset("hud");
  const Tileset& chars = map.tileset("mapchar");
  const Tileset& street = map.tileset("street");
  const Tileset& mall = map.tileset("mall");
  const Tileset& downtown = map.tileset("downtown");
  const Tileset& site = map.tileset("construction");
  const Tileset& sewer = map.tileset("sewer");
  const Tileset& sky = map.tileset("sky");
  const Tileset& space = map.tileset("space");
  const Tileset& life = map.tileset("streetlife");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& markers = map.tileset("markers");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& enemyao = map.tileset("enemyao");
  const Tileset& boss = map.tileset("boss");
  // A tile stretched over a box.
  auto cover = [&](Layer& l, const std::string& tag, TileRef t, Box b) -> Object& {
    return l.tile(tag, t, b.centre()).size(b.width(), b.height());
  };
  // A row of tiles from left to right with their tops at `top`.
  auto row = [&](Layer& l, const std::string& tag, TileRef t, double left, double right, double top, double scale = 1) {
    const double w = t.info().width * scale, h = t.info().height * scale;
    for (double x = left; x < right; x += w) l.tile(tag, t, {x + w / 2, top + h / 2}).size(w, h);
  };
  // A tile standing on a floor at `base`.
  auto standing = [&](Layer& l, const std::string& tag, TileRef t, double x, double base, double scale = 1) -> Object& {
    return l.tile(tag, t, {x, base - t.info().height * scale / 2}).scale(scale);
  };

  // --- motion shapes the decor walks from wherever it stands -------------------------------
  Layer& paths = map.objects("paths");
  Object& drift = paths.path("drift", {{0, 0}, {70, 0}}, 9.0);
  Object& rise = paths.path("rise", {{0, 0}, {0, -60}}, 8.0);
  Object& orbit = paths.path("orbit", {{0, 0}, {40, -14}, {80, 0}, {40, 14}, {0, 0}}, 12.0);
  Object& flight = paths.path("flight", {{0, 0}, {90, -30}, {180, 0}, {270, -20}}, 7.0);
  Object& drive = paths.path("drive", {{0, 0}, {520, 0}}, 9.0);

  // --- SWRBG: the world bands ----------------------------------------------------------------
  Layer& bands = map.objects("bands");
  cover(bands, "SWRBG", frame(extra, "band_street"), {-700, -760, 2200, 200});
  cover(bands, "SWRBG", frame(extra, "band_downtown"), {2200, -720, 3160, 200});
  cover(bands, "SWRBG", frame(extra, "band_construction"), {3160, -520, 4400, 200});
  cover(bands, "SWRBG", frame(extra, "band_sewer"), {3160, -1000, 4400, -520});
  cover(bands, "SWRBG", frame(extra, "band_downtown"), {2650, -1000, 3160, -720});
  cover(bands, "SWRBG", frame(extra, "band_sky"), {2200, -1750, 3300, -1000});
  cover(bands, "SWRBG", frame(extra, "band_sky"), {2200, -1000, 2650, -720});
  cover(bands, "SWRBG", frame(extra, "band_sky"), {2200, -2350, 2850, -1750});
  cover(bands, "SWRBG", frame(extra, "band_space"), {2850, -3800, 4400, -1750});
  cover(bands, "SWRBG", frame(extra, "band_space"), {2200, -3800, 2850, -2350});
  cover(bands, "SWRBG", frame(extra, "band_sky"), {3300, -1750, 4400, -1000});
  cover(bands, "SWRBG", frame(extra, "band_street"), {-700, 200, 2200, 520}).flipY();
  cover(bands, "SWRBG", frame(extra, "band_mall"), {560, -250, 1230, 170});
  // A later spot past the drawn edges: its world's band over every screen's view around its road.
  for (const LaterPlace& p : later) {
    double left = p.road.front().x, right = left;
    for (Point q : p.road) left = std::min(left, q.x), right = std::max(right, q.x);
    const Band b = bandAt(standOf(p).y);
    const double viewLeft = left - kPastTheRoad, viewRight = right + kPastTheRoad;
    const TileRef band = frame(extra, b.frame);
    if (viewRight > kSceneryRight) cover(bands, "SWRBG", band, {std::max(kSceneryRight, viewLeft), b.top, viewRight, b.bottom});
    if (viewLeft < kSceneryLeft) cover(bands, "SWRBG", band, {viewLeft, b.top, std::min(kSceneryLeft, viewRight), b.bottom});
  }

  // --- BG3: the far silhouettes ----------------------------------------------------------------
  Layer& far = map.objects("far");
  for (double x : {-560.0, -300.0, -40.0, 220.0}) standing(far, "BG3", frame(street, "buildings"), x, 172, 1.0);
  for (double x : {1320.0, 1560.0, 1800.0, 2040.0}) standing(far, "BG3", frame(street, "buildings"), x, -120, 0.9);
  for (double x : {2330.0, 2586.0, 2842.0, 3098.0}) standing(far, "BG3", frame(downtown, "skyline"), x, -236, 0.9);
  for (double x : {2760.0, 3000.0}) standing(far, "BG3", frame(downtown, "skyline"), x, -814, 0.75);
  standing(far, "BG3", frame(site, "crane"), 3300, -236, 0.9);
  standing(far, "BG3", frame(site, "crane"), 3900, -236, 1.1).flipX();
  far.tile("BG3", frame(space, "planet"), {2740, -2700}).scale(1.3);
  far.tile("BG3", frame(space, "planet"), {4150, -3560}).scale(0.8);
  for (double x : {2300.0, 2560.0, 2820.0, 3080.0, 3340.0, 3600.0, 3860.0, 4120.0})
    for (double y : {-3650.0, -3400.0, -3150.0, -2900.0, -2650.0, -2400.0, -2150.0, -1900.0})
      if (x >= 2850 || y <= -2350) far.tile("BG3", frame(space, "stars"), {x, y});
  // The stars go on over a later spot's space past the drawn map's right edge.
  for (const LaterPlace& p : later) {
    if (standOf(p).y >= -1750) continue;
    double right = p.road.front().x;
    for (Point q : p.road) right = std::max(right, q.x);
    for (double x = 4380; x - 130 < right + 1300; x += 260)
      for (double y : {-3650.0, -3400.0, -3150.0, -2900.0, -2650.0, -2400.0, -2150.0, -1900.0})
        far.tile("BG3", frame(space, "stars"), {x, y});
  }
  for (Point c : std::vector<Point>{{2330, -1250}, {2860, -1420}, {3120, -1180}, {2380, -1650}, {2720, -1900},
                                    {2450, -2250}, {3600, -1250}, {4000, -1500}})
    far.tile("BG3", frame(sky, "cloudbig"), c).scale(0.7);

  // --- MORE2: three spinning stars in space --------------------------------------------------------
  Layer& spinners = map.objects("spinners");
  for (Point c : std::vector<Point>{{3300, -3330}, {3700, -3360}, {3150, -2500}})
    spinners.animated("MORE2", hazards, "spinner", c).scale(0.5);

  // --- BG2: the near scenery ------------------------------------------------------------------------
  Layer& near = map.objects("near");
  // The street: trees and lamps on the pavement, the rooftops of streets 4 and 5.
  row(near, "BG2", frame(street, "floor512"), kStreetFloor.left, kStreetFloor.right, kStreetFloor.top, kStreetFloor.scale);
  for (double x : {-120.0, 280.0, 700.0}) standing(near, "BG2", frame(street, "tree"), x, 170, 0.8);
  for (double x : {40.0, 350.0, 560.0}) standing(near, "BG2", frame(street, "lamp"), x, 170, 0.8);
  for (double x : {1300.0, 1500.0}) near.tile("BG2", frame(street, "buildings"), {x, -126 + 96}).size(200, 192);
  for (double x : {1300.0, 1500.0}) near.tile("BG2", frame(street, "buildings"), {x, 66 + 96}).size(200, 192);
  for (double x : {1640.0, 1896.0, 2100.0}) near.tile("BG2", frame(street, "buildings"), {x, -238 + 96}).size(256, 192);
  for (double x : {1640.0, 1896.0, 2100.0}) near.tile("BG2", frame(street, "buildings"), {x, -46 + 96}).size(256, 192);
  row(near, "BG2", frame(street, "ledge160"), 1330, 1560, -128);
  row(near, "BG2", frame(street, "ledge160"), 1560, 2200, -240);
  standing(near, "BG2", frame(street, "lamp"), 1700, -238, 0.7);
  standing(near, "BG2", frame(street, "tree"), 2020, -238, 0.7);
  // The mall: shop fronts on two floors and the floor of the upper one.
  for (double x : {700.0, 956.0, 1120.0}) standing(near, "BG2", frame(mall, "shopfront"), x, -41, 0.8);
  for (double x : {820.0, 1076.0}) standing(near, "BG2", frame(mall, "shopfront"), x, 170, 0.8);
  row(near, "BG2", frame(mall, "floor512"), 560, 1230, -41, 0.7);
  for (double x : {760.0, 1010.0}) standing(near, "BG2", frame(mall, "plant"), x, -41, 0.6);
  for (double x : {640.0, 900.0, 1160.0}) near.tile("BG2", frame(mall, "ceilinglight"), {x, -218}).scale(0.7);
  // Downtown: the roof the walk runs on, water towers and neon.
  row(near, "BG2", frame(downtown, "floor512"), 2200, 3160, -238);
  for (double x : {2200.0, 2456.0, 2712.0, 2968.0})
    near.tile("BG2", frame(downtown, "skyline"), {x + 128, -200 + 128}).size(256, 256);
  standing(near, "BG2", frame(downtown, "watertower"), 2480, -238, 0.8);
  standing(near, "BG2", frame(downtown, "watertower"), 3060, -238, 0.7);
  near.tile("BG2", frame(downtown, "neon"), {2640, -330}).scale(0.7);
  // The construction site: girders, cones and barrels.
  row(near, "BG2", frame(site, "floor512"), 3160, 3800, -238);
  row(near, "BG2", frame(site, "ledge160"), 3640, 3860, -362);
  for (double x : {3320.0, 3360.0}) standing(near, "BG2", frame(site, "cone"), x, -238, 0.7);
  standing(near, "BG2", frame(site, "barrel"), 3560, -238, 0.7);
  for (double x : {3200.0, 3456.0, 3712.0, 3968.0}) near.tile("BG2", frame(site, "block"), {x + 128, -190 + 128}).size(256, 256);
  // The sewer: arches, pipes and grates over its floor.
  for (double x : {3280.0, 3560.0, 3840.0}) standing(near, "BG2", frame(sewer, "arch"), x, -594, 0.9);
  row(near, "BG2", frame(sewer, "floor512"), 3160, 4100, -594);
  for (double x : {3420.0, 3980.0}) near.tile("BG2", frame(sewer, "pipes"), {x, -760}).scale(0.9);
  for (double x : {3200.0, 3700.0}) near.tile("BG2", frame(sewer, "grate"), {x, -520}).scale(0.6);
  // Downtown again: the two roofs of 12 and 13.
  row(near, "BG2", frame(downtown, "floor512"), 2850, 3160, -594, 0.8);
  row(near, "BG2", frame(downtown, "ledge160"), 2860, 3060, -816);
  near.tile("BG2", frame(downtown, "neon"), {3020, -700}).scale(0.6);
  // The sky: clouds to stand on.
  near.tile("BG2", frame(sky, "cloudbig"), {2640, -1076}).scale(0.6);
  near.tile("BG2", frame(sky, "cloudbig"), {2620, -1998}).scale(0.6);
  near.tile("BG2", frame(sky, "cloudsmall"), {2537, -1560}).scale(0.7);
  // Space: the docks, the last row and the bridge.
  row(near, "BG2", frame(space, "floor512"), 2940, 3140, -2025, 0.5);
  row(near, "BG2", frame(space, "floor512"), kLastRowFloor.left, kLastRowFloor.right, kLastRowFloor.top, kLastRowFloor.scale);
  row(near, "BG2", frame(space, "ledge96"), 3420, 3510, -3349);
  near.tile("BG2", frame(space, "asteroid"), {3089, -2640}).scale(0.8);
  // A later spot's ground: its world's floor under each level stretch of its road, a little
  // past both ends, as the last row's floor lies under its spots. Where the stretch runs on a
  // drawn floor (space's last row, the street's pavement) it lays only the tiles past that
  // floor's ends, on the same grid, so no piece lies over the drawn tiles off their seams.
  for (const LaterPlace& p : later) {
    const bool inSpace = standOf(p).y < -1750;
    const TileRef floor = frame(inSpace ? space : street, "floor512");
    const DrawnFloor& drawn = inSpace ? kLastRowFloor : kStreetFloor;
    const double below = inSpace ? 20 : 24, scale = drawn.scale;
    const double w = floor.info().width * scale, h = floor.info().height * scale;
    for (std::size_t i = 1; i < p.road.size(); ++i) {
      const Point a = p.road[i - 1], b = p.road[i];
      if (std::abs(b.y - a.y) > std::abs(b.x - a.x)) continue;
      // The stand's side runs on out of view; the road's start meets the floor it leaves.
      const bool toStand = i + 1 == p.road.size();
      const double from = std::min(a.x, b.x) - (toStand && b.x < a.x ? kPastTheRoad : 60);
      const double to = std::max(a.x, b.x) + (toStand && b.x >= a.x ? kPastTheRoad : 60), top = std::max(a.y, b.y) + below;
      if (std::abs(top - drawn.top) > 0.5) {
        row(near, "BG2", floor, from, to, top, scale);
        continue;
      }
      const double drawnTiles = std::ceil((drawn.right - drawn.left) / w);
      for (double k = std::floor((from - drawn.left) / w); drawn.left + k * w < to; ++k)
        if (k < 0 || k >= drawnTiles) near.tile("BG2", floor, {drawn.left + k * w + w / 2, top + h / 2}).size(w, h);
    }
  }

  // --- ENEMY: the foes that wait along the way ------------------------------------------------------
  Layer& foes = map.objects("foes");
  standing(foes, "ENEMY", TileRef{&enemy, enemy.animationTile("enemy1idle").id}, 2990, -238, 0.45).flipX();
  standing(foes, "ENEMY", TileRef{&enemy, enemy.animationTile("eidle").id}, 3610, -594, 0.45).flipX();
  standing(foes, "ENEMY", TileRef{&enemyao, enemyao.animationTile("eidle").id}, 3540, -3204, 0.45).flipX();
  standing(foes, "ENEMY", TileRef{&boss, boss.animationTile("bossWalkSuper").id}, 3985, -3204, 0.4).flipX();

  // --- DEFAULT_TAG: the roads under the walks and the landmarks -------------------------------------
  Layer& roads = map.objects("roads");
  const TileRef road = frame(extra, "road");
  for (int n = 2; n <= 23; ++n) {
    const std::vector<Point> line = route(n);
    for (std::size_t i = 1; i < line.size(); ++i) {
      const Point a{line[i - 1].x, line[i - 1].y + 16}, b{line[i].x, line[i].y + 16};
      const double len = std::hypot(b.x - a.x, b.y - a.y) + 20;
      roads.tile("DEFAULT_TAG", road, {(a.x + b.x) / 2, (a.y + b.y) / 2})
          .size(len, 20)
          .rotation(std::round(std::atan2(b.y - a.y, b.x - a.x) * 180 / 3.14159265358979323846 * 1000) / 1000);
    }
  }
  for (const LaterPlace& p : later)
    for (std::size_t i = 1; i < p.road.size(); ++i) {
      const Point a{p.road[i - 1].x, p.road[i - 1].y + 16}, b{p.road[i].x, p.road[i].y + 16};
      const double len = std::hypot(b.x - a.x, b.y - a.y) + 20;
      roads.tile("DEFAULT_TAG", road, {(a.x + b.x) / 2, (a.y + b.y) / 2})
          .size(len, 20)
          .rotation(std::round(std::atan2(b.y - a.y, b.x - a.x) * 180 / 3.14159265358979323846 * 1000) / 1000);
    }
  // A landmark where each world begins.
  for (int spot : {1, 3, 4, 6, 8, 10, 12, 14, 16, 23})
    roads.tile("DEFAULT_TAG", frame(world, worldOf(spot)), {kStands[spot].left - 4, kStands[spot].y - 58}).scale(0.5);

  // --- HIGH: the bridge that stands once 19 is open, the bird of the 9 reveal ----------------------
  Layer& high = map.objects("high").opacity(0);
  high.tile("HIGH", frame(world, "map_bridge"), {3463, -3300}).size(100, 100);
  high.tile("HIGH", TileRef{&life, life.animationTile("birdfly").id}, {3420, -470}).scale(0.8);

  // --- LEVELSWITCH: the path dots, location by location ------------------------------------------
  Layer& dots = map.objects("pathdots").opacity(0);
  for (int n = 2; n <= 23; ++n)
    for (Point p : along(route(n), kDots[n])) dots.tile("LEVELSWITCH", frame(world, "pathdot"), {p.x, p.y + 16}).scale(1.2);
  for (const LaterPlace& later1 : later)
    for (Point p : along(later1.road, later1.dots)) dots.tile("LEVELSWITCH", frame(world, "pathdot"), {p.x, p.y + 16}).scale(1.2);

  // --- DEFAULTOVER: the final level's tower of light --------------------------------------------------
  Layer& over = map.objects("over");
  over.tile("DEFAULTOVER", frame(world, "highlight"), {3913, -3224}).scale(2.2);

  // --- LS2REMOVE: the markers, normal then challenge ----------------------------------------------
  Layer& normalMarkers = map.objects("markers").opacity(0);
  for (int spot = 1; spot <= 21; ++spot)
    normalMarkers.tile("LS2REMOVE", frame(world, "location"), {kStands[spot].left, kStands[spot].y + 18});
  normalMarkers.rect("LS2REMOVE", {3463, -3351}, 26, 26);  // 22: a spare the code never shows
  normalMarkers.tile("LS2REMOVE", frame(world, "location"), {kStands[22].left, kStands[22].y + 18});
  Layer& challengeMarkers = map.objects("challengemarkers");
  for (int spot = 1; spot <= 21; ++spot)
    challengeMarkers.tile("LS2REMOVE", frame(world, "location_challenge"), {kStands[spot].left, kStands[spot].y + 18}).hidden();
  challengeMarkers.rect("LS2REMOVE", {3463, -3351}, 26, 26).hidden();  // 45: a spare
  challengeMarkers.tile("LS2REMOVE", frame(world, "location_challenge"), {kStands[22].left, kStands[22].y + 18}).hidden();
  for (std::size_t k = 0; k < later.size(); ++k) {
    const Point at = standOf(later[k]);
    map.objects("latermarker" + std::to_string(k + 1)).opacity(0).tile("LS2REMOVE", frame(world, "location"), {at.x, at.y + 18});
    if (later[k].challengeMarker)
      map.objects("laterchallengemarker" + std::to_string(k + 1))
          .tile("LS2REMOVE", frame(world, "location_challenge"), {at.x, at.y + 18})
          .hidden();
  }

  // --- ABALL: drifting clouds, rising balloons, floating rocks ---------------------------------------
  Layer& drifters = map.objects("drifters");
  const Point skyClouds[24] = {{2300, -1180}, {2450, -1330}, {2700, -1290}, {2900, -1160}, {3050, -1380}, {2350, -1500},
                               {2640, -1560}, {2950, -1640}, {2300, -1800}, {2460, -1930}, {2750, -1760}, {2350, -2150},
                               {2700, -2230}, {3200, -1560}, {3500, -1150}, {3800, -1350}, {4100, -1200}, {-500, -420},
                               {-100, -560}, {380, -470}, {900, -560}, {1350, -520}, {1800, -620}, {2100, -480}};
  for (int i = 0; i < 24; ++i)
    drifters.tile("ABALL", frame(sky, "cloudsmall"), skyClouds[i])
        .scale(i % 3 == 0 ? 0.8 : 0.55)
        .path(drift)
        .pathTime(8.0 + (i % 5) * 2)
        .pathStart()
        .pathRepeat(Repeat::pingpong);
  for (int i = 0; i < 16; ++i) {
    const Point c{2300.0 + 125.0 * i, i % 2 ? -3550.0 + 20 * (i % 5) : -2600.0 - 40 * (i % 4)};
    drifters.tile("ABALL", frame(space, "asteroid"), {c.x < 2850 ? c.x + 600 : c.x, c.y})
        .scale(0.3 + 0.05 * (i % 4))
        .path(orbit)
        .pathTime(10.0 + i % 6)
        .pathStart()
        .pathRepeat(Repeat::loop);
  }
  for (int i = 0; i < 6; ++i)
    drifters.tile("ABALL", frame(space, "satellite"), {3000.0 + 230.0 * i, i % 2 ? -2300.0 : -2900.0})
        .scale(0.45)
        .path(drift)
        .pathTime(14.0 + i)
        .pathStart()
        .pathRepeat(Repeat::pingpong);
  for (int i = 0; i < 16; ++i)
    drifters.tile("ABALL", frame(sky, "balloon"), {i < 8 ? -600.0 + 180.0 * i + (i > 3 ? 700 : 0) : 2260.0 + 80.0 * (i - 8),
                                                   i < 8 ? -300.0 - 30 * (i % 3) : -1260.0 - 110 * (i % 4)})
        .scale(0.45)
        .path(rise)
        .pathTime(6.0 + i % 5)
        .pathStart()
        .pathRepeat(Repeat::pingpong);

  // --- SLIDET: the four blinking highlights --------------------------------------------------------
  Layer& blink = map.objects("blink");
  for (Point c : std::vector<Point>{{350, 96}, {1700, -316}, {3463, -3420}, {3913, -3300}})
    blink.tile("SLIDET", frame(world, "highlight"), c).scale(0.8);

  // --- MOVEP: the reveal sprites, three per location 2..22 ----------------------------------------
  Layer& reveal = map.objects("reveal").opacity(0);
  for (int n = 2; n <= 22; ++n) {
    const Point at = standPoint(n);
    reveal.tile("MOVEP", frame(world, "drop"), {at.x, at.y - 120});
    reveal.tile("MOVEP", frame(sky, "cloudsmall"), {at.x - 24, at.y - 30}).scale(0.5);
    reveal.tile("MOVEP", frame(sky, "cloudsmall"), {at.x + 24, at.y - 30}).scale(0.5);
  }
  for (const LaterPlace& p : later) {
    const Point at = standOf(p);
    reveal.tile("MOVEP", frame(world, "drop"), {at.x, at.y - 120});
    reveal.tile("MOVEP", frame(sky, "cloudsmall"), {at.x - 24, at.y - 30}).scale(0.5);
    reveal.tile("MOVEP", frame(sky, "cloudsmall"), {at.x + 24, at.y - 30}).scale(0.5);
  }

  // --- MAINCHAR: the map character, at spot 1 ---------------------------------------------------
  map.objects("character")
      .animated("MAINCHAR", chars, "hmap2idle", standPoint(1))
      .dynamicBody()
      .fixedRotation();

  // --- FG: lamp posts in front ----------------------------------------------------------------------
  Layer& front = map.objects("front");
  standing(front, "FG", frame(street, "lamp"), 230, 262, 0.9);
  standing(front, "FG", frame(street, "lamp"), 1000, 262, 0.9);

  // --- MORE: the finish flags --------------------------------------------------------------------
  Layer& flags = map.objects("flags");
  standing(flags, "MORE", TileRef{&markers, markers.animationTile("goalflag").id}, 3950, -3204, 0.5);
  standing(flags, "MORE", TileRef{&markers, markers.animationTile("goalflag").id}, 3495, -3349, 0.4);

  // --- FG2: the lower street's kerb ------------------------------------------------------------------
  Layer& kerb = map.objects("kerb");
  row(kerb, "FG2", frame(street, "ground256"), -700, 1300, 290);

  // --- COLLECT: cars on the lower street, mist in the sky, rocks passing in space -------------------
  Layer& traffic = map.objects("traffic");
  for (int i = 0; i < 8; ++i)
    traffic.tile("COLLECT", frame(life, i % 2 ? "carbl_0" : "carwhtu_0"), {-640.0 + 260.0 * i, 272})
        .scale(0.5)
        .flipX(i % 3 == 1)
        .path(drive)
        .pathTime(7.0 + i % 4)
        .pathStart()
        .pathRepeat(Repeat::pingpong)
        .pathOrient(Orient::flip);
  Layer& mist = map.objects("mist").opacity(0.55);
  for (int i = 0; i < 10; ++i)
    mist.tile("COLLECT", frame(sky, "cloudbig"), {2280.0 + 100.0 * (i % 6), -1300.0 - 95.0 * i})
        .scale(0.5)
        .path(drift)
        .pathTime(11.0 + i % 4)
        .pathStart()
        .pathRepeat(Repeat::pingpong);
  Layer& rocks = map.objects("rocks");
  for (int i = 0; i < 12; ++i)
    rocks.tile("COLLECT", frame(space, "asteroid"), {2950.0 + 110.0 * i, i % 2 ? -2200.0 : -3010.0})
        .scale(0.35)
        .path(orbit)
        .pathTime(9.0 + i % 5)
        .pathStart()
        .pathRepeat(Repeat::loop);

  // --- SPAWN: birds on their flights, then the crowds and glows, then more birds ------------------
  Layer& life1 = map.objects("birds");
  const TileRef bird{&life, life.animationTile("birdfly").id};
  for (int i = 0; i < 12; ++i)
    life1.tile("SPAWN", bird, {i < 6 ? -450.0 + 400.0 * i : 2300.0 + 90.0 * (i - 6), i < 6 ? -200.0 - 40 * (i % 3) : -1400.0 - 120 * (i - 6)})
        .scale(0.6)
        .path(flight)
        .pathTime(6.0 + i % 4)
        .pathStart()
        .pathRepeat(Repeat::pingpong)
        .pathOrient(Orient::flip);
  Layer& crowd = map.objects("crowd");
  for (int i = 0; i < 10; ++i) {
    const char* who = i % 3 == 0 ? "crowd1" : i % 3 == 1 ? "crowd2" : "crowd3";
    standing(crowd, "SPAWN", TileRef{&life, life.animationTile(who).id}, -560.0 + 205.0 * i + (i > 5 ? 300 : 0), 300, 0.6);
  }
  for (int i = 0; i < 8; ++i)
    crowd.tile("SPAWN", TileRef{&hazards, hazards.animationTile("aballglow").id},
               {3000.0 + 130.0 * i, i % 2 ? -2150.0 : -3080.0})
        .scale(0.5);
  Layer& life2 = map.objects("birds2");
  for (int i = 0; i < 6; ++i)
    life2.tile("SPAWN", bird, {1250.0 + 160.0 * i, -400.0 - 30 * (i % 2)})
        .scale(0.55)
        .path(flight)
        .pathTime(7.0 + i % 3)
        .pathStart()
        .pathRepeat(Repeat::pingpong)
        .pathOrient(Orient::flip);

  // --- BUTTON: the controls in the map's order; the code places them per screen ------------------
  Layer& controls = map.objects("controls");
  auto hudTile = [&](const std::string& n) { return frame(hud, n); };
  const Point bottomRow{60, 285};
  controls.tile("BUTTON", frame(ui, "go_pressed"), {470, 285});                       // 1
  controls.tile("BUTTON", frame(ui, "go"), {470, 285});                               // 2 go
  controls.tile("BUTTON", frame(ui, "switch_challenge_pressed"), {220, 35});          // 3
  controls.tile("BUTTON", frame(ui, "switch_challenge"), {220, 35});                  // 4 to challenge mode
  controls.tile("BUTTON", frame(ui, "switch_normal_pressed"), {220, 35});             // 5
  controls.tile("BUTTON", frame(ui, "switch_normal"), {220, 35});                     // 6 to normal mode
  controls.tile("BUTTON", hudTile("btnjump_pressed"), {245, 285});                    // 7
  controls.tile("BUTTON", hudTile("btnjump"), {245, 285});                            // 8 jump
  controls.tile("BUTTON", hudTile("btnright_pressed"), {122, 285});                   // 9
  controls.tile("BUTTON", hudTile("btnright"), {122, 285});                           // 10 right
  controls.tile("BUTTON", hudTile("btnleft_pressed"), bottomRow);                     // 11
  controls.tile("BUTTON", hudTile("btnleft"), bottomRow);                             // 12 left
  controls.tile("BUTTON", hudTile("btnpause_pressed"), {470, 35});                    // 13
  controls.tile("BUTTON", hudTile("btnpause"), {470, 35});                            // 14 pause
  controls.tile("BUTTON", hudTile("btnresume"), {350, 60});                           // 15 resume
  for (int i = 16; i <= 19; ++i) controls.rect("BUTTON", {-60, -60}, 10, 10);         // 16-19 spares
  controls.tile("BUTTON", hudTile("btnquit"), {350, 260});                            // 20 quit

  // --- CHALLENGE: the spot panel; captions, backdrops and glows start unseen ----------------------
  Layer& panelText = map.objects("panel").opacity(0);
  cover(panelText, "CHALLENGE", frame(ui, "panel"), Box{-19, -1, 191, 79});  // 1
  for (int spot = 1; spot <= 21; ++spot) {
    panelText.tile("CHALLENGE", frame(ui, "caption_" + std::to_string(spot) + "_1"), {85, 14});
    panelText.tile("CHALLENGE", frame(ui, "caption_" + std::to_string(spot) + "_2"), {85, 62});
  }
  cover(panelText, "CHALLENGE", frame(ui, "panel"), Box{-19, -1, 191, 79});  // 44
  panelText.tile("CHALLENGE", frame(extra, "caption_final_1"), {85, 14});    // 45
  panelText.tile("CHALLENGE", frame(extra, "caption_final_2"), {85, 62});    // 46
  panelText.tile("CHALLENGE", frame(extra, "caption_bonus"), {85, 38});      // 47
  panelText.tile("CHALLENGE", frame(extra, "caption_bonus_chal"), {85, 38}); // 48
  // 49 and 50: a glow along the top edge, which no layout moves and every screen shows.
  // The light strips along the top run past both side edges of the widest screen shown.
  panelText.tile("CHALLENGE", frame(ui, "light"), {245, 1}).size(kScreenOverlayWidth, 4);  // 49
  panelText.tile("CHALLENGE", frame(ui, "light"), {245, 1}).size(kScreenOverlayWidth, 4);  // 50
  Layer& panelMarks = map.objects("panelmarks");
  panelMarks.tile("CHALLENGE", frame(ui, "lock"), {220, 37});  // 51, over the mode switch
  for (double x : {43.0, 86.0, 130.0}) panelMarks.tile("CHALLENGE", frame(ui, "mark_silver"), {x, 38}).hidden();
  for (double x : {43.0, 86.0, 130.0}) panelMarks.tile("CHALLENGE", frame(ui, "mark_gold"), {x, 38}).hidden();
  if (!later.empty()) {
    Layer& laterCaptions = map.objects("latercaptions").opacity(0);
    for (const LaterPlace& p : later)
      for (int line = 0; line < 2; ++line) {
        const Point at{85, line ? 62.0 : 14.0};
        if (p.caption[static_cast<std::size_t>(line)].empty())
          laterCaptions.rect("CHALLENGE", at, 200, 22);
        else
          laterCaptions.tile("CHALLENGE", frame(ui, p.caption[static_cast<std::size_t>(line)]), at);
      }
  }

  // --- EFFECT: the panel lights, lit -----------------------------------------------------------------
  Layer& lights = map.objects("lights").opacity(0.5);
  const TileRef light = frame(ui, "light");
  lights.tile("EFFECT", light, {16, 36}).scale(0.45);   // 1
  lights.tile("EFFECT", light, {106, 36}).scale(0.45);  // 2
  lights.tile("EFFECT", light, {86, 22}).size(170, 3);  // 3: a line under the first caption
  lights.tile("EFFECT", light, {86, 51}).size(170, 3);  // 4: and one over the second
  // 5 to 8: beads on the top edge's glow.
  for (Point c : std::vector<Point>{{40, 2}, {170, 2}, {300, 2}, {430, 2}}) lights.tile("EFFECT", light, c).scale(0.6);

  // --- NORMAL: the spot sensors ----------------------------------------------------------------------
  Layer& sensors = map.objects("sensors");
  for (int spot = 1; spot <= 23; ++spot) {
    const Stand& s = kStands[spot];
    double left = s.left, right = s.right;
    if (kOtherStops[spot] != 0) left = std::min(left, kOtherStops[spot]);
    sensors.rect("NORMAL", Box{left - kSensorReach, s.y - kSensorReach, right + kSensorReach, s.y + kSensorReach})
        .staticBody()
        .sensor();
  }
  for (const LaterPlace& p : later) {
    const Point at = standOf(p);
    sensors.rect("NORMAL", Box{at.x - kSensorReach, at.y - kSensorReach, at.x + kSensorReach, at.y + kSensorReach})
        .staticBody()
        .sensor();
  }

  // --- RANDOM2T: a glow in front of the final spot ---------------------------------------------------
  Layer& glow = map.objects("glow").opacity(0.35);
  glow.tile("RANDOM2T", frame(world, "highlight"), {3913, -3240}).scale(1.4);

}

}  // namespace leveldoc::levels
