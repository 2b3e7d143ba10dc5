// Level 9, normal mode: the building site again, now up the shell of a tower (the challenge
// document builds on the same course). The yard runs right from the start past enemy 6, the
// heart, a ledge with the first coin and enemy 7, through the site's door (the two dust
// markers, which bring the haze in), to the first scaffold. Five scaffolds of boards climb
// from slab to slab; each slab holds a plain enemy and an attacking one (enemies 8 and 1, 9
// and 2, 10 and 3, 11 and 4, 12 and 5), the second coin waits over slab 2 and the second heart
// on slab 4. At the end of slab 5 lies the white key; past it a gap wider than any jump, which
// only the hidden platform MOVEP 6 bridges once the key is taken, leads to the last slab with
// enemies 13 and 14, the third coin and the goal.
//
// The ground runs under everything between two walls, so a fall into the gap lands in the yard.
// Balls 1 and 2 park inside their slabs, balls 3 and 4 deep in the ground, ball 5 far over the
// top slab, higher than any jump.
#include "tools/leveldoc/levels/constr2_course.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace leveldoc::levels {

namespace {

constexpr double kGround = 190;   // the yard's top; the player starts over it
constexpr double kBedrock = 1300; // under balls 3 and 4's park
constexpr double kLeftWall = -540, kFirstScaffold = 2000;
constexpr double kSlabWidth = 1300, kGap = 1100;
// Each slab's top lies on its attacking enemy's ball show height (the enemy's centre is 50 over
// its floor); slabs 1 and 2 reach down over their balls' park heights.
constexpr double kSlabTop[6] = {0, -997, -1980, -2709, -3384, -4062};
constexpr double kSlabBottom[6] = {0, -700, -1690, -2645, -3320, -3998};
constexpr double kBoard = 14;
constexpr double kRise = 93, kStep = 120, kBoardWidth = 240;

}  // namespace

