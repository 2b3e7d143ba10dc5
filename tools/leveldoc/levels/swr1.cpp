// Level 10, normal mode: a sewer (the challenge document builds on the same course). The
// tunnel runs right from the start past the white key to its gate, over four stone plinths
// with enemies 2 to 5 and past the green key and gate, to a scaffold of twenty boards
// climbing to the high walkway, where enemy 1 walks with its bat. The wind blows from the
// walkway's start into the water; at the walkway's end a ramp slides the player down to the
// right into the flooded stretch: the slide's end marker and the stop marker first, a
// dragging floor to coast to a stop on, then the high-water triggers among enemies 12 to
// 15, and the goal.
//
// Walls close both ends and the ground runs under everything, so there is nowhere to fall.
// Balls 2 to 5 park inside the ground under their plinths, ball 1 inside a block over the
// walkway. The high-water triggers stay fixed on screen with the splash, so they are
// invisible sensors placed for the course.
#include "tools/leveldoc/levels/swr1_course.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace leveldoc::levels {

namespace {

constexpr double kGround = 230, kBedrock = 700;
constexpr double kPlinth = 181;  // enemies 2 to 5 walk at their balls' show height
constexpr double kWalkway = -1734;
constexpr double kLeftWall = -400, kRightWall = 16760;
constexpr double kDeckLeft = 9150, kRampTop = 11700, kRampFoot = 13700;
constexpr double kGateHeight = 400;
constexpr double kOffScreenX = -300;  // left of the widest screen's band, 2.4:1 shows x from -139

// The floor under x along the route, for decor that hangs over it.
double floorAt(double x) {
  if (x >= kDeckLeft && x < kRampTop) return kWalkway;
  if (x >= kRampTop && x < kRampFoot) return kWalkway + (kGround - kWalkway) * (x - kRampTop) / (kRampFoot - kRampTop);
  return kGround;
}

}  // namespace

