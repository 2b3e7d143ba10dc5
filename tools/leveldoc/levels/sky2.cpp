// Level 15, normal mode: a climb through the clouds and a run down a staircase of crumbling
// cloud floors (the challenge document builds on the same course). The way runs right:
//
//   the start cloud - floors 1 and 2 over the first pit (both jumpable) - enemy 1's cloud
//   (enemies 1 and 5, the heart) - a balloon lift up to enemy 2's cloud (enemies 2 and 6, the
//   first coin) - a second lift to enemy 3's cloud (enemies 3 and 7) - a step with the second
//   coin - enemy 4's cloud (enemies 4 and 8) - the run zone: floors 3 to 11 step down a little
//   at a time with no jump, so the player runs their length and drops onto each from the one
//   before - a drop to the landing (enemy 9, the third coin) - floors 12 and 13 over the last pit (jumpable again) - the
//   last cloud with enemies 10 to 13 and the goal.
//
// Every crumbling floor is two one-way halves (CAR 3K-2 and 3K-1, named by the level) over a
// support (CAR 3K); under them hang two pieces that fall with it (SWRBG 6K-5, 6K-4, bodies the
// level switches), two puffs (6K-3, 6K-2) and over them the two halves' crumble pictures
// (6K-1, 6K), whose animation waits for the first step on the floor.
//
// Attack balls park where the player can never be: balls 1, 3 and 4 inside their enemies'
// cloud blocks, ball 2 high over enemy 2's cloud with nothing above it. Each shows at its
// enemy's walkway height. One fall-out zone lies under the whole course.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/leveldoc/levels/sky2_course.h"

