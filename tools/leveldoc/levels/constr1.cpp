// Level 8, normal mode: a building site at night (the challenge document builds on the same
// course). The yard runs right from the start past enemy 6, two concrete plinths with enemies
// 1 and 2 and a ledge with the first coin, to a scaffold of twelve boards climbing to the high
// deck. The wind blows from the deck's first marker: enemies 8 and 3 walk the deck, two boards
// with the second coin lead up to the top deck (enemies 4 and 9), whose far end drops into a
// shaft onto the chute. The chute slides the player down to the left under the top deck into
// the second yard, walled off from the first, where enemies 10 to 15, a plinth with the third
// coin and the goal wait. Enemy 16 walks the ground under the scaffold.
//
// Walls close both ends and the ground runs under everything, so there is nowhere to fall.
// Balls 1 and 2 park inside the ground under their plinths; balls 3 and 4 park far over the
// decks, above any jump.
#include "tools/leveldoc/levels/constr1_course.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace leveldoc::levels {

namespace {

constexpr double kGround = 280;    // the yard's top; the player starts just over it
constexpr double kBedrock = 900;   // the ground's bottom, under balls 1 and 2's park
constexpr double kHighDeck = -928, kTopDeck = -1153;
constexpr double kLeftWall = -700, kRightWall = 13300;
constexpr double kBoard = 14;      // one-way boards and decks

}  // namespace

