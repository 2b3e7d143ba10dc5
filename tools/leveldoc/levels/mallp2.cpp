// Level 3, second part, normal mode: the mall's top gallery burning over its atrium (the
// challenge document builds on the same course). The way runs right from the start, always
// over the atrium's depth, in five runs of eight floor pieces that blow up behind the player
// (course markers 1 to 40, one at the right end of each piece), with a solid landing after
// each run where the jump works again:
//
//   start floor (enemy-free, a car) - run A (1-8) - landing 1 (enemy 1, which the first
//   blast freezes) - two ledges - landing 2 (heart, roller 1, a car under the first coin's
//   ledge; windy) - run B (9-16) - landing 3 (the fire goes out) - two ledges up - run C
//   (17-24) - landing 4 (enemy 2 runs off ahead when the player comes; roller 2; windy) -
//   run D (25-32) - landing 5 (a car under the second coin's ledge) - the slide down to the
//   atrium's floor - the view zooms out - run E (33-40) - the last floor (roller 3, a ledge,
//   the goal).
//
// On a run the jump is off ("runner" pieces), so every run is flat or steps down, never up,
// and has no gap; its first piece joins the floor before it and its last the landing after
// it, where a "notrunner" marker turns the jump back on. Fall-out zones lie under the whole
// atrium, a hidden floor far below them catches the falling pieces.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/leveldoc/levels/mallp2_course.h"