namespace leveldoc::levels {

// Floors 3 to 11 step down this much each: a runner off one edge lands on the next floor
// before its end (a drop of 16 carries 170 across).
constexpr double kRunStep = 16;

Sky2Cloud sky2Floor(int k) {
  if (k == 1) return {-5620, -5380, 235};
  if (k == 2) return {-5080, -4840, 205};
  if (k == 12) return {4100, 4340, -1442};
  if (k == 13) return {4640, 4880, -1422};
  const double left = 1260 + 240.0 * (k - 3);
  return {left, left + 240, -1720 + kRunStep * (k - 3)};
}

namespace {

constexpr double kHalf = 120;      // one half of a crumbling floor
constexpr double kOutTop = 1000;   // the fall-out zone, under everything
constexpr double kRightWall = 7200;

}  // namespace

void sky2Course(Map& map, const Sky2Look& look) {
  map.size(14400, 3600).background("#9cc8ee");  // pastel sky
  map.course().follow = {-7000, -7000, 17000, 3000};

  const Tileset& sky = map.tileset("sky");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& effects = map.tileset("effects");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& hud = map.tileset("hud");

  // --- at the back: big clouds drifting at 0.3 of the course's pace, at a fixed height on
  // screen (the level moves this layer by the view's change and leaves it out of its view,
  // where a factor is the pace on screen).
  Layer& far = map.objects("Parallax_1").parallax(0.3, 0);
  for (int i = 0; i < 20; ++i)
    far.tile("BGG3", frame(sky, i % 2 ? "cloudbig" : "cloudsmall"), {-6400 + 700.0 * i, 70 + (i % 3) * 45.0})
        .scale(1.2 + (i % 3) * 0.3);

  // The pulsing sun, fixed on screen (BG2 1).
  map.objects("sun").tile("BG2", frame(sky, "pulse"), {250, 56}).scale(1.5);

  // Small clouds behind the floors; looks only.
  Layer& behind = map.objects("behind");
  for (int i = 0; i < 30; ++i)
    behind.tile("DEFAULTOVER", frame(sky, "cloudsmall"), {-6000 + 460.0 * i, -300 - (i % 5) * 300.0}).scale(0.8);

  // --- the clouds the player stands on: solid blocks, drawn in cloud tiles.
  Layer& ground = map.objects("ground");
  Layer& tiles = map.objects("groundtiles");
  const TileRef cloud = frame(sky, "ground128");
  auto block = [&](const Sky2Cloud& c, double bottom, const char* name) -> Object& {
    return tiledGround(ground, tiles, cloud, c.left, c.right, c.top, bottom, 96).name(name);
  };
  Object& start = block(kSky2Start, kSky2Start.top + 60, "start");
  Object& cloud1 = block(kSky2Enemy1Cloud, 900, "cloud1");  // ball 1 parks inside
  block(kSky2Enemy2Cloud, kSky2Enemy2Cloud.top + 60, "cloud2");  // the lifts join it
  Object& cloud3 = block(kSky2Enemy3Cloud, -1100, "cloud3");  // ball 3 parks inside
  Object& cloud4 = block(kSky2Enemy4Cloud, -1350, "cloud4");  // ball 4 parks inside
  Object& landing = block(kSky2Landing, kSky2Landing.top + 60, "landing");
  Object& last = block(kSky2LastCloud, kSky2LastCloud.top + 60, "lastcloud");
  solidGround(ground, kSky2Start.left - 40, kSky2Start.left, -600, 895, Look::of(frame(sky, "wall"))).name("leftwall");
  solidGround(ground, kRightWall, kRightWall + 40, -2000, 598, Look::of(frame(sky, "wall"))).name("rightwall");

  // The step between the third and the fourth enemy's clouds, with the second coin.
  Object& ledge = solidGround(ground, -200, -40, -1625, 40, Look::of(frame(sky, "ground128"))).name("step");

  // --- the crumbling floors, CAR triples and SWRBG sextets in floor order.
  Layer& floorBodies = map.objects("floorbodies");
  Layer& floorParts = map.objects("floorparts");
  std::vector<Object*> floorHalf(14);
  for (int k = 1; k <= 13; ++k) {
    const Sky2Cloud f = sky2Floor(k);
    const std::string n = std::to_string(k);
    floorHalf[k] = &oneWayPlatform(floorBodies, f.left, f.left + kHalf, f.top, 16, Look::none(), "CAR").name("floor" + n + "a");
    oneWayPlatform(floorBodies, f.left + kHalf, f.right, f.top, 16, Look::none(), "CAR").name("floor" + n + "b");
    oneWayPlatform(floorBodies, f.left + 20, f.right - 20, f.top + 16, 16, Look::none(), "CAR").name("support" + n);
    for (int h = 0; h < 2; ++h)
      floorParts.tile("SWRBG", frame(sky, "crumble_3"), {f.left + kHalf * h + 60, f.top + 44})
          .size(80, 20)
          .staticBody()
          .name("piece" + n + (h ? "b" : "a"));
    for (int h = 0; h < 2; ++h)
      floorParts.tile("SWRBG", frame(sky, "cloudsmall"), {f.left + kHalf * h + 60, f.top + 36}).size(110, 40);
    for (int h = 0; h < 2; ++h)
      floorParts.animated("SWRBG", sky, "crumble", {f.left + kHalf * h + 60, f.top + 12})
          .size(kHalf, 24)
          .animation("crumble", false);
  }

  // --- lifts: balloon-borne boards, kinematic on their paths, going up and down for good.
  Layer& lifts = map.objects("lifts");
  Layer& balloons = map.objects("balloons");
  auto lift = [&](const std::string& name, double x, double from, double to, double seconds) {
    Object& path = lifts.path(name, {{x, from + 8}, {x, to + 8}}, seconds);
    lifts.tile("MOVEP", frame(sky, "mover"), {x, from + 8}).kinematicBody().path(path).pathStart().pathRepeat(Repeat::pingpong);
    Object& high = balloons.path(name + "balloon", {{x, from - 240}, {x, to - 240}}, seconds);
    balloons.tile("FG", frame(sky, "balloon"), {x, from - 240}).path(high).pathStart().pathRepeat(Repeat::pingpong);
  };
  lift("lift1", kSky2Lift1X, kSky2Enemy1Cloud.top, kSky2Enemy2Cloud.top, 7);
  lift("lift2", kSky2Lift2X, kSky2Enemy2Cloud.top, kSky2Enemy3Cloud.top, 5);

  // --- the run zone: RANDOM2T 1 starts it at the end of enemy 4's cloud, 2 ends it on the
  // landing; 3 to 5 lie on the last cloud and change nothing there. Strips flush with the top
  // of the cloud under them.
  Layer& run = map.objects("runzone");
  auto strip = [&](double x, double top) -> Object& {
    return solidGround(run, x, x + 60, top, 20, Look::none(), "RANDOM2T");
  };
  strip(kSky2Enemy4Cloud.right - 60, kSky2Enemy4Cloud.top).name("runstart");
  strip(kSky2Landing.left + 200, kSky2Landing.top).name("runend");
  for (double x : {5250.0, 6150.0, 7000.0}) strip(x, kSky2LastCloud.top);

  // --- the zone overlay's markers, BG3 1 to 4 across the way: in (no change the first time),
  // out (the haze comes), in (it goes), out (back for the end).
  Layer& zone = map.objects("zone");
  auto across = [](double x, double top) { return Box{x, top - 300, x + 20, top}; };
  sensorMarker(zone, "BG3", across(-5800, kSky2Start.top));
  sensorMarker(zone, "BG3", across(-1700, kSky2Enemy2Cloud.top));
  sensorMarker(zone, "BG3", across(1120, kSky2Enemy4Cloud.top));
  sensorMarker(zone, "BG3", across(3950, kSky2Landing.top));

  // The haze, fixed on screen (LS2REMOVE 1 to 3; the level keeps 2 clear): cloud banks along
  // the top and the bottom edge, so the middle of the screen, where the player runs, stays
  // clear on every shape.
  Layer& haze = map.objects("haze");
  haze.animated("LS2REMOVE", overlays, "cloudoverlay", {245, 20}).size(kScreenOverlayWidth, 130);
  haze.animated("LS2REMOVE", overlays, "cloudoverlay", {245, 181}).size(kScreenOverlayWidth, 440).flipX();
  haze.animated("LS2REMOVE", overlays, "cloudoverlay", {245, 350}).size(kScreenOverlayWidth, 120).flipY();

  // --- CHALLENGE: 1 the fall-out zone, 2 the goal, 3 to 7 the zoom markers (4 looks
  // furthest out, for the crumbling run).
  Layer& course = map.objects("course");
  sensorMarker(course, "CHALLENGE", {kSky2Start.left - 100, kOutTop, kRightWall + 100, kOutTop + 60}, "",
               Look::of(frame(markers, "markeroutwide")))
      .hidden();
  sensorMarker(course, "CHALLENGE", {7050, kSky2LastCloud.top - 100, 7098, kSky2LastCloud.top}, "",
               Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");
  const Look zoomLook = Look::of(frame(markers, "markerzoomtall"));
  sensorMarker(course, "CHALLENGE", across(-3300, kSky2Enemy1Cloud.top), "", zoomLook).hidden();
  sensorMarker(course, "CHALLENGE", across(1180, kSky2Enemy4Cloud.top), "", zoomLook).hidden();
  sensorMarker(course, "CHALLENGE", across(3700, kSky2Landing.top), "", zoomLook).hidden();
  sensorMarker(course, "CHALLENGE", across(5300, kSky2LastCloud.top), "", zoomLook).hidden();
  sensorMarker(course, "CHALLENGE", across(6600, kSky2LastCloud.top), "", zoomLook).hidden();

  // The HUD sheet: this level keeps the right button at 3 and 4, the left at 5 and 6.
  SheetImages sheet = hudImages(hud);
  sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
  std::swap(sheet.byRole[SheetRole::left], sheet.byRole[SheetRole::right]);
  std::swap(sheet.byRole[SheetRole::leftPressed], sheet.byRole[SheetRole::rightPressed]);
  buttonSheet(map.objects("buttons"), sheet);

  // The heart, then the coins, each where the route runs through it.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {-4450, kSky2Enemy1Cloud.top - 50});
  coin(pickupLayer, pickups, look.coin, {-1750, kSky2Enemy2Cloud.top - 45});
  coin(pickupLayer, pickups, look.coin, {-120, -1625 - 45});
  coin(pickupLayer, pickups, look.coin, {3760, kSky2Landing.top - 45});

  // Enemies 1 to 4 with their balls (MORE 1 to 4), then 5 to 13.
  Layer& enemies = map.objects("enemies");
  Layer& balls = map.objects("balls");
  Layer& paths = map.objects("paths");
  const TileRef walker = anim(enemy, "enemy1run");
  const TileRef glow = anim(hazards, "aballglow");
  auto patrol = [&](int k, const Sky2Cloud& c, double left, double right, double seconds, std::optional<double> ballY = {}) {
    PatrolSpec s{.name = "enemy" + std::to_string(k) + "walk", .enemy = walker, .floorTop = c.top, .left = left,
                 .right = right, .seconds = seconds, .ballTag = "MORE"};
    if (ballY) {
      s.ball = glow;
      s.ballY = *ballY;
    }
    Patrol p = enemyPatrol(enemies, balls, paths, s);
    p.enemy->name("enemy" + std::to_string(k));
    if (p.ball) p.ball->staticBody().sensor();
  };
  patrol(1, kSky2Enemy1Cloud, -4300, -3950, 4, 50);
  patrol(2, kSky2Enemy2Cloud, -2750, -2400, 4, -936);
  patrol(3, kSky2Enemy3Cloud, -1250, -950, 4, -1574);
  patrol(4, kSky2Enemy4Cloud, 300, 650, 4, -1767);
  patrol(5, kSky2Enemy1Cloud, -3750, -3500, 3);
  patrol(6, kSky2Enemy2Cloud, -2150, -1900, 3);
  patrol(7, kSky2Enemy3Cloud, -700, -500, 3);
  patrol(8, kSky2Enemy4Cloud, 850, 1050, 3);
  patrol(9, kSky2Landing, 3880, 4040, 3);
  patrol(10, kSky2LastCloud, 5450, 5650, 3);
  patrol(11, kSky2LastCloud, 5850, 6050, 3);
  patrol(12, kSky2LastCloud, 6300, 6500, 3);
  patrol(13, kSky2LastCloud, 6700, 6880, 3);

  map.objects("player").animated("MAINCHAR", player, "hahmoidle", {-5930, 190}).animation("hfall", false);

  // LEVELSWITCH 1 and 2, the level's unused switches, on the last cloud.
  Layer& switches = map.objects("switches");
  sensorMarker(switches, "LEVELSWITCH", across(6200, kSky2LastCloud.top)).hidden();
  sensorMarker(switches, "LEVELSWITCH", across(6560, kSky2LastCloud.top)).hidden();

  // MORE2: 108 twinkles over the whole sky (they hold with the pause).
  Layer& twinkles = map.objects("twinkles");
  for (int i = 0; i < 108; ++i)
    twinkles.animated("MORE2", effects, "starflash3Final", {-6200 + 1250.0 * (i % 12) + 90.0 * (i / 12), -2300 + 270.0 * (i / 12)})
        .scale(0.6);

  // The route.
  map.hop(start, *floorHalf[1]).hop(*floorHalf[1], *floorHalf[2]).hop(*floorHalf[2], cloud1);
  map.hop(cloud3, ledge).hop(ledge, cloud4).hop(cloud4, *floorHalf[3]);
  for (int k = 3; k < 11; ++k) map.hop(*floorHalf[k], *floorHalf[k + 1]);
  map.hop(*floorHalf[11], landing).hop(landing, *floorHalf[12]).hop(*floorHalf[12], *floorHalf[13]).hop(*floorHalf[13], last);
}

void sky2(Map& map) { sky2Course(map, Sky2Look{}); }

}  // namespace leveldoc::levels