void swr1Course(Map& map, const Swr1Look& look) {
  map.size(17200, 3200).background("#0f1a14");

  const Tileset& sewer = map.tileset("sewer");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& gates = map.tileset("gates");
  const Tileset& markers = map.tileset("markers");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& hud = map.tileset("hud");

  // --- at the back: far arches at 0.3 of the course's pace, at a fixed height on screen.
  Layer& far = map.objects(look.parallax).parallax(-0.7, -1);
  for (int i = 0; i < 14; ++i) far.tile("BGG3", frame(sewer, "arch"), {-200 + 620.0 * i, 200 + (i % 2) * 30.0}).scale(1.5);

  Layer& back = map.objects("tunnel");
  for (int i = 0; i < 28; ++i) back.tile("SWRBG", frame(sewer, "arch"), {-250 + 620.0 * i, floorAt(-250 + 620.0 * i) - 80});
  for (int i = 0; i < 16; ++i) back.tile("BGG2", frame(sewer, "pipes"), {300 + 1050.0 * i, floorAt(300 + 1050.0 * i) - 330});
  // Two wheels that the level turns, and one that stands.
  back.tile("TESTBG", frame(sewer, "grate"), {1500, kGround - 260}).scale(1.5);
  back.tile("TESTBG", frame(sewer, "grate"), {10800, kWalkway - 260}).scale(1.5);
  back.tile("TESTBG", frame(sewer, "grate"), {15000, kGround - 260});

  // Drops from the ceiling all along the tunnel.
  Layer& drips = map.objects("drips");
  for (int i = 0; i < 149; ++i) {
    const double x = -300 + 114.0 * i;
    drips.animated("MORE", sewer, "swrdrip", {x, floorAt(x) - 420 - (i % 3) * 45.0});
  }
  for (int i = 0; i < 21; ++i) {
    const double x = 160 + 790.0 * i;
    drips.animated("CHALLENGE", sewer, "swrdrip", {x, floorAt(x) - 330});
  }
  // Bats crossing the tunnel high up; the level moves them on their paths.
  Layer& bats = map.objects("bats");
  for (int i = 0; i < 5; ++i) {
    const double x = 800 + 3000.0 * i, y = floorAt(x) - 520;
    Object& path = bats.path("bat" + std::to_string(i + 1), {{x, y}, {x + 900, y - 60}}, 7 + i);
    bats.animated("LEVELSWITCH", sewer, "swrbat", {x, y}).path(path).pathStart().pathRepeat(Repeat::pingpong).pathOrient(Orient::flip);
  }

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& looks = map.objects("looks");
  const TileRef block = frame(sewer, "block"), wallTile = frame(sewer, "wall");
  // The flooded stretch drags: the slide comes down the ramp at over 500 units a second,
  // which the plain floor would carry some 2400 units, into enemy 12 and beyond. The two
  // floors meet under the ramp, where the player cannot catch on the seam.
  constexpr double kFloodLeft = kRampFoot - 400;
  Object& floor = tiledGround(ground, looks, block, kLeftWall - 100, kFloodLeft, kGround, kBedrock, 192).name("floor");
  Object& flood = tiledGround(ground, looks, block, kFloodLeft, kRightWall + 100, kGround, kBedrock, 192).name("flood").friction(1);
  tiledGround(ground, looks, wallTile, kLeftWall, kLeftWall + 40, -2600, kGround).name("leftwall");
  tiledGround(ground, looks, wallTile, kRightWall, kRightWall + 40, -2600, kGround).name("rightwall");
  std::vector<Object*> plinths;
  for (double left : {1500.0, 3250.0, 5000.0, 5900.0})
    plinths.push_back(&tiledGround(ground, looks, block, left, left + 600, kPlinth, kBedrock, 192).name("plinth"));
  // Ball 1's park, over the walkway.
  tiledGround(ground, looks, block, 9650, 10250, -2440, -2320).name("ballblock");

  Layer& boards = map.objects("boards");
  auto board = [&](double left, double right, double top, const std::string& name) -> Object& {
    Object& o = oneWayPlatform(boards, left, right, top, 14).name(name);
    for (double x = left; x < right; x += 160) {
      const double w = std::min(160.0, right - x);
      looks.tile("DEFAULT_TAG", frame(sewer, "ledge160"), {x + w / 2, top + 7}).size(w, 14);
    }
    return o;
  };
  std::vector<Object*> scaffold;
  for (int k = 1; k <= 20; ++k) {
    const double left = 7150 + 100.0 * (k - 1);
    scaffold.push_back(&board(left, left + 230, kGround - 94.0 * k, "scaffold" + std::to_string(k)));
  }
  Object& walkway = board(kDeckLeft, kRampTop, kWalkway, "walkway");

  // The ramp: from the walkway's end down to the right onto the flooded stretch.
  Layer& ramp = map.objects("ramp");
  ramp.polygon("SLIDET", {{kRampTop, kWalkway}, {kRampFoot, kGround}, {kRampFoot, kGround + 20}, {kRampTop, kWalkway + 20}})
      .staticBody()
      .friction(0.2);
  const double run = kRampFoot - kRampTop, rise = kGround - kWalkway;
  looks.tile("DEFAULT_TAG", frame(sewer, "ground256"), {(kRampTop + kRampFoot) / 2, (kWalkway + kGround) / 2 + 10})
      .size(std::hypot(run, rise), 20)
      .rotation(std::round(std::atan2(rise, run) * 180 / std::numbers::pi * 100) / 100);  // as the file keeps it
  // Its end on the ground, then the stop marker (HIGH 8, below).
  sensorMarker(ramp, "SPAWN", {kRampFoot + 60, kGround - 200, kRampFoot + 100, kGround});

  // Keys and their gates, each key hiding its three sprites: 1 key, 2 gate, 3 the gate's cap.
  Layer& gateLayer = map.objects("gates");
  auto keyAndGate = [&](const char* key, const char* gate, const char* cap, double keyX, double gateX) {
    gateLayer.tile("BG2", frame(pickups, key), {keyX, kGround - 40}).scale(1.5).staticBody().sensor();
    gateLayer.tile("BG2", frame(gates, gate), {gateX, kGround - kGateHeight / 2}).size(40, kGateHeight).staticBody();
    gateLayer.tile("BG2", frame(gates, cap), {gateX, kGround - kGateHeight - 12});
  };
  keyAndGate("key_white", "gate_white", "gatewide_white", 1000, 2350);
  keyAndGate("key_green", "gate_green", "gatewide_green", 4550, 4800);
  if (look.twin)
    gateLayer.tile("NORMAL", frame(gates, "gate_white"), {2550, kGround - kGateHeight / 2}).size(40, kGateHeight).staticBody();

  // Wind from the walkway down the ramp into the water: 1 on, 2 and 3 off.
  Layer& wind = map.objects("wind");
  sensorMarker(wind, "RANDOM2T", {9450, kWalkway - 400, 9480, kWalkway});
  sensorMarker(wind, "RANDOM2T", {15200, kGround - 300, 15230, kGround});
  sensorMarker(wind, "RANDOM2T", {16450, kGround - 300, 16480, kGround});

  // Collectibles in the level's order: the heart, the extra heart, three coins.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {1250, kGround - 40});
  heartPickup(pickupLayer, pickups, "heartn", {11450, kWalkway - 40});
  coin(pickupLayer, pickups, look.coin, {3550, 60});
  coin(pickupLayer, pickups, look.coin, {10350, kWalkway - 110});
  coin(pickupLayer, pickups, look.coin, {15675, 120});

  Layer& enemies = map.objects("enemies");
  Layer& balls = map.objects("balls");
  Layer& enemyPaths = map.objects("enemypaths");
  const EnemyWalks patrols{enemies, balls, enemyPaths, anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  patrols("enemy1", kWalkway, 9700, 10200, 4, -1784);
  patrols("enemy2", kPlinth, 1580, 2020, 4, 131);
  patrols("enemy3", kPlinth, 3330, 3770, 4, 131);
  patrols("enemy4", kPlinth, 5080, 5520, 4, 131);
  patrols("enemy5", kPlinth, 5980, 6420, 4, 131);
  patrols("enemy6", kGround, 450, 800, 3.5);
  patrols("enemy7", kGround, 2700, 3050, 3.5);
  patrols("enemy8", kGround, 4000, 4350, 3.5);
  patrols("enemy9", kGround, 6650, 6950, 3);
  patrols("enemy10", kWalkway, 10500, 10850, 3);
  patrols("enemy11", kWalkway, 11000, 11300, 3);
  patrols("enemy12", kGround, 14900, 15100, 3);
  patrols("enemy13", kGround, 15350, 15550, 3);
  patrols("enemy14", kGround, 15800, 16000, 3);
  patrols("enemy15", kGround, 16200, 16380, 3);

  map.objects("player").animated("MAINCHAR", player, "hfall", {143, 172});

  // Enemy 1's bat, flying over its walk at its pace.
  Layer& companions = map.objects("companions");
  Object& batPath = companions.path("enemy1bat", {{9700, kWalkway - 150}, {10200, kWalkway - 150}}, 4);
  companions.animated("MORE2", sewer, "swrbat", {9700, kWalkway - 150})
      .path(batPath)
      .pathStart()
      .pathRepeat(Repeat::pingpong)
      .pathOrient(Orient::flip);

  Layer& front = map.objects("front");
  for (double x : {-200.0, 2900.0, 7000.0, 12900.0, 16400.0}) front.tile("FG", frame(sewer, "grate"), {x, floorAt(x) + 10}).scale(0.8);

  // The goal at the stretch's end.
  sensorMarker(map.objects("goal"), "BG3", {16600, kGround - 100, 16648, kGround}, "goal", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");

  // Screen sprites: the wind overlay; in the twin two overlays the level hides.
  Layer& screen = map.objects("overlays");
  screen.animated("LS2REMOVE", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380);
  if (look.twin) {
    screen.animated("DEFAULTOVER", sewer, "swrbat", {240, 60}).hidden();
    screen.animated("DEFAULTOVER", sewer, "swrdrip", {60, 40}).hidden();
  } else {
    screen.animated("NORMAL", sewer, "swrdrip", {20, 20}).hidden();  // no body: the twin's gate slot
  }

  // The high water: 1 the splash (no body); 2 to 7 triggers over the flooded stretch, 4 the
  // sloped one; 8 the slide's stop marker; 9 a drop kept left of every screen (fixed on the
  // screen, it would splash on nothing beside the hearts, as if part of the HUD); 10 hidden.
  // The splash is the deep water, which the sloped trigger's angle never turns far enough to
  // show an edge; its tileset, added last, keeps the document's other tile numbers.
  Layer& water = map.objects("highwater");
  water.animated("HIGH", map.tileset("deepwater"), "highwaterdeep", {270, 210});
  auto trigger = [&](double left, double right) {
    sensorMarker(water, "HIGH", {left, kGround - 200, right, kGround}).hidden();
  };
  // Wider gaps than the player: a trigger met before the last one's end would be hidden
  // again by that end.
  trigger(14050, 14400);
  trigger(14460, 14800);
  trigger(14860, 15180);  // the slope
  trigger(15240, 15580);
  trigger(15640, 15980);
  trigger(16040, 16380);
  sensorMarker(water, "HIGH", {kRampFoot + 200, kGround - 200, kRampFoot + 240, kGround}).hidden();
  water.animated("HIGH", sewer, "swrdrip", {kOffScreenX, 30});
  water.animated("HIGH", sewer, "swrdrip", {450, 30}).hidden();

  buttonSheet(map.objects("buttons"), [&] {
    SheetImages sheet = hudImages(hud);
    sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
    return sheet;
  }());

  // The route.
  for (Object* p : plinths) map.hop(floor, *p).hop(*p, floor);
  map.hop(floor, *scaffold[0]);
  for (std::size_t i = 1; i < scaffold.size(); ++i) map.hop(*scaffold[i - 1], *scaffold[i]);
  map.hop(*scaffold.back(), walkway);
  map.hop(walkway, flood);  // down the ramp
}

void swr1(Map& map) { swr1Course(map, Swr1Look{}); }

}  // namespace leveldoc::levels