namespace leveldoc::levels {

namespace {

constexpr double kPiece = 160;         // one floor piece of the course
constexpr double kPieceThick = 24;
constexpr double kSupportThick = 32;   // the slab under each piece
constexpr double kPillar = 120;        // the pillar under thirteen of them
constexpr double kSlab = 48;           // the landings' and floors' thickness
constexpr double kLeftWall = -2140, kRightWall = 16140;
constexpr double kOutTop = 100;        // the fall-out zones, under every floor and pillar
constexpr double kCatch = 500;         // the hidden floor the pieces fall onto
constexpr double kCar = 1.3;           // a display car's scale: its roof 57 over its floor

// A run of eight pieces: four at `high`, then four a step lower at `low`.
struct RunSpec {
  double left, high, low;
};
constexpr RunSpec kRuns[5] = {
    {-300, -540, -480}, {4100, -600, -540}, {6900, -700, -640}, {10600, -640, -580}, {13700, -180, -120}};

// The markers whose pieces stand on a pillar too, in BG3 order.
constexpr int kPillared[13] = {8, 11, 14, 17, 20, 21, 24, 26, 28, 30, 31, 34, 38};

Box pieceBox(int k) {  // marker k, 1 to 40
  const RunSpec& run = kRuns[(k - 1) / 8];
  const int j = (k - 1) % 8;
  const double left = run.left + kPiece * j, top = j < 4 ? run.high : run.low;
  return {left, top, left + kPiece, top + kPieceThick};
}

// Across the way, so that nobody jumps or drops past it.
Box across(double x, double floorTop, double width = 20) { return {x, floorTop - 420, x + width, floorTop}; }

}  // namespace

void mallp2Course(Map& map, const Mallp2Look& look) {
  map.size(18400, 2400).background("#d9c4a8");  // smoky mall light

  const Tileset& mall = map.tileset("mall");
  const Tileset& life = map.tileset("streetlife");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& effects = map.tileset("effects");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& hud = map.tileset("hud");

  // --- at the back: far shop rows drifting at 0.3 of the course's pace, at a fixed height
  // on screen, their lights and signs below the hearts' row. The level leaves this layer out
  // of its view, where a factor is the pace on screen.
  Layer& far = map.objects("myParallax").parallax(0.3, 0);
  for (int i = 0; i < 14; ++i) far.tile("BGG2", frame(mall, "shopfront"), {-400 + 560.0 * i, 216}).scale(2.3);

  // Shops along the back of every floor the player stands on, lights over them. Looks only.
  Layer& shops = map.objects("shops");
  const struct {
    double left, right, top;
  } backed[] = {{-2100, -300, -540}, {980, 1900, -480}, {2760, 4100, -600},  {5380, 5900, -540},
                {8180, 10600, -640}, {11880, 12500, -580}, {12900, 13700, -180}, {14980, 16100, -120}};
  for (const auto& b : backed)
    for (double x = b.left + 140; x < b.right - 100; x += 300) {
      shops.tile("DEFAULT_TAG", frame(mall, "shopfront"), {x, b.top - 80});
      shops.tile("DEFAULT_TAG", frame(mall, "ceilinglight"), {x, b.top - 330});
    }

  // --- the course pieces: RANDOM2T K on LS2REMOVE K (and BG3 for thirteen), in marker order.
  Layer& pieces = map.objects("pieces");
  std::vector<Object*> piece;
  for (int k = 1; k <= 40; ++k) {
    const Box b = pieceBox(k);
    piece.push_back(&solidGround(pieces, b.left, b.right, b.top, kPieceThick, Look::of(frame(mall, "crumble_0")),
                                 "RANDOM2T")
                         .field("myName", "runner")
                         .name("piece" + std::to_string(k)));
  }
  Layer& supports = map.objects("supports");
  for (int k = 1; k <= 40; ++k) {
    const Box b = pieceBox(k);
    solidGround(supports, b.left + 12, b.right - 12, b.bottom, kSupportThick, Look::of(frame(mall, "ground128")),
                "LS2REMOVE")
        .name("support" + std::to_string(k));
  }

  // BG3: the pillars (1 to 13), the run-zone "on" marker before run A (14), the "off"
  // markers on the five landings (15 to 19), a plant (20), the "on" marker before run E (21).
  Layer& bg3 = map.objects("pillars");
  for (int k : kPillared) {
    const Box b = pieceBox(k);
    const double cx = b.centre().x, top = b.bottom + kSupportThick;
    solidGround(bg3, cx - 16, cx + 16, top, kPillar, Look::of(frame(mall, "wall")), "BG3").name("pillar" + std::to_string(k));
  }
  sensorMarker(bg3, "BG3", across(-360, -540), "runner");
  for (Point p : {Point{1010, -480}, Point{5410, -540}, Point{8210, -640}, Point{11910, -580}, Point{15010, -120}})
    sensorMarker(bg3, "BG3", across(p.x, p.y), "notrunner");
  bg3.tile("BG3", frame(mall, "plant"), {10400, -680});
  sensorMarker(bg3, "BG3", across(13680, -180), "runner");

  // --- the markers, LEVELSWITCH 1 to 50: the zone overlays (fire from 2 to 1, smoke from 4
  // to 5; 3 comes first and only turns the flag), the two wind stretches, the running
  // enemy's trigger, then the course markers at the right end of their pieces.
  Layer& switches = map.objects("markers");
  sensorMarker(switches, "LEVELSWITCH", across(5700, -540), "movepColl2u");
  sensorMarker(switches, "LEVELSWITCH", across(-600, -540), "movepColl1s");
  sensorMarker(switches, "LEVELSWITCH", across(-1400, -540), "movepColl4u");
  sensorMarker(switches, "LEVELSWITCH", across(8400, -640), "movepColl3s");
  sensorMarker(switches, "LEVELSWITCH", across(15130, -120), "movepColl4u");
  sensorMarker(switches, "LEVELSWITCH", across(2800, -600), "winds");
  sensorMarker(switches, "LEVELSWITCH", across(4040, -600), "windu");
  sensorMarker(switches, "LEVELSWITCH", across(8700, -640), "winds");
  sensorMarker(switches, "LEVELSWITCH", across(10540, -640), "windu");
  sensorMarker(switches, "LEVELSWITCH", across(8500, -640), "demopallostart");
  for (int k = 1; k <= 40; ++k) {
    const Box b = pieceBox(k);
    sensorMarker(switches, "LEVELSWITCH", {b.right - 40, b.top - 220, b.right - 20, b.top}, "testbg" + std::to_string(k));
  }

  // Screen overlays, fixed over the whole screen of every shape: a spare fire glow (hidden),
  // the three fire glows, the smoke.
  Layer& screen = map.objects("overlays");
  screen.animated("HIGH", overlays, "fireoverlay", {245, 210}).size(kScreenOverlayWidth, 440).hidden();
  for (int i = 0; i < 3; ++i)
    screen.animated("HIGH", overlays, "fireoverlay", {245, 210}).size(kScreenOverlayWidth, 440).flipX(i == 1);
  screen.tile("HIGH", frame(overlays, "cloudoverlay_0"), {245, 181}).size(kScreenOverlayWidth, 380);

  // --- floors ---------------------------------------------------------------------------
  Layer& ledges = map.objects("ledges");
  const Look ledge = Look::of(frame(mall, "ledge160"));
  auto shelf = [&](double left, double top, const char* name) -> Object& {
    return oneWayPlatform(ledges, left, left + 160, top, 14, ledge).name(name);
  };
  Object& l1 = shelf(2080, -540, "ledge1");
  Object& l2 = shelf(2420, -600, "ledge2");
  Object& coinLedge1 = shelf(3700, -700, "coinledge1");
  Object& l4 = shelf(6060, -620, "ledge4");
  Object& l5 = shelf(6380, -700, "ledge5");
  Object& coinLedge2 = shelf(12100, -680, "coinledge2");
  Object& lastLedge = shelf(15580, -215, "lastledge");

  // A floor slab drawn in floor tiles.
  Layer& tiles = map.objects("floortiles");
  auto slab = [&](Layer& layer, double left, double right, double top, const char* tag, const char* name) -> Object& {
    Object& o = solidGround(layer, left, right, top, kSlab, Look::none(), tag).name(name);
    for (double x = left; x < right; x += 512) {
      const double w = std::min(512.0, right - x);
      tiles.tile("DEFAULT_TAG", frame(mall, "floor512"), {x + w / 2, top + kSlab / 2}).size(w, kSlab);
    }
    return o;
  };

  // Display cars (1 to 8), each a step: two stand under the coins' ledges. Then CAR 9 to 11,
  // solid floors: the landing before run C, landing 5 and the atrium's floor.
  Layer& cars = map.objects("cars");
  auto car = [&](const char* picture, double x, double floorTop, bool flip) -> Object& {
    Object& o = cars.tile("CAR", anim(life, picture), {x, floorTop - 29 * kCar}).scale(kCar).staticBody()
                    .animation(picture, false).flipX(flip);
    const Box bx = o.box();  // the tile's box: 4 in from either end, 14 down from the top
    map.course().addFloor({"car " + std::to_string(o.id()), bx.left + 4 * kCar, bx.right - 4 * kCar,
                           bx.top + 14 * kCar, bx.bottom, true, o.id()});
    return o;
  };
  Object& car1 = car("carwhtu", -1000, -540, false);
  Object& car2 = car("carbl", 3780, -600, true);
  Object& car3 = car("carwhtu", 5650, -540, false);
  Object& car4 = car("carbl", 8320, -640, false);
  Object& car5 = car("carwhtu", 12180, -580, true);
  Object& car6 = car("carbl", 15300, -120, false);
  car("carwhtu", -1900, -540, true);  // in the showroom behind the start
  Object& car8 = car("carbl", 1180, -480, false);
  Object& beforeC = slab(cars, 6700, 6900, -700, "CAR", "landingC");
  Object& landing5 = slab(cars, 11880, 12500, -580, "CAR", "landing5");
  Object& atrium = slab(cars, 12900, 13700, -180, "CAR", "atriumfloor");

  Layer& ground = map.objects("ground");
  Object& start = slab(ground, -2100, -300, -540, "SOLID", "startfloor");
  Object& landing1 = slab(ground, 980, 1900, -480, "SOLID", "landing1");
  Object& landing2 = slab(ground, 2760, 4100, -600, "SOLID", "landing2");
  Object& landing3 = slab(ground, 5380, 5900, -540, "SOLID", "landing3");
  Object& landing4 = slab(ground, 8180, 10600, -640, "SOLID", "landing4");
  Object& last = slab(ground, 14980, kRightWall - 40, -120, "SOLID", "lastfloor");
  solidGround(ground, kLeftWall, kLeftWall + 40, -1500, 1500 - 540 + kSlab, Look::of(frame(mall, "wall"))).name("leftwall");
  solidGround(ground, kRightWall - 40, kRightWall, -900, 900 - 120 + kSlab, Look::of(frame(mall, "wall"))).name("rightwall");
  solidGround(ground, kLeftWall, kRightWall, kCatch, 40).name("catchfloor");

  // Rollers on the landings, each rolling to and fro where the jump works.
  Layer& rollers = map.objects("rollers");
  Layer& paths = map.objects("paths");
  auto roller = [&](const std::string& name, double floorTop, double left, double right, double seconds) {
    const double y = floorTop - 22;
    Object& p = paths.path(name, {{left, y}, {right, y}}, seconds);
    rollers.animated("ABALL", hazards, "rollerspin", {left, y}).path(p).pathStart().pathRepeat(Repeat::pingpong)
        .staticBody().sensor().bullet().name(name);
  };
  roller("roller1", -600, 3050, 3550, 3);
  roller("roller2", -640, 10100, 10400, 2.5);
  roller("roller3", -120, 15500, 15800, 2.5);

  // The slide: a ramp at 45 degrees from landing 5 down to the atrium's floor. The ramp's
  // board is drawn along it (its own box would draw a block).
  Layer& slide = map.objects("slide");
  slide.polygon("SLIDET", {{12500, -580}, {12900, -180}, {12900, -160}, {12500, -560}}).staticBody().name("ramp");
  tiles.tile("DEFAULT_TAG", frame(mall, "ground256"), {12700, -375}).size(566, 20).rotation(45);

  // The HUD sheet.
  SheetImages sheet = hudImages(hud);
  sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
  buttonSheet(map.objects("buttons"), sheet);

  // Debris over the pieces, MORE2 1 and 2 over piece 1, K + 1 over piece K; hidden until
  // their marker fires.
  Layer& debris = map.objects("debris");
  auto rocks = [&](Point p) { debris.animated("MORE2", effects, "rocksxf", p).animation("rocksxf", false).hidden(); };
  rocks({pieceBox(1).centre().x - 30, pieceBox(1).top - 24});
  rocks({pieceBox(1).centre().x + 30, pieceBox(1).top - 24});
  for (int k = 2; k <= 40; ++k) rocks({pieceBox(k).centre().x, pieceBox(k).top - 24});

  // The heart, then the coins.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {2900, -650});
  for (Point p : look.coins) coin(pickupLayer, pickups, look.coin, p);

  // Enemy 1 walks landing 1 from load; enemy 2 stands on landing 4 until its trigger sends
  // it along its path, ahead of the player.
  Layer& enemies = map.objects("enemies");
  enemyPatrol(enemies, enemies, paths,
              PatrolSpec{.name = "enemy1", .enemy = anim(enemy, "enemy1run"), .floorTop = -480, .left = 1400,
                         .right = 1750, .seconds = 4})
      .enemy->name("enemy1");
  Object& run2 = paths.path("enemy2run", {{8800, -690}, {9750, -690}}, 7);
  enemies.tile("ENEMY", anim(enemy, "enemy1idle"), {8800, -690}).animation("enemy1idle").path(run2).name("enemy2");
  map.course().enemies.push_back({"enemy2", 8800, 9750, -690});

  map.objects("player").animated("MAINCHAR", player, "hfall", {-1720, -600});

  // SPAWN: the slide's ends (1 at the ramp's foot, 2 to 4 over the atrium's floor, where a
  // jump off the slide comes down), the fall-out zones, the goal, the zoom markers.
  Layer& spawn = map.objects("spawn");
  sensorMarker(spawn, "SPAWN", {12890, -420, 12940, -180}, "slidecollision");
  sensorMarker(spawn, "SPAWN", {12940, -600, 13200, -180}, "slidecollision");
  sensorMarker(spawn, "SPAWN", {13200, -600, 13450, -180}, "slidecollision");
  sensorMarker(spawn, "SPAWN", {13450, -600, 13620, -180}, "slidecollision");
  sensorMarker(spawn, "SPAWN", {kLeftWall, kOutTop, 7000, kOutTop + 60}, "out").hidden();
  sensorMarker(spawn, "SPAWN", {7000, kOutTop, kRightWall, kOutTop + 60}, "out");
  sensorMarker(spawn, "SPAWN", {15976, -220, 16024, -120}, "goal", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");
  sensorMarker(spawn, "SPAWN", across(13640, -180, 30), "zoomout");
  sensorMarker(spawn, "SPAWN", across(15080, -120, 30), "zoomin");
  if (look.secondZoomIn) sensorMarker(spawn, "SPAWN", across(15850, -120, 30), "zoomin");

  // Sparks over runs A to D (they hold with the pause).
  Layer& sparks = map.objects("sparks");
  for (int k = 2; k <= 32; k += 2) sparks.animated("CHALLENGE", effects, "starflash3Final", {pieceBox(k).centre().x, pieceBox(k).top - 170});

  // The blasts: TESTBG 1 to 4 over pieces 1 to 4, MORE 1 to 36 over pieces 5 to 40; each
  // holds its animation unplayed and hidden until its marker fires.
  Layer& blasts = map.objects("blasts");
  for (int k = 1; k <= 40; ++k)
    blasts.animated(k <= 4 ? "TESTBG" : "MORE", effects, "explsF", {pieceBox(k).centre().x, pieceBox(k).top - 48})
        .animation("explsF", false)
        .hidden();

  // The wind overlay, fixed on screen.
  map.objects("wind").animated("NORMAL", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380);

  // The route: start floor, run A, landing 1 (over car 8 and enemy 1), the ledges, landing 2
  // (car 2 to the coin's ledge), run B, landing 3, the ledges up, run C, landing 4, run D,
  // landing 5 (car 5 to the coin's ledge), the slide (not a hop), run E, the last floor.
  map.hop(start, car1).hop(car1, start).hop(start, *piece[0]);
  auto run = [&](int first) {
    for (int k = first; k < first + 7; ++k) map.hop(*piece[k - 1], *piece[k]);
  };
  run(1);
  map.hop(*piece[7], landing1).hop(landing1, car8).hop(car8, landing1).hop(landing1, l1).hop(l1, l2).hop(l2, landing2);
  map.hop(landing2, car2).hop(car2, coinLedge1).hop(coinLedge1, landing2).hop(landing2, *piece[8]);
  run(9);
  map.hop(*piece[15], landing3).hop(landing3, car3).hop(car3, landing3).hop(landing3, l4).hop(l4, l5).hop(l5, beforeC);
  map.hop(beforeC, *piece[16]);
  run(17);
  map.hop(*piece[23], landing4).hop(landing4, car4).hop(car4, landing4).hop(landing4, *piece[24]);
  run(25);
  map.hop(*piece[31], landing5).hop(landing5, car5).hop(car5, coinLedge2).hop(coinLedge2, landing5);
  map.hop(atrium, *piece[32]);
  run(33);
  map.hop(*piece[39], last).hop(last, car6).hop(car6, last).hop(last, lastLedge).hop(lastLedge, last);
}

void mallp2(Map& map) {
  mallp2Course(map, Mallp2Look{.coins = {kMallp2CarLedgeCoin1, kMallp2CarLedgeCoin2}});
}

}  // namespace leveldoc::levels
