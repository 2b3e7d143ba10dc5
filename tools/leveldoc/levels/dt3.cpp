// Level 12, both modes on one document: a downtown climb into the clouds. The street runs
// right from the start past enemies 6, 1 and 2, over a pit with a coin, past enemies 4 and 7 to
// a fire escape of thirteen boards up to the middle deck (the heart, a coin, enemies 3, 16
// and 8). A second escape of fifteen boards climbs from the deck's end to the high deck in
// the clouds (the extra heart, a coin, enemies 5, 9 and 10). Off the high deck's end the
// player drops onto a chute that slides it to the left onto the last roof, under the high
// deck, where enemies 11, 12 and 13 guard the goal. Enemy 14 walks the street behind the start,
// 15, 17 and 18 the street under the escapes and the deck, where a fall from them lands.
//
// Zone markers (SLIDET 1 to 12) alternate along the route; the cloud markers (13 to 18) show
// the cloud on the high deck, lift it, show it before the drop, lift it on the chute, show it
// on the last roof and lift it before the goal. SLIDET 19 is the chute.
//
// Both coin sets share their places (each mode hides the other's). Balls 1, 2 and 4 park
// inside the street blocks; ball 3 parks high over the middle deck with nothing above it,
// ball 5 high over the high deck.
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

namespace {

constexpr double kStreet = 270, kBedrock = 900;
constexpr double kMidDeck = -962, kHighDeck = -2321, kLastRoof = -780;
constexpr double kLeftWall = -700;
constexpr double kEscape1 = 6300, kEscape2 = 10600;  // the first board's left end
constexpr double kRise1 = 88, kRise2 = 85;
constexpr double kBoard = 14;
constexpr int kBoards1 = 13, kBoards2 = 15;

}  // namespace

