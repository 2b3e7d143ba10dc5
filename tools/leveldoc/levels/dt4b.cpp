// Level 13, normal mode: a long downtown run at dusk, in and out of buildings. The street
// (the start, enemies 13 behind it and 6 ahead, the first heart) drops over a pit with a coin
// ledge into the first hall (enemies 1 and 14), steps up onto a roof (2 and 7), crosses a gap
// into a windy gallery (8, 9, the second coin) and slides down a ramp to the lower town (4,
// 10, the second heart, then 3 and 11 a step lower). A fire escape of 24 boards climbs a tower
// to its roof garden (5, 12, 15, the third coin and heart) with the view zoomed out; a last gap
// leads to the far roof (16, 17) and the goal.
//
// SWRBG 1 to 9 are the zone markers, "movepColl2u" and "movepColl1s" alternating along the
// route and "movepColl3u" on the far roof; SWRBG 10 ends the wind and SWRBG 11, placed
// before it, starts it. MORE2: the two fall-out zones under the whole course, the goal, the
// zoom-out at the escape's foot and the zoom-in on the high roof.
//
// Balls 1, 3 and 4 park inside the ground under their walkways, ball 2 far over its roof and
// ball 5 far over the high roof, out of a jump's reach.
#include "tools/leveldoc/levels/dt4_course.h"

#include <vector>

