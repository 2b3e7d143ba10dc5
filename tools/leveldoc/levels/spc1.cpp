// Level 17, normal mode: the first space level (the challenge document builds on the same
// course). From the landing pad the route climbs right: enemy 1's plinth, a ladder of boards
// up to the long rock of enemies 2 and 8, more boards to the high decks of enemies 4, 9, 6,
// 10 and 17, each high enemy's ball parked inside an asteroid overhead. The high deck runs on
// over a shaft; its hole at the far wall drops the player onto the first of four ramps that
// zig-zag down the shaft, each sliding into a wall and a hole at the next ramp's top, the
// last out through a doorway against a bumper. There the meteo corridor begins: four rollers
// drop from its ceiling while the beacons are lit, two before a pocket where the player
// waits, two after it. Past enemies 3 and 11 the corridor ends over the bottom, where enemy 5,
// two fixed rollers and enemy 12 stand before a pit over the fall-out zone, then enemies 13,
// 14 and 16 and the goal.
//
// The wind blows in four stretches, each on marker before its off marker. Walls close both
// ends; the pit is the only place to fall.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/leveldoc/levels/space_ground.h"
#include "tools/leveldoc/levels/spc1_course.h"

namespace leveldoc::levels {

namespace {

constexpr double kStart = 320, kPlinth = 236;
constexpr double kDeck2 = -615, kDeck4 = -1109, kDeck6 = -1166;
constexpr double kCorridor = 2915, kBottom = 3254, kBedrock = 3700;
constexpr double kLeftWall = -400, kRightWall = 15400;
// The shaft between its walls, and the four ramps down it.
constexpr double kShaftL = 7200, kShaftR = 8400, kHole = 80, kRampDrop = 100;
constexpr double kRamp = (kCorridor - kDeck6 - 4 * kRampDrop) / 4;
// The rollers stand up at 2355 at load, tucked into the ceiling where ball 3 parks; the level
// drops them to 2858, into the player's way.
constexpr double kRollerUp = 2355, kCeiling = 2345;
constexpr double kRollerScale = 2 * (kCorridor - 2858) / 44;  // 2858: where the level drops them
constexpr double kRollerX[4] = {8900, 9060, 9560, 9720};
constexpr double kPitL = 13600, kPitR = 13900, kGoal = 15250;

}  // namespace

void spc1Course(Map& map, const Spc1Look& look) {
  map.size(15900, 5000).background("#070a22");

  const Tileset& space = map.tileset("space");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& hud = map.tileset("hud");

  // --- far away: planets at 0.3 of the course's pace, at a fixed height on screen, below the
  // hearts' row so the HUD never stands over them. The level leaves this layer out of its
  // view, where a factor is the pace on screen.
  Layer& far = map.objects("Parallax_1").parallax(0.3, 0);
  for (int i = 0; i < 9; ++i) far.tile("BGG3", frame(space, i % 3 ? "stars" : "planet"), {-200 + 640.0 * i, 150 + (i % 2) * 30.0});

  // Star fields drifting slowly behind the course.
  Layer& drift = map.objects("drift");
  for (int i = 0; i < 24; ++i) {
    const double x = -200 + 660.0 * i, y = (i < 6 ? kStart : i < 11 ? kDeck4 : i < 14 ? 800 : kCorridor) - 420 - (i % 3) * 60.0;
    Object& p = drift.path("drift" + std::to_string(i + 1), {{x, y}, {x + 160, y + 40}}, 14 + i % 5);
    drift.tile("MORE2", frame(space, "stars"), {x, y}).scale(0.6).path(p).pathStart().pathRepeat(Repeat::pingpong);
  }
  // Satellites turning as they cross the sky.
  Layer& sats = map.objects("satellites");
  const double satY[12] = {-200, -200, -1000, -1000, -1500, -1500, -1700, 2500, 2500, 2600, 2900, 2900};
  for (int i = 0; i < 12; ++i) {
    const double x = 600 + 1250.0 * i, y = satY[i];
    Object& p = sats.path("satellite" + std::to_string(i + 1), {{x, y}, {x + 500, y - 80}}, 9 + i % 4);
    sats.animated("CHALLENGE", space, "spcsatellite", {x, y}).path(p).pathStart().pathRepeat(Repeat::pingpong).pathOrient(Orient::flip);
  }
  // Twinkling stars over every stretch.
  Layer& twinkles = map.objects("twinkles");
  const double twinkleY[20] = {60,   0,    -60,  -900, -950, -1000, -1500, -1550, -1600, -1550,
                               -300, 800,  1800, 2600, 2650, 2700,  2950,  3000,  2950,  3000};
  for (int i = 0; i < 20; ++i) twinkles.animated("RANDOM2T", space, "spctwinkle", {-100 + 790.0 * i, twinkleY[i]});

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& looks = map.objects("looks");
  const SpaceGround g{ground, looks, map.objects("boards"), space};
  Object& pad = g.rock(kLeftWall - 40, 3340, kStart, kBedrock, "pad");
  g.wall(kLeftWall - 40, -900, kStart, "leftwall");
  Object& plinth = g.rock(950, 1450, kPlinth, kStart, "plinth");
  Object& deck2 = g.rock(3340, kShaftL, kDeck2, kBedrock, "deck2", kStart);
  Object& deck4 = g.slab(5140, 6100, kDeck4, "deck4");
  Object& deck6 = g.slab(6100, kShaftR - kHole, kDeck6, "deck6");
  // The asteroids the high balls park in.
  g.rock(5300, 5800, -1650, -1450, "asteroid4");
  g.rock(6250, 6750, -1900, -1700, "asteroid6");

  std::vector<Object*> ladder1, ladder2;
  for (int k = 1; k <= 9; ++k) {
    const double left = 2300 + 100.0 * (k - 1);
    ladder1.push_back(&g.board(left, left + 230, kStart - 93.5 * k, "ladder1_" + std::to_string(k)));
  }
  for (int k = 1; k <= 5; ++k) {
    const double left = 4500 + 100.0 * (k - 1);
    ladder2.push_back(&g.board(left, left + 230, kDeck2 + (kDeck4 - kDeck2) * k / 6, "ladder2_" + std::to_string(k)));
  }

  // The shaft: its walls, four ramps, each ending on a floor that stops at a hole by the
  // far wall over the next ramp's top; the last floor runs on as the corridor.
  g.wall(kShaftL - 40, kDeck6 + 40, kCorridor, "shaftleft");
  g.wall(kShaftR, -1700, kCorridor - 220, "shaftright");
  Layer& ramps = map.objects("ramps");
  Layer& slideEnds = map.objects("slideends");
  // The left ramps first, then the right ones: SLIDET 1 and 2 slide left, 3 and 4 right.
  for (int k : {0, 2, 1, 3}) {
    const double top = kDeck6 + kRampDrop + k * (kRamp + kRampDrop), foot = top + kRamp;
    const bool left = k % 2 == 0;
    const double x0 = left ? kShaftR : kShaftL, x1 = left ? kShaftR - kRamp : kShaftL + kRamp;
    ramps.polygon("SLIDET", {{x0, top}, {x1, foot}, {x1, foot + 20}, {x0, top + 20}}).staticBody().friction(0.2).name(
        left ? "asdf" : "asdf2");
    looks.tile("DEFAULT_TAG", frame(space, "ground256"), {(x0 + x1) / 2, (top + foot) / 2 + 10})
        .size(kRamp * 1.41421356, 20)
        .rotation(left ? -45 : 45);
    if (k < 3) {
      const double a = left ? kShaftL + kHole : x1, b = left ? x1 : kShaftR - kHole;
      g.slab(a, b, foot, "stage" + std::to_string(k + 1));
    }
    const double end = left ? x1 - 60 : x1 + 20;
    sensorMarker(slideEnds, "SPAWN", {end, foot - 200, end + 40, foot});
  }
  // The corridor: its floor from the last ramp's foot, the bumper, the ceiling the rollers
  // hang from; then the drop to the bottom, its pit and the end wall.
  Object& corridor = g.rock(kShaftL + kRamp, 11000, kCorridor, kBedrock, "corridor");
  Object& bumper = g.rock(8600, 8660, kCorridor - 80, kCorridor, "bumper");
  g.rock(kShaftR, 11000, 2100, kCeiling, "ceiling");
  Object& bottom = g.rock(11000, kPitL, kBottom, kBedrock, "bottom");
  Object& last = g.rock(kPitR, kRightWall, kBottom, kBedrock, "last");
  g.rock(kPitL, kPitR, 3420, 3460, "pitfloor");
  g.wall(kRightWall, 2500, kBottom, "rightwall");

  // Collectibles in the level's order: four hearts, three coins.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {200, kStart - 40});
  heartPickup(pickupLayer, pickups, "heartn", {5200, kDeck4 - 40});
  heartPickup(pickupLayer, pickups, "heartn", {8740, kCorridor - 40});
  heartPickup(pickupLayer, pickups, "heartn", {13300, kBottom - 40});
  coin(pickupLayer, pickups, look.coin, {3520, kDeck2 - 150});
  coin(pickupLayer, pickups, look.coin, {9250, kCorridor - 60});
  coin(pickupLayer, pickups, look.coin, {(kPitL + kPitR) / 2, kBottom - 150});

  // The enemies, each of 1 to 6 at its ball's show height with the ball parked in rock.
  Layer& enemies = map.objects("enemies");
  Layer& balls = map.objects("balls");
  Layer& enemyPaths = map.objects("enemypaths");
  const EnemyWalks patrols{enemies, balls, enemyPaths, anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  patrols("enemy1", kPlinth, 1020, 1380, 3.5, 186);
  patrols("enemy2", kDeck2, 3600, 4000, 4, -665);
  patrols("enemy3", kCorridor, 9950, 10350, 4, 2865);
  patrols("enemy4", kDeck4, 5350, 5750, 4, -1159);
  patrols("enemy5", kBottom, 11300, 11700, 4, 3204);
  patrols("enemy6", kDeck6, 6300, 6700, 4, -1216);
  patrols("enemy7", kStart, 350, 650, 3);
  patrols("enemy8", kDeck2, 4250, 4400, 2.5);
  patrols("enemy9", kDeck4, 5850, 6050, 3);
  patrols("enemy10", kDeck6, 6850, 7050, 3);
  patrols("enemy11", kCorridor, 10550, 10800, 3);
  patrols("enemy12", kBottom, 12350, 12600, 3);
  patrols("enemy13", kBottom, 14050, 14300, 3);
  patrols("enemy14", kBottom, 14500, 14750, 3);
  patrols("enemy15", kStart, 1650, 1950, 3);
  patrols("enemy16", kBottom, 14900, 15050, 2.5);
  patrols("enemy17", kDeck6, 7350, 7650, 3);

  map.objects("player").animated("MAINCHAR", player, "hfall", {43, 272});

  // Markers: the fall-out zone in the pit, the goal, the zoom pair; the slides' ends are
  // above; then the wind, each on marker before its off marker.
  Layer& markerLayer = map.objects("markers");
  sensorMarker(markerLayer, "LS2REMOVE", {kPitL, 3300, kPitR, 3390}, "out", Look::of(frame(markers, "markeroutwide"))).hidden();
  sensorMarker(markerLayer, "LS2REMOVE", {kGoal - 24, kBottom - 100, kGoal + 24, kBottom}, "goal", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");
  sensorMarker(markerLayer, "LS2REMOVE", {7100, kDeck6 - 300, 7130, kDeck6}, "zoomout");
  sensorMarker(markerLayer, "LS2REMOVE", {8750, kCorridor - 300, 8780, kCorridor}, "zoomin");
  const std::pair<double, double> winds[8] = {{800, kStart},    {2150, kStart},  {3450, kDeck2},  {4450, kDeck2},
                                              {5250, kDeck4},   {7050, kDeck6},  {11150, kBottom}, {13980, kBottom}};
  for (const auto& [x, floorTop] : winds) sensorMarker(markerLayer, "NORMAL", {x, floorTop - 300, x + 30, floorTop});

  // The screen's wind overlays, one per pair of stretches.
  Layer& screen = map.objects("overlays");
  screen.animated("LEVELSWITCH", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380);
  screen.animated("LEVELSWITCH", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380).flipX();

  // The meteo group: beacons 1 to 4 on the floor before rollers 5 to 8, which stand up under
  // the ceiling at the start; two fixed rollers on the bottom; beacons 11 to 14 along the
  // corridor.
  Layer& meteo = map.objects("meteo");
  for (double x : kRollerX) meteo.animated("DEFAULTOVER", space, "spcbeacon", {x - 80, kCorridor - 24});
  // Sized so that, dropped, they stand on the corridor's floor rather than hang over it.
  for (double x : kRollerX)
    meteo.animated("DEFAULTOVER", hazards, "rollerspin", {x, kRollerUp}).scale(kRollerScale).staticBody().bullet();
  for (double x : {12050.0, 13000.0})
    meteo.animated("DEFAULTOVER", hazards, "rollerspin", {x, kBottom - 22}).staticBody().bullet();
  for (double x : {8300.0, 9150.0, 10150.0, 10900.0}) meteo.animated("DEFAULTOVER", space, "spcbeacon", {x, kCorridor - 24});

  if (look.twin) {
    // The key over the high deck: it opens nothing.
    map.objects("key").tile("MORE", frame(pickups, "key_white"), {6150, kDeck6 - 40}).scale(1.5).staticBody().sensor();
  } else {
    Layer& near = map.objects("near");
    for (double x : {1200.0, 5600.0, 10200.0}) near.animated("BGG2", space, "spctwinkle", {x, (x < 5000 ? kStart : x < 9000 ? kDeck4 : kCorridor) - 330});
  }

  buttonSheet(map.objects("buttons"), [&] {
    SheetImages sheet = hudImages(hud);
    sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
    return sheet;
  }());

  // The route.
  map.hop(pad, plinth).hop(plinth, pad);
  map.hop(pad, *ladder1[0]);
  for (std::size_t i = 1; i < ladder1.size(); ++i) map.hop(*ladder1[i - 1], *ladder1[i]);
  map.hop(*ladder1.back(), deck2);
  map.hop(deck2, *ladder2[0]);
  for (std::size_t i = 1; i < ladder2.size(); ++i) map.hop(*ladder2[i - 1], *ladder2[i]);
  map.hop(*ladder2.back(), deck4).hop(deck4, deck6);
  map.hop(corridor, bumper).hop(bumper, corridor).hop(corridor, bottom).hop(bottom, last);
}

void spc1(Map& map) { spc1Course(map, Spc1Look{}); }

}  // namespace leveldoc::levels