Constr1Course constr1Course(Map& map, const Constr1Look& look) {
  map.size(14200, 2600).background("#1a1f3a");  // night over the site

  const Tileset& site = map.tileset("construction");
  const Tileset& town = map.tileset("downtown");
  const Tileset& life = map.tileset("streetlife");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& effects = map.tileset("effects");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& hud = map.tileset("hud");

  // --- at the back: a far skyline drifting at 0.3 of the course's pace, at a fixed height on
  // screen (its y is a screen height). The level leaves this layer out of its view, where a
  // factor is the pace on screen.
  Layer& far = map.objects("Parallax_1").parallax(0.3, 0);
  for (int i = 0; i < 16; ++i)
    far.tile("BG3", frame(town, "skyline"), {-300 + 560.0 * i, 190 + (i % 3) * 22.0}).scale(1.4 + (i % 2) * 0.25);

  // Stars over the site; the level moves them about the sky.
  Layer& sky = map.objects("sky");
  for (int i = 0; i < 15; ++i)
    sky.animated("LEVELSWITCH", effects, "starflash3Final", {200 + 820.0 * i, -1150 + (i % 4) * 280.0});
  for (int i = 0; i < 15; ++i)
    sky.animated("NORMAL", effects, "starflash3Final", {600 + 800.0 * i, -300 - (i % 3) * 320.0});

  // Cranes behind the course; the big one stands by the scaffold.
  Layer& back = map.objects("cranes");
  for (double x : {1200.0, 3300.0, 8600.0, 10800.0, 12600.0})
    back.tile("BG2", frame(site, "crane"), {x, kGround - 256}).scale(2);
  back.tile("SWRBG", frame(site, "crane"), {6600, kGround - 333}).scale(2.6);
  for (double x : {700.0, 2550.0, 11900.0}) back.tile("TESTBG", frame(site, "cone"), {x, kGround - 18});

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& looks = map.objects("looks");
  // A solid block drawn in block tiles down to `depth` under its top (no screen shows the
  // ground deeper). The last tile of a row or column is cut to the block's edge and centred
  // on what is left of it.
  auto block = [&](double left, double right, double top, double bottom, const char* name, double depth = 192) -> Object& {
    Object& o = solidGround(ground, left, right, top, bottom - top).name(name);
    const double shown = std::min(bottom, top + depth);
    for (double y = top; y < shown; y += 64)
      for (double x = left; x < right; x += 64) {
        const double w = std::min(64.0, right - x), h = std::min(64.0, shown - y);
        looks.tile("DEFAULT_TAG", frame(site, "block"), {x + w / 2, y + h / 2}).size(w, h);
      }
    return o;
  };
  // A wall drawn in wall tiles, cut and centred the same way.
  auto wall = [&](double left, double top, double bottom, const char* name) -> Object& {
    Object& o = solidGround(ground, left, left + 40, top, bottom - top).name(name);
    for (double y = top; y < bottom; y += 128) {
      const double h = std::min(128.0, bottom - y);
      looks.tile("DEFAULT_TAG", frame(site, "wall"), {left + 20, y + h / 2}).size(40, h);
    }
    return o;
  };
  Layer& boards = map.objects("boards");
  // A one-way board or deck drawn in girder tiles along its top.
  auto board = [&](double left, double right, double top, const char* name) -> Object& {
    Object& o = oneWayPlatform(boards, left, right, top, kBoard).name(name);
    for (double x = left; x < right; x += 256) {
      const double w = std::min(256.0, right - x);
      looks.tile("DEFAULT_TAG", frame(site, "ground256"), {x + w / 2, top + 10}).size(w, 20);
    }
    return o;
  };

  Object& yard1 = block(kLeftWall - 100, 7720, kGround, kBedrock, "yard1");
  Object& yard2 = block(7720, kRightWall + 100, kGround, kBedrock, "yard2");
  wall(kLeftWall, -1400, kGround, "leftwall");
  wall(kRightWall - 40, -1400, kGround, "rightwall");
  Object& plinth1 = block(800, 1600, 236, kGround, "plinth1");
  Object& plinth2 = block(2600, 3300, 205, kGround, "plinth2");
  Object& plinth3 = block(10800, 11450, 190, kGround, "plinth3");
  // Between the yards, up to the top deck: the second yard is reached only down the chute.
  wall(7680, kTopDeck + kBoard, kGround, "yardwall");
  // The shaft's far side, over the chute's top.
  wall(10250, -1500, -600, "shaftwall");

  Object& coinLedge = board(2350, 2510, 190, "coinledge");
  std::vector<Object*> scaffold;
  for (int k = 1; k <= 12; ++k) {
    const double left = 4100 + 130.0 * (k - 1);
    scaffold.push_back(&board(left, left + 260, kGround - 93.0 * k, ("scaffold" + std::to_string(k)).c_str()));
  }
  Object& highDeck = board(5600, 7200, kHighDeck, "highdeck");
  Object& step1 = board(7100, 7360, -1005, "step1");
  Object& step2 = board(7300, 7560, -1080, "step2");
  Object& topDeck = board(7450, 10000, kTopDeck, "topdeck");

  // The chute: a ramp falling to the left from the shaft's foot to over the second yard, and
  // its end on the yard where the player comes down.
  Layer& chute = map.objects("chute");
  chute.polygon("SLIDET", {{8400, -30}, {10250, -650}, {10250, -630}, {8400, -10}}).staticBody().friction(0.2);
  const double run = 10250 - 8400, rise = 620;
  looks.tile("DEFAULT_TAG", frame(site, "ground256"), {(8400 + 10250) / 2.0, -330})
      .size(std::hypot(run, rise), 20)
      .rotation(-18.53);  // the slope's angle, atan(rise / run), as the file keeps it
  for (double x : {8900.0, 9600.0}) looks.tile("DEFAULT_TAG", frame(site, "wall"), {x, -700}).size(24, 260);
  sensorMarker(chute, "LS2REMOVE", {7722, 200, 8450, kGround});

  // Wind from the high deck's first marker to the top deck's last: 1 off, 2 on.
  Layer& wind = map.objects("wind");
  sensorMarker(wind, "RANDOM2T", {9900, -1480, 9930, kTopDeck});
  sensorMarker(wind, "RANDOM2T", {5860, -1260, 5890, kHighDeck});

  // Birds on the site (their animations hold with the pause).
  Layer& birds = map.objects("birds");
  for (Point p : {Point{1300, 236}, Point{3000, 205}, Point{5650, kHighDeck}, Point{7150, kHighDeck},
                  Point{8000, kTopDeck}, Point{11200, 190}, Point{13150, kGround}})
    birds.animated("MORE2", life, "birdfly", {p.x, p.y - 13}).flipX(p.x > 7000);

  // A car parked at the start, decor only.
  constexpr double kCar = 1.6;
  map.objects("cars").tile("CAR", anim(life, "carbl"), {-450, kGround - 29 * kCar}).scale(kCar).animation("carbl", false);

  // Collectibles in the level's order: the heart, the extra heart, three coins.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {3420, kGround - 40});    // before enemy 5
  heartPickup(pickupLayer, pickups, "heartn", {7620, kTopDeck - 42});   // on the top deck
  coin(pickupLayer, pickups, look.coin, {2430, 125});                    // over the yard's ledge
  coin(pickupLayer, pickups, look.coin, {7150, -1090});                  // under the first step
  coin(pickupLayer, pickups, look.coin, {11200, 55});                    // over the last plinth

  // Enemies 1 to 4 with their balls (each shown at its enemy's height), then 5 to 16. Each
  // walk turns well short of where the player arrives.
  Layer& enemies = map.objects("enemies");
  Layer& balls = map.objects("balls");
  const EnemyWalks patrols{enemies, balls, map.objects("enemypaths"), anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  patrols("enemy1", 236, 1150, 1520, 4, 186);
  patrols("enemy2", 205, 2850, 3220, 4, 155);
  patrols("enemy3", kHighDeck, 6450, 7000, 4.5, -978);
  patrols("enemy4", kTopDeck, 8100, 8800, 5, -1203);
  patrols("enemy5", kGround, 3550, 3900, 3.5);
  patrols("enemy6", kGround, 300, 650, 3.5);
  patrols("enemy7", kGround, 1850, 2200, 3.5);
  patrols("enemy8", kHighDeck, 5950, 6250, 3);
  patrols("enemy9", kTopDeck, 9100, 9550, 3.5);
  patrols("enemy10", kGround, 8700, 9100, 3.5);
  patrols("enemy11", kGround, 9500, 9900, 3.5);
  patrols("enemy12", kGround, 10250, 10600, 3.5);
  patrols("enemy13", 190, 11100, 11400, 3);
  patrols("enemy14", kGround, 11650, 12000, 3.5);
  patrols("enemy15", kGround, 12200, 12550, 3.5);
  patrols("enemy16", kGround, 4950, 5500, 4);

  map.objects("player").animated("MAINCHAR", player, "hfall", {54, 235});

  // Barrels and cones in front of the course.
  Layer& front = map.objects("front");
  for (double x : {-250.0, 2600.0, 7900.0, 12100.0}) front.tile("FG", frame(site, "barrel"), {x, kGround - 28});
  for (double x : {900.0, 3450.0, 10300.0}) front.tile("FG2", frame(site, "cone"), {x, kGround - 18});

  // Warning lights on the cranes' jibs.
  Layer& lights = map.objects("lights");
  for (double x : {1200.0, 3300.0, 8600.0, 10800.0, 12600.0})
    lights.tile("EFFECT", frame(effects, "starflash_2"), {x - 170, kGround - 745}).size(28, 28);

  // The goal at the second yard's end.
  sensorMarker(map.objects("goal"), "MORE", {13026, kGround - 100, 13074, kGround}, "goal",
               Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");

  // Screen overlays: 1 a bird over the site, 2 the wind.
  Layer& screen = map.objects("overlays");
  screen.animated("HIGH", life, "birdfly", {400, 60});
  screen.animated("HIGH", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380);

  buttonSheet(map.objects("buttons"), [&] {
    SheetImages sheet = hudImages(hud);
    sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
    return sheet;
  }());

  // The route.
  map.hop(yard1, plinth1).hop(plinth1, yard1).hop(yard1, coinLedge).hop(coinLedge, yard1);
  map.hop(yard1, plinth2).hop(plinth2, yard1).hop(yard1, *scaffold[0]);
  for (std::size_t i = 1; i < scaffold.size(); ++i) map.hop(*scaffold[i - 1], *scaffold[i]);
  map.hop(*scaffold.back(), highDeck).hop(highDeck, step1).hop(step1, step2).hop(step2, topDeck);
  map.hop(yard2, plinth3).hop(plinth3, yard2);

  Constr1Course course;
  course.topDeck = &topDeck;
  course.yard = &yard2;
  course.ground = kGround;
  course.topDeckTop = kTopDeck;
  return course;
}

void constr1(Map& map) { constr1Course(map, Constr1Look{}); }

}  // namespace leveldoc::levels