namespace leveldoc::levels {

namespace {

constexpr double kStreet = 254, kHall = 302, kRoof = 226, kLower = 861, kLowest = 913, kHigh = -1282, kFar = -1250;
constexpr double kEscape = 16000, kRise = 88, kTowerLeft = 15200;
constexpr int kBoards = 24;

}  // namespace

void dt4Course(Map& map, const Dt4Look& look) {
  map.size(26400, 3400).background("#24183e");  // dusk violet
  map.course().follow.right = 27000;

  const Tileset& town = map.tileset("downtown");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& effects = map.tileset("effects");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& hud = map.tileset("hud");

  // The slide's end, first in drawing order (BG3 1).
  Layer& slideEnd = map.objects("slideend");
  sensorMarker(slideEnd, "BG3", {10940, kLower - 100, 10980, kLower}, "", Look::of(frame(markers, "markerslidetall")));

  // Two twinkles drifting over the street and the high roof (SPAWN 1, 2).
  Layer& drift = map.objects("drift");
  const Point twinkles[2] = {{1800, kStreet - 300}, {20500, kHigh - 320}};
  for (int i = 0; i < 2; ++i) {
    const Point p = twinkles[i];
    Object& path = drift.path("twinkle" + std::to_string(i + 1), {p, {p.x + 220, p.y - 50}}, 5);
    drift.animated("SPAWN", effects, "starflash3Final", p).path(path).pathStart().pathRepeat(Repeat::pingpong);
  }

  // The far skyline: grey silhouettes that keep their place in the course.
  Layer& far = map.objects("Parallax_1").parallax(0.5, 1);
  for (int i = 0; i < 30; ++i) {
    // The third stands 100 back, so a player stopped by enemy 6 has a whole silhouette at the
    // left edge of the widest screens, not a sliver of sunset beside it.
    const double x = -300 + 900.0 * i - (i == 2 ? 100 : 0), size = 256 * (1.3 + 0.2 * (i % 3));
    const double foot = (x < 10500 ? kStreet : x < 19400 ? kLowest : kFar) + 40;  // sunk behind the ground
    far.tile("BGG2", frame(town, "skyline"), {x, foot - size / 2}).size(size, size);
  }

  Layer& back = map.objects("back");
  // The tower the fire escape climbs, its whole face from the ground up to the roof garden:
  // zoomed out, the camera shows it far above and below the boards the player is on, and on
  // the widest screens far to both sides, so it reaches back over the arcade and on under the
  // roof garden. The halls' walls, next, stand in front of it where they meet, whole.
  for (double x = kTowerLeft + 64; x < 19800; x += 128)
    for (double y = kLowest - 160; y > kHigh - 480; y -= 320)  // up past the roof garden's walls
      back.tile("BGG2", frame(town, "wall"), {x, y}).size(130, 322);  // overlapping: no seam when zoomed
  // Hall walls behind the stretches inside, dimmed by the level. The first hall's stands 40
  // back, so a player waiting on the roof for enemy 2 sees no sliver of it at the left edge
  // of the widest screens.
  for (auto [left, right, top] : {std::tuple{2960.0, 4500.0, kHall}, {7200.0, 10100.0, kRoof}, {13600.0, 15800.0, kLowest},
                                  {19400.0, 22500.0, kHigh}})
    for (double x = left + 64; x < right; x += 128) back.tile("BGG2", frame(town, "wall"), {x, top - 160}).size(130, 322);
  for (double x : {200.0, 1500.0, 5300.0, 6600.0, 11600.0, 12800.0, 23500.0, 25000.0})
    back.tile("BG2", frame(town, "skyline"), {x, (x < 7000 ? kStreet : x < 13000 ? kLower : kFar) - 128});
  for (Point p : {Point{900, kStreet - 48}, Point{12200, kLower - 48}, Point{24200, kFar - 48}})
    back.tile("DEFAULT_TAG", frame(town, "watertower"), p);
  for (Point p : {Point{2100, kStreet - 180}, Point{5800, kRoof - 170}, Point{11900, kLower - 180}, Point{17000, kLowest - 400}})
    back.tile("TESTBG", frame(town, "neon"), p);
  for (Point p : {Point{3500, kHall - 160}, Point{8500, kRoof - 170}, Point{14300, kLowest - 170}, Point{21000, kHigh - 170}})
    back.tile("DEFAULTOVER", frame(town, "neon"), p);

  // --- the zone and wind markers, in the order the level names them -------------------------
  Layer& zones = map.objects("zones");
  auto across = [&](double x, double floorTop, const char* art) {
    sensorMarker(zones, "SWRBG", {x - 15, floorTop - 260, x + 15, floorTop}, "", Look::of(frame(markers, art))).hidden();
  };
  across(600, kStreet, "markersensortall");     // 1: out on the street
  across(3000, kHall, "markersensortall");      // 2: into the first hall
  across(4800, kRoof, "markersensortall");      // 3: out on the roof
  across(7900, kRoof, "markersensortall");      // 4: into the gallery
  across(11050, kLower, "markersensortall");    // 5: out in the lower town
  across(13600, kLowest, "markersensortall");   // 6: into the arcade
  across(15700, kLowest, "markersensortall");   // 7: out at the escape's foot
  across(19500, kHigh, "markersensortall");     // 8: into the roof garden
  across(23000, kFar, "markersensortall");      // 9: out on the far roof, whatever came before
  across(9950, kRoof, "markerwindtall");        // 10: the wind ends
  across(8000, kRoof, "markerwindtall");        // 11: the wind starts

  // --- the course ---------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& tiles = map.objects("groundtiles");
  const TileRef block = frame(town, "block");
  auto solid = [&](double left, double right, double top, double bottom, const char* name, double depth = 192) -> Object& {
    return tiledGround(ground, tiles, block, left, right, top, bottom, depth).name(name);
  };
  Layer& boards = map.objects("boards");
  const Look ledge = Look::of(frame(town, "ledge160"));
  auto board = [&](double left, double right, double top, const std::string& name) -> Object& {
    return oneWayPlatform(boards, left, right, top, 14, ledge).name(name);
  };

  Object& street = solid(-400, 2500, kStreet, 700, "street");
  solid(-440, -400, -900, 700, "leftwall", 1e9);
  Object& pitLedge = board(2620, 2780, kStreet - 90, "pitledge");
  Object& hall = solid(2900, 4600, kHall, 700, "hall");
  Object& roof = solid(4700, 7500, kRoof, 700, "roof");
  Object& gallery = solid(7800, 10100, kRoof, 700, "gallery");
  Object& coinLedge2 = board(8950, 9110, kRoof - 90, "coinledge2");
  Object& lower = solid(10900, 13500, kLower, 1300, "lower");
  Object& lowest = solid(13500, 19400, kLowest, 1300, "lowest");
  std::vector<Object*> escape;
  for (int k = 0; k < kBoards; ++k) {
    const double left = kEscape + 130.0 * k;
    escape.push_back(&board(left, left + 260, kLowest - kRise * (k + 1), "escape" + std::to_string(k + 1)));
  }
  // The roof garden tops the tower, just past the last board's end.
  Object& high = solid(escape.back()->box().right + 10, 22500, kHigh, -800, "highroof");
  Object& coinLedge3 = board(20550, 20710, kHigh - 90, "coinledge3");
  Object& farRoof = solid(22900, 25700, kFar, -800, "farroof");
  solid(25700, 25740, -2600, -800, "rightwall", 1e9);

  // The slide: a ramp from the gallery's end down to the lower town (SLIDET 1).
  map.objects("ramp")
      .polygon("SLIDET", {{10100, kRoof}, {10900, kLower}, {10900, kLower + 20}, {10100, kRoof + 20}})
      .image("images/tiles/downtown/ground256.png")
      .staticBody()
      .friction(0);

  Layer& markerLayer = map.objects("markers");
  // Under every pit: the first half of the course and the second.
  sensorMarker(markerLayer, "MORE2", {-500, 1500, 12000, 1600}, "", Look::of(frame(markers, "markeroutwide"))).hidden();
  sensorMarker(markerLayer, "MORE2", {12000, 1500, 26000, 1600}, "", Look::of(frame(markers, "markeroutwide"))).hidden();
  sensorMarker(markerLayer, "MORE2", {25476, kFar - 100, 25524, kFar}, "", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");
  sensorMarker(markerLayer, "MORE2", {15885, kLowest - 260, 15915, kLowest}, "", Look::of(frame(markers, "markerzoomtall")))
      .hidden();
  sensorMarker(markerLayer, "MORE2", {19385, kHigh - 260, 19415, kHigh}, "", Look::of(frame(markers, "markerzoomtall")))
      .hidden();

  // Hearts (COLLECT 1 to 3), then the coins (4 to 6).
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {1000, kStreet - 40});
  heartPickup(pickupLayer, pickups, "heartn", {11250, kLower - 40});
  heartPickup(pickupLayer, pickups, "heartn", {19700, kHigh - 40});
  coin(pickupLayer, pickups, look.coin, {2700, kStreet - 90 - 60});
  coin(pickupLayer, pickups, look.coin, {9030, kRoof - 90 - 60});
  coin(pickupLayer, pickups, look.coin, {20630, kHigh - 90 - 60});

  // Enemies 1 to 5 with their balls, then 6 to 17.
  const EnemyWalks patrol{map.objects("enemies"), map.objects("balls"), map.objects("enemypaths"),
                          anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  patrol("enemy1", kHall, 3300, 4000, 4, 252);
  patrol("enemy2", kRoof, 5200, 5900, 4, 176);
  patrol("enemy3", kLowest, 13900, 14600, 4, 863);
  patrol("enemy4", kLower, 12200, 12800, 4, 811);
  patrol("enemy5", kHigh, 19900, 20400, 4, -1332);
  patrol("enemy6", kStreet, 1300, 1700, 3.5);
  patrol("enemy7", kRoof, 6400, 6900, 3.5);
  patrol("enemy8", kRoof, 8300, 8700, 3.5);
  patrol("enemy9", kRoof, 9300, 9700, 3.5);
  patrol("enemy10", kLower, 13050, 13400, 3);
  patrol("enemy11", kLowest, 15000, 15400, 3.5);
  patrol("enemy12", kHigh, 20900, 21300, 3.5);
  patrol("enemy13", kStreet, -250, 100, 3);
  patrol("enemy14", kHall, 4200, 4450, 3);
  patrol("enemy15", kHigh, 21700, 22100, 3.5);
  patrol("enemy16", kFar, 23500, 23900, 3.5);
  patrol("enemy17", kFar, 24400, 24900, 3.5);

  map.objects("player").animated("MAINCHAR", player, "hfall", {434, 209});

  // Lamps in front of the course, and glints topmost in the view.
  Layer& front = map.objects("front");
  for (double x : {300.0, 4300.0, 6200.0}) front.tile("FG", frame(town, "neon"), {x, (x < 4000 ? kStreet : kRoof) - 24}).scale(0.5);
  for (double x : {12300.0, 24000.0}) front.tile("FG2", frame(town, "neon"), {x, (x < 20000 ? kLower : kFar) - 24}).scale(0.5);
  Layer& glints = map.objects("glints");
  for (Point p : {Point{2300, 30}, Point{12000, 600}, Point{21500, -1500}})
    glints.tile("EFFECT", frame(effects, "starflash_2"), p).size(28, 28);

  // The seven screen layers: dusk outside, four halls, the neon glow, the wind; the HUD over them.
  Layer& screen = map.objects("overlays");
  for (const char* art : {"dtduskoverlay", "dtinsideoverlay1", "dtinsideoverlay2", "dtinsideoverlay3", "dtinsideoverlay4",
                          "dtneonoverlay"})
    screen.tile("LS2REMOVE", frame(overlays, art), {245, 181}).size(kScreenOverlayWidth, 400);
  screen.animated("LS2REMOVE", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 400);

  buttonSheet(map.objects("buttons"), [&] {
    SheetImages sheet = hudImages(hud);
    sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
    return sheet;
  }());


  // The route.
  map.hop(street, pitLedge).hop(pitLedge, hall).hop(hall, roof).hop(roof, gallery);
  map.hop(gallery, coinLedge2).hop(coinLedge2, gallery);
  map.hop(lower, lowest).hop(lowest, *escape.front());
  for (std::size_t i = 1; i < escape.size(); ++i) map.hop(*escape[i - 1], *escape[i]);
  map.hop(*escape.back(), high).hop(high, coinLedge3).hop(coinLedge3, high).hop(high, farRoof);
}

void dt4b(Map& map) { dt4Course(map, Dt4Look{}); }

}  // namespace leveldoc::levels