void dt3(Map& map) {
  map.size(18200, 4400).background("#0e1736");  // night blue

  const Tileset& town = map.tileset("downtown");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& effects = map.tileset("effects");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& hud = map.tileset("hud");

  // --- at the back: two twinkles (the level's animated decor), the skyline and the signs.
  Layer& back = map.objects("back");
  back.animated("MORE", effects, "starflash3Final", {5200, -600});
  back.animated("MORE", effects, "starflash3Final", {11800, -2700});
  for (int i = 0; i < 16; ++i)
    back.tile("BG3", frame(town, "skyline"), {-600 + 820.0 * i, kStreet - 180 - (i % 3) * 40.0}).scale(1.6);
  for (double x : {-300.0, 900.0, 2300.0, 4600.0, 5900.0, 8600.0, 10900.0})
    back.tile("BG2", frame(town, "skyline"), {x, kStreet - 128});
  for (double x : {8300.0, 9600.0}) back.tile("BG2", frame(town, "skyline"), {x, kMidDeck - 128});
  back.tile("SWRBG", frame(town, "watertower"), {9300, kMidDeck - 48});
  back.tile("DEFAULT_TAG", frame(town, "watertower"), {-350, kStreet - 48});
  back.tile("TESTBG", frame(town, "watertower"), {15000, kHighDeck - 48});
  for (Point p : {Point{1400, kStreet - 170}, Point{5000, kStreet - 160}, Point{9900, kMidDeck - 170},
                  Point{14100, kLastRoof - 180}})
    back.tile("DEFAULTOVER", frame(town, "neon"), p);
  for (Point p : {Point{3300, kStreet - 190}, Point{13500, kHighDeck - 200}}) back.tile("HIGH", frame(town, "neon"), p);

  // --- the markers, in the order the level names them (1 to 18) ---------------------------
  Layer& zones = map.objects("zones");
  auto across = [&](double x, double floorTop) { sensorMarker(zones, "SLIDET", {x - 15, floorTop - 260, x + 15, floorTop}); };
  for (double x : {1000.0, 1750.0, 3700.0, 4300.0, 5300.0, 6150.0}) across(x, kStreet);   // 1 to 6
  for (double x : {8200.0, 8400.0, 9150.0, 10450.0}) across(x, kMidDeck);               // 7 to 10
  for (double x : {13900.0, 14650.0}) across(x, kHighDeck);                             // 11, 12
  across(12950, kHighDeck);  // 13: into the cloud on the high deck
  across(14450, kHighDeck);  // 14: out of it
  across(15500, kHighDeck);  // 15: into it again before the drop
  sensorMarker(zones, "SLIDET", {16285, -1700, 16315, -1406});  // 16: out of it on the chute
  across(14650, kLastRoof);  // 17: into it on the last roof
  across(13325, kLastRoof);  // 18: out of it before the goal

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& tiles = map.objects("groundtiles");
  const TileRef block = frame(town, "block");
  auto solid = [&](double left, double right, double top, double bottom, const char* name, double depth = 192) -> Object& {
    return tiledGround(ground, tiles, block, left, right, top, bottom, depth).name(name);
  };
  Layer& boards = map.objects("boards");
  const Look ledge = Look::of(frame(town, "ledge160"));
  auto board = [&](double left, double right, double top, const std::string& name) -> Object& {
    return oneWayPlatform(boards, left, right, top, kBoard, ledge).name(name);
  };

  Object& street1 = solid(kLeftWall - 100, 3800, kStreet, kBedrock, "street1");
  solid(kLeftWall, kLeftWall + 40, -700, kStreet, "leftwall", 1e9);
  Object& plinth1 = solid(1900, 2600, 211, kStreet, "plinth1");
  Object& plinth2 = solid(3000, 3600, 246, kStreet, "plinth2");
  Object& street2 = solid(4200, 12700, kStreet, kBedrock, "street2");
  Object& plinth4 = solid(4600, 5200, 210, kStreet, "plinth4");
  // The last roof, walled off from the escapes so only the chute leads to it.
  Object& lastRoof = solid(12760, 16900, kLastRoof, kLastRoof + 260, "lastroof");
  solid(12720, 12760, -1800, kLastRoof + 260, "roofwall", 1e9);
  solid(16900, 16940, -2900, kLastRoof + 260, "rightwall", 1e9);

  std::vector<Object*> escape1, escape2;
  for (int k = 1; k <= kBoards1; ++k) {
    const double left = kEscape1 + 130.0 * (k - 1);
    escape1.push_back(&board(left, left + 260, kStreet - kRise1 * k, "escape1-" + std::to_string(k)));
  }
  Object& midDeck = board(escape1.back()->box().left + 130, kEscape2 + 200, kMidDeck, "middeck");
  for (int k = 1; k <= kBoards2; ++k) {
    const double left = kEscape2 + 130.0 * (k - 1);
    escape2.push_back(&board(left, left + 260, kMidDeck - kRise2 * k, "escape2-" + std::to_string(k)));
  }
  Object& highDeck = board(escape2.back()->box().left + 130, 15700, kHighDeck, "highdeck");

  // The chute: a ramp falling to the left from beyond the high deck's end to over the last
  // roof (SLIDET 19).
  map.objects("chute").polygon("SLIDET", {{16000, -1150}, {16880, -1900}, {16880, -1880}, {16000, -1130}})
      .image("images/tiles/downtown/ground256.png")
      .staticBody()
      .friction(0.2);

  // Under every pit: the gap in the street and beyond the street's end.
  Layer& markerLayer = map.objects("markers");
  sensorMarker(markerLayer, "MORE2", {-600, 1100, 16800, 1200}, "", Look::of(frame(markers, "markeroutwide"))).hidden();
  sensorMarker(markerLayer, "MORE2", {12876, kLastRoof - 100, 12924, kLastRoof}, "", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");

  // Collectibles: the hearts, then the silver coins and the gold ones at the same places.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {8300, kMidDeck - 40});
  heartPickup(pickupLayer, pickups, "heartn", {15200, kHighDeck - 40});
  const Point coins[3] = {{4000, 110}, {9700, kMidDeck - 130}, {14200, kHighDeck - 130}};
  for (const Point& p : coins) coin(pickupLayer, pickups, "coinsilver", p);
  for (const Point& p : coins) coin(pickupLayer, pickups, "coingold", p);

  // Enemies 1 to 5 with their balls (each shown at its enemy's height), then 6 to 18.
  const EnemyWalks patrol{map.objects("enemies"), map.objects("balls"), map.objects("enemypaths"),
                          anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  patrol("enemy1", 211, 2050, 2450, 4, 161);
  patrol("enemy2", 246, 3150, 3450, 3.5, 196);
  patrol("enemy3", kMidDeck, 8600, 9050, 4, -1012);
  patrol("enemy4", 210, 4750, 5050, 3.5, 160);
  patrol("enemy5", kHighDeck, 13150, 13650, 4, -2371);
  patrol("enemy6", kStreet, 1200, 1550, 3.5);
  patrol("enemy7", kStreet, 5500, 5900, 3.5);
  patrol("enemy8", kMidDeck, 9900, 10300, 3.5);
  patrol("enemy9", kHighDeck, 14000, 14350, 3);
  patrol("enemy10", kHighDeck, 14800, 15100, 3);
  patrol("enemy11", kLastRoof, 13900, 14200, 3);
  patrol("enemy12", kLastRoof, 13450, 13700, 3);
  patrol("enemy13", kLastRoof, 13000, 13200, 3);
  patrol("enemy14", kStreet, -450, -100, 3);
  patrol("enemy15", kStreet, 7300, 7700, 3);
  patrol("enemy16", kMidDeck, 9300, 9550, 3);
  patrol("enemy17", kStreet, 8600, 9100, 4);
  patrol("enemy18", kStreet, 10900, 11400, 4);

  map.objects("player").animated("MAINCHAR", player, "hfall", {803, 218});

  // Lamps and bins in front of the course.
  Layer& front = map.objects("front");
  for (double x : {600.0, 4400.0, 7200.0}) front.tile("FG", frame(town, "neon"), {x, kStreet - 24}).scale(0.5);
  for (double x : {13600.0, 16500.0}) front.tile("FG2", frame(town, "neon"), {x, kLastRoof - 24}).scale(0.5);

  // The cloud over the whole screen (LS2REMOVE 1), then glints topmost in the view.
  map.objects("overlays").animated("LS2REMOVE", overlays, "cloudoverlay", {245, 181}).size(kScreenOverlayWidth, 400);
  Layer& glints = map.objects("glints");
  for (Point p : {Point{2200, 40}, Point{9000, -1200}, Point{13400, -2600}})
    glints.tile("EFFECT", frame(effects, "starflash_2"), p).size(28, 28);

  buttonSheet(map.objects("buttons"), hudImages(hud), SheetVariant::goldMarks);

  // The route.
  map.hop(street1, plinth1).hop(plinth1, street1).hop(street1, plinth2).hop(plinth2, street1).hop(street1, street2);
  map.hop(street2, plinth4).hop(plinth4, street2).hop(street2, *escape1.front());
  for (std::size_t i = 1; i < escape1.size(); ++i) map.hop(*escape1[i - 1], *escape1[i]);
  map.hop(*escape1.back(), midDeck).hop(midDeck, *escape2.front());
  for (std::size_t i = 1; i < escape2.size(); ++i) map.hop(*escape2[i - 1], *escape2[i]);
  map.hop(*escape2.back(), highDeck);
  (void)lastRoof;
}

}  // namespace leveldoc::levels
