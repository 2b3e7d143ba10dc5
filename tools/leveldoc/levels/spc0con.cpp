// Level 16, normal mode: the first space level, a run right over rock islands in the dark,
// joined by floors that crumble and sink once the feet touch them (the challenge document
// builds on the same course):
//
//   the start rock - floors 1 to 10 in two runs of five (a jump onto each run) - the first
//   island (enemy 1) - floors 11 to 20 - the second island (enemy 2, the reveal) - floors 21
//   to 30 - the third island (enemy 3) and the slide's ramp down to the fourth (enemy 4) -
//   floors 31 to 35 - the fifth island (enemy 5) - floors 36 to 46, one by one with a jump
//   each, slow to sink - the last island (enemy 6) and the goal.
//
// Floors 1 to 35 are CAR units of five: the one-way plank (kinematic, so it keeps the speed
// the level gives it), its two crumble pieces over it and two rock pictures under it. Floors
// 36 to 46 are SWRBG units of nine: three one-way bodies side by side, two struts under them
// (sensors that sink along), the crumble pieces and two pictures. The crumble animation waits
// for the first step on the floor. The floors of a run touch, so the player runs across
// them before they sink; a run sinks behind the player at 45 a second.
//
// The HUD, the reveal (HIGH 2, a shimmer along the top of the screen) and its trigger (HIGH
// 1, an invisible sensor over the second island) stay fixed on screen. One fall-out zone lies
// under the whole course.
#include <string>

#include "tools/leveldoc/levels/spc0con_course.h"

