// Level 19, normal mode: the first level played as the ao character (the challenge document
// builds on the same course). From the landing pad the route runs right past enemy 7 and the
// plinths of enemies 1 and 2, the purple key between them, through the purple gate to the
// first tower of boards. Up it to the deck of enemies 4 and 8, the first coin at the foot of
// the second tower; up that to the deck of enemies 5 and 9, the second coin at the foot of
// the third tower; up that to the top deck of enemies 6 and 10, the cyan key and the cyan
// gate. The top deck ends over the shaft: a ramp slides the player right against the far
// wall, onto a second ramp that slides it left, and it drops to the shaft's floor. From there
// the route runs right under the far wall, past enemies 11 and 3 to the final gate, which
// takes both keys, over the pit on the platform that is no ground, to the third coin, past
// enemy 12 to the wall switch and the wall it opens, then enemies 13, 14 and 15 and the goal.
//
// The wind blows over the pad and over the first deck, each on marker before its off marker.
// Every ball parks inside the rock under its enemy's floor. The fall-out zone lies under the
// pit and under the open space below the decks, off whose right ends the player can drop.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/leveldoc/levels/spc3ao_course.h"

namespace leveldoc::levels {

namespace {

constexpr double kPad = 308, kPlinth = 230, kDeck4 = -607, kDeck5 = -2129, kDeck6 = -2829;
constexpr double kFloorB = 1071, kFloorB2 = 1151, kMover = 1111;
constexpr double kLeftWall = -600;
// The shaft between the top deck's end and its far wall, and its two ramps.
constexpr double kShaftL = 8400, kShaftR = 9700, kRamp = 1050;
constexpr double kRamp2Top = -1350;
constexpr double kPitL = 11000, kPitR = 11250, kGoal = 13650, kRightWall = 13800;
constexpr double kGateHeight = 400;

}  // namespace

void spc3aoCourse(Map& map, const Spc3aoLook& look) {
  map.size(14400, 4700).background("#070a22");
  map.course().follow.bottom = 3000;

  const Tileset& space = map.tileset("space");
  const Tileset& player = map.tileset("playerao");
  const Tileset& enemy = map.tileset("enemyao");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& gates = map.tileset("gates");
  const Tileset& markers = map.tileset("markers");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& hud = map.tileset("hud");

  // --- the looped space decor: satellites crossing the sky, beacons on the decks, stars.
  Layer& decor = map.objects("decor");
  const Point satellites[6] = {{400, -300}, {3300, -1200}, {5600, -2700}, {7600, -3400}, {10400, 500}, {12400, 600}};
  for (int i = 0; i < 6; ++i) {
    const auto [x, y] = satellites[i];
    Object& p = decor.path("satellite" + std::to_string(i + 1), {{x, y}, {x + 500, y - 80}}, 9 + i % 4);
    decor.animated("CHALLENGE", space, "spcsatellite", {x, y}).path(p).pathStart().pathRepeat(Repeat::pingpong).pathOrient(Orient::flip);
  }
  const Point beacons[5] = {{-450, kPad - 24}, {2760, kDeck4 - 24}, {4700, kDeck5 - 24}, {6600, kDeck6 - 24}, {kRightWall - 60, kFloorB2 - 24}};
  for (const Point& b : beacons) decor.animated("CHALLENGE", space, "spcbeacon", b);
  const Point twinkles[5] = {{900, -150}, {3800, -1050}, {5900, -2500}, {9100, -500}, {11800, 750}};
  for (const Point& t : twinkles) decor.animated("CHALLENGE", space, "spctwinkle", t);

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& looks = map.objects("looks");
  const TileRef block = frame(space, "block"), wallTile = frame(space, "wall");
  // Rock drawn as its crust over a filling, as deep as a screen shows under a floor.
  auto rock = [&](double left, double right, double top, double bottom, const std::string& name) -> Object& {
    if (bottom - top <= 64) return tiledGround(ground, looks, block, left, right, top, bottom).name(name);
    Object& o = solidGround(ground, left, right, top, bottom - top).name(name);
    coverTiles(looks, frame(space, "rockfill"), {left, top + 40, right, std::min(bottom, top + 400)});
    coverTiles(looks, block, {left, top, right, top + 64});
    return o;
  };
  auto wall = [&](double left, double top, double bottom, const std::string& name) -> Object& {
    return tiledGround(ground, looks, wallTile, left, left + 40, top, bottom).name(name);
  };
  Object& pad = rock(kLeftWall, 2800, kPad, 900, "pad");
  wall(kLeftWall - 40, -900, 900, "leftwall");
  Object& plinth1 = rock(800, 1250, kPlinth, kPad, "plinth1");
  Object& plinth2 = rock(1600, 2050, kPlinth, kPad, "plinth2");
  Object& deck4 = rock(2700, 4700, kDeck4, -250, "deck4");
  Object& deck5 = rock(4650, 6500, kDeck5, -1800, "deck5");
  Object& deck6 = rock(6550, kShaftL, kDeck6, -2450, "deck6");
  // The shaft's walls: the far one stops above the floor, the way out under it.
  wall(kShaftL - 40, -2450, kFloorB, "shaftleft");
  wall(kShaftR, -3300, kFloorB - 270, "shaftright");
  Object& floorB = rock(kShaftL - 40, kPitL, kFloorB, 1500, "floorB");
  Object& floorB2 = rock(kPitR, kRightWall, kFloorB2, 1600, "floorB2");
  rock(kPitL, kPitR, 1640, 1700, "pitfloor");
  wall(kRightWall, 400, kFloorB2, "rightwall");

  // The three towers of boards; the second tower's first eight are the platforms the level
  // names "movep".
  Layer& boards = map.objects("boards");
  Layer& movers = map.objects("movers");
  auto board = [&](Layer& layer, const std::string& tag, double left, double right, double top,
                   const std::string& name) -> Object& {
    Object& o = oneWayPlatform(layer, left, right, top, 14, {}, tag).name(name);
    coverTiles(looks, frame(space, "ledge160"), {left, top, right, top + 14});
    return o;
  };
  struct Tower {
    double left, floorTop, deckTop;
    int boards;
  };
  const Tower towers[3] = {{2380, kPad, kDeck4, 9}, {4350, kDeck4, kDeck5, 15}, {6250, kDeck5, kDeck6, 7}};
  std::vector<std::vector<Object*>> ladders(3);
  for (int t = 0; t < 3; ++t) {
    const Tower& tw = towers[t];
    const double step = (tw.floorTop - tw.deckTop) / (tw.boards + 1);
    for (int k = 1; k <= tw.boards; ++k) {
      const bool mover = t == 1 && k <= 8;
      ladders[t].push_back(&board(mover ? movers : boards, mover ? "MOVEP" : "JUMPLTF", tw.left, tw.left + 230,
                                  tw.floorTop - step * k, "tower" + std::to_string(t + 1) + "_" + std::to_string(k)));
    }
  }
  // Over the pit: the platform that carries the player but is no ground to jump from.
  Object& mover9 = board(movers, "MOVEP", kPitL, kPitR, kMover, "movep9");

  // The two ramps: "asdf" from the top deck's end down to the right, "asdf2" from the far
  // wall down to the left; each slide ends at a marker past its foot.
  Layer& ramps = map.objects("ramps");
  Layer& slideEnds = map.objects("slideends");
  const double r1 = kDeck6, r2 = kRamp2Top;
  ramps.polygon("SLIDET", {{kShaftL, r1}, {kShaftL + kRamp, r1 + kRamp}, {kShaftL + kRamp, r1 + kRamp + 20}, {kShaftL, r1 + 20}})
      .staticBody()
      .friction(0.2)
      .name("asdf");
  ramps.polygon("SLIDET", {{kShaftR, r2}, {kShaftR - kRamp, r2 + kRamp}, {kShaftR - kRamp, r2 + kRamp + 20}, {kShaftR, r2 + 20}})
      .staticBody()
      .friction(0.2)
      .name("asdf2");
  const double rampLook = kRamp * 1.41421356;
  looks.tile("DEFAULT_TAG", frame(space, "ground256"), {kShaftL + kRamp / 2, r1 + kRamp / 2 + 10}).size(rampLook, 20).rotation(45);
  looks.tile("DEFAULT_TAG", frame(space, "ground256"), {kShaftR - kRamp / 2, r2 + kRamp / 2 + 10}).size(rampLook, 20).rotation(-45);
  sensorMarker(slideEnds, "SPAWN", {kShaftL + kRamp + 10, r1 + kRamp - 200, kShaftL + kRamp + 50, r1 + kRamp + 120});
  sensorMarker(slideEnds, "SPAWN", {kShaftR - kRamp - 60, r2 + kRamp - 200, kShaftR - kRamp - 20, r2 + kRamp + 120});

  // Gates, the second key's colour after the first's; the final gate takes both. Each gate
  // is its body, a bar column as tall as a jump can never clear, and six cross bars.
  Layer& gateLayer = map.objects("gates");
  auto gate = [&](double x, double floorTop, const std::string& body, const std::string& a, const std::string& b) {
    gateLayer.tile("BG3", frame(gates, "gate_" + body), {x, floorTop - kGateHeight / 2}).size(28, kGateHeight).staticBody();
    for (int i = 0; i < 6; ++i)
      gateLayer.tile("BG3", frame(gates, "gatewide_" + (i % 2 ? b : a)), {x, floorTop - 40 - 60.0 * i}).size(64, 12);
  };
  gate(2250, kPad, "purple", "purple", "purple");
  gate(8250, kDeck6, "cyan", "cyan", "cyan");
  gate(10600, kFloorB, "purple", "purple", "cyan");
  gateLayer.tile("BG3", frame(pickups, "key_purple"), {1425, kPad - 45}).scale(1.5).staticBody().sensor();
  gateLayer.tile("BG3", frame(pickups, "key_cyan"), {8050, kDeck6 - 45}).scale(1.5).staticBody().sensor();

  // The wall and, before it, its switch.
  Layer& wallLayer = map.objects("wall");
  wallLayer.tile("TESTBG", wallTile, {11920, kFloorB2 - kGateHeight / 2}).size(40, kGateHeight).staticBody();
  wallLayer.tile("TESTBG", frame(markers, "switch_off"), {11750, kFloorB2 - 30}).staticBody().sensor();

  // Collectibles in the level's order: four hearts, three coins.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {550, kPad - 40});
  heartPickup(pickupLayer, pickups, "heartn", {4800, kDeck5 - 40});
  heartPickup(pickupLayer, pickups, "heartn", {10780, kFloorB - 40});
  heartPickup(pickupLayer, pickups, "heartn", {12560, kFloorB2 - 40});
  coin(pickupLayer, pickups, look.coin, {4480, kDeck4 - 45});
  coin(pickupLayer, pickups, look.coin, {6380, kDeck5 - 45});
  coin(pickupLayer, pickups, look.coin, {11320, kFloorB2 - 45});

  // The enemies, each of 1 to 6 at its ball's show height with the ball parked in the rock
  // under its floor; the balls are hidden until their attack.
  Layer& enemies = map.objects("enemies");
  Layer& balls = map.objects("balls");
  Layer& enemyPaths = map.objects("enemypaths");
  const EnemyWalks patrols{enemies, balls, enemyPaths, anim(enemy, "eaorun"), anim(hazards, "aballglow")};
  auto attacker = [&](const std::string& name, double floorTop, double left, double right, double ballY) {
    patrols(name, floorTop, left, right, 4, ballY).ball->hidden();
  };
  attacker("enemy1", kPlinth, 850, 1200, 180);
  attacker("enemy2", kPlinth, 1650, 2000, 180);
  attacker("enemy3", kFloorB, 9900, 10300, 1021);
  attacker("enemy4", kDeck4, 3000, 3400, -657);
  attacker("enemy5", kDeck5, 5000, 5400, -2179);
  attacker("enemy6", kDeck6, 6800, 7200, -2879);
  patrols("enemy7", kPad, 100, 400, 3);
  patrols("enemy8", kDeck4, 3750, 4050, 3);
  patrols("enemy9", kDeck5, 5750, 6050, 3);
  patrols("enemy10", kDeck6, 7550, 7750, 3);
  patrols("enemy11", kFloorB, 9000, 9300, 3);
  patrols("enemy12", kFloorB2, 11400, 11600, 3);
  patrols("enemy13", kFloorB2, 12150, 12400, 3);
  patrols("enemy14", kFloorB2, 12700, 12950, 3);
  patrols("enemy15", kFloorB2, 13300, 13450, 2.5);

  map.objects("player").animated("MAINCHAR", player, "hahmoaofall", {-228, 263});

  // Markers: the fall-out zone in the pit, the goal, the zoom pair (which change nothing
  // here), then the wind, each on marker before its off marker.
  Layer& markerLayer = map.objects("markers");
  // The zone reaches back under the decks, whose right ends drop into the open below them.
  sensorMarker(markerLayer, "MORE2", {2780, 1540, kPitR, 1630}, "out", Look::of(frame(markers, "markeroutwide"))).hidden();
  sensorMarker(markerLayer, "MORE2", {kGoal - 24, kFloorB2 - 100, kGoal + 24, kFloorB2}, "goal", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");
  sensorMarker(markerLayer, "MORE2", {4900, kDeck5 - 300, 4930, kDeck5}, "zoomout");
  sensorMarker(markerLayer, "MORE2", {9550, kFloorB - 260, 9580, kFloorB}, "zoomin");
  const std::pair<double, double> winds[4] = {{650, kPad}, {2150, kPad}, {2850, kDeck4}, {4300, kDeck4}};
  for (const auto& [x, floorTop] : winds) sensorMarker(markerLayer, "NORMAL", {x, floorTop - 300, x + 30, floorTop});

  // The screen's wind overlays, one per zone.
  Layer& screen = map.objects("overlays");
  screen.animated("EFFECT", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380);
  screen.animated("EFFECT", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380).flipX();

  buttonSheet(map.objects("buttons"), [&] {
    SheetImages sheet = hudImages(hud);
    sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
    return sheet;
  }());

  // The route.
  map.hop(pad, plinth1).hop(plinth1, pad).hop(pad, plinth2).hop(plinth2, pad);
  const Object* floors[3] = {&pad, &deck4, &deck5};
  const Object* decks[3] = {&deck4, &deck5, &deck6};
  for (int t = 0; t < 3; ++t) {
    map.hop(*floors[t], *ladders[t][0]);
    for (std::size_t i = 1; i < ladders[t].size(); ++i) map.hop(*ladders[t][i - 1], *ladders[t][i]);
    map.hop(*ladders[t].back(), *decks[t]);
  }
  map.hop(floorB, mover9).hop(mover9, floorB2);
}

void spc3ao(Map& map) { spc3aoCourse(map, Spc3aoLook{}); }

}  // namespace leveldoc::levels