Constr2Course constr2Course(Map& map, const Constr2Look& look) {
  map.size(17400, 6400).background("#1a1f3a");  // night over the site

  const Tileset& site = map.tileset("construction");
  const Tileset& town = map.tileset("downtown");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& effects = map.tileset("effects");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& gates = map.tileset("gates");
  const Tileset& hud = map.tileset("hud");

  // Where the slabs lie: each scaffold starts 150 before the end of the slab under it.
  Constr2Course course;
  std::vector<double> scaffoldStart(6), boards(6);
  double x = kFirstScaffold, from = kGround;
  for (int s = 1; s <= 5; ++s) {
    const int n = static_cast<int>(std::ceil((from - kSlabTop[s]) / kRise));
    scaffoldStart[s] = x;
    boards[s] = n;
    course.slabLeft[s] = x + kStep * (n - 1) + kBoardWidth;
    course.slabTop[s] = kSlabTop[s];
    x = course.slabLeft[s] + kSlabWidth - 150;
    from = kSlabTop[s];
  }
  course.slabLeft[6] = course.slabLeft[5] + kSlabWidth + kGap;
  course.slabTop[6] = kSlabTop[5];
  const double end = course.slabLeft[6] + kSlabWidth;  // the right wall
  course.goalX = end - 150;

  // --- at the back: a far skyline drifting at 0.3 of the course's pace, at a fixed height on
  // screen (its y is a screen height). The level leaves this layer out of its view, where a
  // factor is the pace on screen.
  Layer& far = map.objects("Parallax_1").parallax(0.3, 0);
  for (int i = 0; i < 18; ++i)
    far.tile("BG3", frame(town, "skyline"), {-300 + 560.0 * i, 190 + (i % 3) * 22.0}).scale(1.4 + (i % 2) * 0.25);

  // Loads swinging on the cranes' hooks, high over the course as it climbs.
  Layer& loads = map.objects("loads");
  Layer& loadPaths = map.objects("loadpaths");
  for (int i = 0; i < 24; ++i) {
    const double lx = 300 + 680.0 * i;
    const double climb = std::clamp((lx - kFirstScaffold) / (course.slabLeft[5] - kFirstScaffold), 0.0, 1.0);
    const double ly = kGround - 420 - climb * (kGround - kSlabTop[5]) - (i % 3) * 90;
    const Object& p = loadPaths.path("load" + std::to_string(i + 1), {{lx, ly}, {lx + 260 + (i % 4) * 40, ly}}, 7 + i % 5);
    loads.tile("SPAWN", frame(site, "mover"), {lx, ly}).scale(1.3).path(p).pathStart().pathRepeat(Repeat::pingpong);
  }

  // Cranes behind the slabs, greyed by the level, their warning lights blinking.
  Layer& back = map.objects("cranes");
  back.tile("SWRBG", frame(site, "crane"), {900, kGround - 333}).scale(2.6);
  Layer& lights = map.objects("lights");
  for (int s = 1; s <= 5; ++s) {
    const double cx = course.slabLeft[s] + 650, top = kSlabTop[s] - 320;
    back.tile("BGG2", frame(site, "crane"), {cx, top}).scale(2.5);
    lights.animated("BG2", effects, "starflash3Final", {cx - 200, top - 300}).size(36, 36);
  }

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& looks = map.objects("looks");
  auto block = [&](double left, double right, double top, double bottom, const std::string& name,
                   double depth = 1e9) -> Object& {
    return tiledGround(ground, looks, frame(site, "block"), left, right, top, bottom, depth).name(name);
  };
  auto wall = [&](double left, double top, double bottom, const char* name) -> Object& {
    return tiledGround(ground, looks, frame(site, "wall"), left, left + 40, top, bottom).name(name);
  };
  Layer& boardLayer = map.objects("boards");
  Layer& movers = map.objects("movers");
  // A one-way board drawn in girder tiles along its top.
  auto board = [&](double left, double right, double top, const std::string& name) -> Object& {
    Object& o = oneWayPlatform(boardLayer, left, right, top, kBoard).name(name);
    for (double bx = left; bx < right; bx += 256) {
      const double w = std::min(256.0, right - bx);
      looks.tile("DEFAULT_TAG", frame(site, "ground256"), {bx + w / 2, top + 10}).size(w, 20);
    }
    return o;
  };

  Object& yard = block(kLeftWall - 60, end + 100, kGround, kBedrock, "yard", 192);
  wall(kLeftWall, -1400, kGround, "leftwall");
  wall(end, kSlabTop[5] - 800, kGround, "rightwall");
  Object& coinLedge = board(1000, 1160, 100, "coinledge");

  std::vector<Object*> slabs(7);
  for (int s = 1; s <= 5; ++s)
    slabs[s] = &block(course.slabLeft[s], course.slabLeft[s] + kSlabWidth, kSlabTop[s], kSlabBottom[s],
                      "slab" + std::to_string(s));
  slabs[6] = &block(course.slabLeft[6], end, kSlabTop[5], kSlabBottom[5], "slab6");

  // The scaffolds: boards up from the floor below, each rising the same step, the last level
  // with the slab it meets; the last boards of scaffolds 2 to 5 are the lifts' old landings.
  std::vector<std::vector<Object*>> scaffolds(6);
  from = kGround;
  for (int s = 1; s <= 5; ++s) {
    const int n = static_cast<int>(boards[s]);
    const double rise = (from - kSlabTop[s]) / n;
    for (int k = 1; k <= n; ++k) {
      const double left = scaffoldStart[s] + kStep * (k - 1), top = from - rise * k;
      const std::string name = "scaffold" + std::to_string(s) + "_" + std::to_string(k);
      if (k == n && s > 1)
        scaffolds[s].push_back(&oneWayPlatform(movers, left, left + kBoardWidth, top, kBoard, Look::of(frame(site, "mover")),
                                               "MOVEP").name(name));
      else
        scaffolds[s].push_back(&board(left, left + kBoardWidth, top, name));
    }
    from = kSlabTop[s];
  }

  // The bridge over the gap, hidden until the white key: 5 its hoist cable, 6 the platform
  // (a plain one-way board here; the level makes it a sensor until the key is taken).
  const double gapLeft = course.slabLeft[5] + kSlabWidth;
  Layer& reveal = map.objects("bridge").opacity(0);
  reveal.tile("MOVEP", frame(site, "wall"), {gapLeft + 550, kSlabTop[5] - 420}).size(8, 820);
  Object& bridge = oneWayPlatform(reveal, gapLeft + 300, gapLeft + 800, kSlabTop[5], kBoard,
                                  Look::of(frame(site, "mover")), "MOVEP")
                       .name("bridge");

  // The dust: stepping in at the site's door (2u, then 1s) brings the haze.
  Layer& zone = map.objects("zone");
  sensorMarker(zone, "SLIDET", {1690, -300, 1710, kGround});
  sensorMarker(zone, "SLIDET", {1840, -300, 1860, kGround});

  // The white key at slab 5's end, and the barrier it takes away.
  map.objects("barrier").tile("LS2REMOVE", frame(gates, "gatewide_white"), {gapLeft - 40, kSlabTop[5] - 60}).size(200, 24);
  map.objects("key").tile("TESTBG", frame(pickups, "key_white"), {gapLeft - 110, kSlabTop[5] - 45})
      .scale(1.5)
      .staticBody()
      .sensor()
      .name("key");

  // The goal at the last slab's end.
  sensorMarker(map.objects("goal"), "MORE2", {course.goalX - 24, kSlabTop[5] - 100, course.goalX + 24, kSlabTop[5]}, "goal",
               Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");

  // Collectibles in the level's order: the heart, the extra heart, three coins.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {850, kGround - 40});
  heartPickup(pickupLayer, pickups, "heartn", {course.slabLeft[4] + 700, kSlabTop[4] - 40});
  coin(pickupLayer, pickups, look.coin, {1080, 40});                                         // over the ledge
  coin(pickupLayer, pickups, look.coin, {course.slabLeft[2] + 650, kSlabTop[2] - 150});     // a jump over slab 2
  coin(pickupLayer, pickups, look.coin, {course.slabLeft[6] + 500, kSlabTop[5] - 40});      // on the last slab

  // Enemies 1 to 5 with their balls, one on each slab's far half; then 6 to 14.
  Layer& enemies = map.objects("enemies");
  Layer& balls = map.objects("balls");
  const EnemyWalks patrols{enemies, balls, map.objects("enemypaths"), anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  const double parkOrShow[6] = {0, -1047, -2030, -2759, -3434, -4112};
  for (int s = 1; s <= 5; ++s)
    patrols("enemy" + std::to_string(s), kSlabTop[s], course.slabLeft[s] + 750, course.slabLeft[s] + 1000, 3.5 + 0.3 * s,
            parkOrShow[s]);
  patrols("enemy6", kGround, 400, 700, 3.5);
  patrols("enemy7", kGround, 1250, 1550, 3.5);
  for (int s = 1; s <= 5; ++s)
    patrols("enemy" + std::to_string(7 + s), kSlabTop[s], course.slabLeft[s] + 300, course.slabLeft[s] + 600, 3);
  patrols("enemy13", kSlabTop[5], course.slabLeft[6] + 250, course.slabLeft[6] + 450, 3);
  patrols("enemy14", kSlabTop[5], course.slabLeft[6] + 700, course.slabLeft[6] + 1000, 3.5);

  map.objects("player").animated("MAINCHAR", player, "hfall", {150, 100});

  // Barrels and cones in front of the course.
  Layer& front = map.objects("front");
  for (double fx : {-250.0, 1900.0}) front.tile("FG", frame(site, "barrel"), {fx, kGround - 28});
  for (int s = 1; s <= 5; ++s) front.tile("FG", frame(site, "barrel"), {course.slabLeft[s] + 180, kSlabTop[s] - 28});
  for (double fx : {600.0, 1600.0}) front.tile("FG2", frame(site, "cone"), {fx, kGround - 18});

  // Sparks of welding on the slabs.
  Layer& sparks = map.objects("sparks");
  for (int s = 1; s <= 6; ++s)
    sparks.tile("EFFECT", frame(effects, "starflash_2"), {course.slabLeft[s] + 60, kSlabTop[std::min(s, 5)] - 8}).size(20, 20);

  // The screen's haze (the zone overlay).
  map.objects("overlays").animated("HIGH", overlays, "dustoverlay", {245, 181}).size(kScreenOverlayWidth, 380);

  buttonSheet(map.objects("buttons"), [&] {
    SheetImages sheet = hudImages(hud);
    sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
    return sheet;
  }());

  // The route.
  map.hop(yard, coinLedge).hop(coinLedge, yard).hop(yard, *scaffolds[1][0]);
  for (int s = 1; s <= 5; ++s) {
    if (s > 1) map.hop(*slabs[s - 1], *scaffolds[s][0]);
    for (std::size_t k = 1; k < scaffolds[s].size(); ++k) map.hop(*scaffolds[s][k - 1], *scaffolds[s][k]);
    map.hop(*scaffolds[s].back(), *slabs[s]);
  }
  map.hop(*slabs[5], bridge).hop(bridge, *slabs[6]);
  return course;
}

void constr2(Map& map) { constr2Course(map, Constr2Look{}); }

}  // namespace leveldoc::levels