namespace leveldoc::levels {

namespace {

constexpr double kFloorWidth = 160;  // floors 1 to 35, touching in runs of five
constexpr double kSlowWidth = 180;   // floors 36 to 46, three bodies of 60
constexpr double kSlowGap = 130;
constexpr double kOutTop = 1100;
constexpr double kRevealWidth = 780;  // the 490 across of the content and more than the bands of a 2.4:1 screen

// The first floor of each run of five, its left end and top.
// Each begins 20 over what comes before it.
constexpr Spc0Span kRuns[7] = {{1600, 0, 280}, {2520, 0, 324}, {4040, 0, 328}, {4960, 0, 372},
                               {6500, 0, 376}, {7420, 0, 420}, {9800, 0, 624}};
constexpr double kRunStep = 16;

}  // namespace

Spc0Span spc0Floor(int k) {
  if (k <= 35) {
    const Spc0Span& run = kRuns[(k - 1) / 5];
    const double left = run.left + kFloorWidth * ((k - 1) % 5);
    return {left, left + kFloorWidth, run.top + kRunStep * ((k - 1) % 5)};
  }
  const double left = kSpc0Islands[4].right + kSlowGap + (kSlowWidth + kSlowGap) * (k - 36);
  return {left, left + kSlowWidth, (k % 2) ? 608.0 : 648.0};
}

void spc0conCourse(Map& map, const Spc0Look& look) {
  map.size(16400, 1400).background("#0b0d24");  // deep space
  map.course().follow = {-5000, -7000, 17000, 3400};
  map.course().reach.jumpImpulse = 27;

  const Tileset& space = map.tileset("space");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& hud = map.tileset("hud");

  // --- far away: stars, planets and satellites behind the course (BG3, DEFAULT_TAG).
  Layer& far = map.objects("far");
  for (int i = 0; i < 70; ++i) far.tile("BG3", frame(space, "stars"), {-200 + 240.0 * i, -300 + 260.0 * (i % 4)});
  Layer& decor = map.objects("decor");
  for (int i = 0; i < 9; ++i)
    decor.tile("DEFAULT_TAG", frame(space, i % 3 == 1 ? "satellite" : "planet"), {700 + 1800.0 * i, -120 + 60.0 * (i % 3)})
        .scale(i % 3 == 1 ? 1 : 0.7 + 0.2 * (i % 2));

  // --- the rock islands: solid blocks drawn in rock tiles.
  Layer& ground = map.objects("ground");
  Layer& tiles = map.objects("groundtiles");
  const TileRef rock = frame(space, "ground128");
  auto island = [&](const Spc0Span& s, const std::string& name) -> Object& {
    return tiledGround(ground, tiles, rock, s.left, s.right, s.top, s.top + 120, 96).name(name);
  };
  Object& start = island(kSpc0Start, "start");
  Object* islands[6];
  for (int i = 0; i < 6; ++i) islands[i] = &island(kSpc0Islands[i], "island" + std::to_string(i + 1));
  solidGround(ground, 20, 60, -600, 1220, Look::of(frame(space, "wall"))).name("leftwall");
  const double rightEnd = look.challenge ? kSpc0GoalLedge.right : kSpc0Islands[5].right;
  solidGround(ground, rightEnd, rightEnd + 40, -600, 1220, Look::of(frame(space, "wall"))).name("rightwall");

  // The slide: a ramp from the third island down to the fourth, friction-free.
  map.objects("slide")
      .polygon("SLIDET", {{kSpc0RampLeft, kSpc0Islands[2].top}, {kSpc0RampRight, kSpc0Islands[3].top},
                          {kSpc0RampLeft, kSpc0Islands[3].top}})
      .image("images/tiles/space/block.png")
      .staticBody()
      .friction(0);

  // --- the floors.
  // Each unit's sprites in a row of its list, so one layer per list.
  Layer& floorBodies = map.objects("floors");
  Layer& slowBodies = map.objects("slowfloors");
  Layer& pieces = floorBodies;
  Layer& slowPieces = slowBodies;
  Object* floors[48] = {};
  // A floor's body is a plank under its pieces: what is left to see once they vanish.
  const Look plank = Look::of(frame(space, "ledge160"));
  auto crumbleAndPictures = [&](Layer& layer, const std::string& tag, const Spc0Span& f) {
    const double half = (f.right - f.left) / 2;
    for (int h = 0; h < 2; ++h)
      layer.animated(tag, space, "crumble", {f.left + half * h + half / 2, f.top + 12}).size(half, 24).animation("crumble", false);
    for (int h = 0; h < 2; ++h)
      layer.tile(tag, frame(space, "asteroid"), {f.left + half * h + half / 2, f.top + 40}).size(half - 16, 32);
  };
  for (int k = 1; k <= 35; ++k) {
    const Spc0Span f = spc0Floor(k);
    floors[k] = &oneWayPlatform(floorBodies, f.left, f.right, f.top, 16, plank, "CAR").kinematicBody().name("floor" + std::to_string(k));
    crumbleAndPictures(pieces, "CAR", f);
  }
  for (int k = 36; k <= 46; ++k) {
    const Spc0Span f = spc0Floor(k);
    const double third = (f.right - f.left) / 3;
    for (int i = 0; i < 3; ++i) {
      Object& body = oneWayPlatform(slowBodies, f.left + third * i, f.left + third * (i + 1), f.top, 16, plank, "SWRBG")
                         .kinematicBody()
                         .name("floor" + std::to_string(k) + "abc"[i]);
      if (i == 0) floors[k] = &body;
    }
    for (int i = 0; i < 2; ++i)
      slowBodies.tile("SWRBG", frame(space, "wall"), {f.left + 40 + (f.right - f.left - 80) * i, f.top + 60})
          .size(14, 80)
          .kinematicBody()
          .sensor();
    crumbleAndPictures(slowPieces, "SWRBG", f);
  }
  if (look.challenge) {
    // CAR 176 to 180: the rising floor, its crumble pieces and the two pictures it shows as
    // it rises (bodies that rise with it, passing through everything).
    const Spc0Span& f = kSpc0Rising;
    floors[47] = &oneWayPlatform(floorBodies, f.left, f.right, f.top, 16, plank, "CAR").kinematicBody().name("rising");
    const double half = (f.right - f.left) / 2;
    for (int h = 0; h < 2; ++h)
      pieces.animated("CAR", space, "crumble", {f.left + half * h + half / 2, f.top + 12}).size(half, 24).animation("crumble", false);
    for (int h = 0; h < 2; ++h)
      pieces.tile("CAR", frame(space, "mover"), {f.left + half * h + half / 2, f.top + 8}).size(half, 16).kinematicBody().sensor();
  }
  // BG2, the twin's keys: two pictures by the slide (4 white, 3 green) over two glints.
  if (look.challenge) {
    Layer& keys = map.objects("keys");
    for (int i = 0; i < 2; ++i) keys.tile("BG2", frame(space, "stars"), {8500.0 + 200 * i, 60}).scale(0.4);
    keys.tile("BG2", frame(pickups, "key_green"), {8700, 120});
    keys.tile("BG2", frame(pickups, "key_white"), {8500, 120});
  }
  Object* goalLedge = nullptr;
  if (look.challenge)
    goalLedge = &solidGround(ground, kSpc0GoalLedge.left, kSpc0GoalLedge.right, kSpc0GoalLedge.top, 40,
                             Look::of(frame(space, "floor512")))
                     .name("goalledge");

  // --- MORE2: 1 the fall-out zone, 2 the goal at the end.
  Layer& course = map.objects("course");
  sensorMarker(course, "MORE2", {0, kOutTop, rightEnd + 100, kOutTop + 60}, "", Look::of(frame(markers, "markeroutwide"))).hidden();
  const Spc0Span& goalFloor = look.challenge ? kSpc0GoalLedge : kSpc0Islands[5];
  sensorMarker(course, "MORE2", {goalFloor.right - 90, goalFloor.top - 100, goalFloor.right - 42, goalFloor.top}, "",
               Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");

  // HIGH 1, the reveal's trigger: an invisible sensor across the second island, at its level
  // position (it is drawn fixed, so it shows nothing). HIGH 2, the reveal: a shimmer along
  // the top of the screen, under the HUD, hidden by the level until the trigger; wider than
  // the content area, so it reaches both edges of a wide screen, where the centred content
  // leaves bands at the sides.
  Layer& reveal = map.objects("reveal");
  const Spc0Span& second = kSpc0Islands[1];
  reveal.rect("HIGH", Box{second.left + 60, second.top - 300, second.left + 80, second.top}).staticBody().sensor().hidden();
  reveal.animated("HIGH", overlays, "highwater", {245, 36}).size(kRevealWidth, 72).flipY();

  // The HUD sheet.
  SheetImages sheet = hudImages(hud);
  sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
  buttonSheet(map.objects("buttons"), sheet);

  // The coins, COLLECT 1 to 3, each over a floor the route runs across.
  Layer& pickupLayer = map.objects("pickups");
  for (int k : {8, 23, 33}) {
    const Spc0Span f = spc0Floor(k);
    coin(pickupLayer, pickups, look.coin, {(f.left + f.right) / 2, f.top - 45});
  }

  // Enemies 1 to 6, one on each island after the start.
  Layer& enemies = map.objects("enemies");
  Layer& balls = map.objects("balls");
  Layer& paths = map.objects("paths");
  const TileRef walker = anim(enemy, "enemy1run");
  for (int k = 1; k <= 6; ++k) {
    const Spc0Span& s = kSpc0Islands[k - 1];
    PatrolSpec p{.name = "enemy" + std::to_string(k) + "walk", .enemy = walker, .floorTop = s.top, .left = s.left + (k == 4 ? 290 : 150),
                 .right = s.right - (k == 6 ? 250 : 120), .seconds = 3};
    enemyPatrol(enemies, balls, paths, p).enemy->name("enemy" + std::to_string(k));
  }

  map.objects("player").animated("MAINCHAR", player, "hahmoidle", {look.challenge ? 1100.0 : 350.0, 250}).animation("hfall", false);

  // The route.
  map.hop(start, *floors[1]);
  auto runHops = [&](int first, Object& from, Object& to) {
    map.hop(from, *floors[first]);
    for (int k = first; k < first + 4; ++k) map.hop(*floors[k], *floors[k + 1]);
    map.hop(*floors[first + 4], to);
  };
  for (int k = 1; k < 5; ++k) map.hop(*floors[k], *floors[k + 1]);
  map.hop(*floors[5], *floors[6]);
  for (int k = 6; k < 10; ++k) map.hop(*floors[k], *floors[k + 1]);
  map.hop(*floors[10], *islands[0]);
  runHops(11, *islands[0], *floors[16]);
  runHops(16, *floors[15], *islands[1]);
  runHops(21, *islands[1], *floors[26]);
  runHops(26, *floors[25], *islands[2]);
  map.hop(*islands[2], *islands[3]);
  runHops(31, *islands[3], *islands[4]);
  map.hop(*islands[4], *floors[36]);
  for (int k = 36; k < 46; ++k) map.hop(*floors[k], *floors[k + 1]);
  map.hop(*floors[46], *islands[5]);
  if (look.challenge)
    map.hop(*islands[5], *floors[47])
        .hop(*floors[47], *goalLedge)
        .excuse("CAR 176 \"rising\" -> SOLID 10 \"goalledge\": a step up",
                "no jump: the rising floor carries the player up until the ledge is a short hop, as the clear run rides it");
}

void spc0con(Map& map) { spc0conCourse(map, Spc0Look{}); }

}  // namespace leveldoc::levels
