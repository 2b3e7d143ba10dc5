// Level 18, normal mode: a closed space course (the challenge document builds on the same
// course). From the landing pad the route drops to enemy 1's deck and the white key, through
// doors 1 and 2, then climbs a ladder of boards past the decks of enemies 2, 3, 5 and 6, each
// deck's key opening the doors at its far end, to the summit of enemy 4. From the summit a
// ramp slides down to the right onto the floor that runs under everything, where the yellow
// key opens the last door before the goal. A fall off a ladder lands on that floor, among its
// own enemies, and steps of rock at the first deck's far face lead back up to the route. Each
// attack ball parks in the rock under its enemy's deck. Walls close both ends.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/leveldoc/levels/space_ground.h"
#include "tools/leveldoc/levels/spc2b_course.h"

namespace leveldoc::levels {

namespace {

constexpr double kLeftWall = 0, kFloor = kSpc2Floor, kBedrock = 1400;
const char* const kColours[5] = {"white", "green", "blue", "red", "yellow"};

}  // namespace

void spc2bCourse(Map& map, const Spc2Look& look) {
  const double rightWall = spc2RightWall();
  map.size(rightWall + 200, 3400).background("#070a22");

  const Tileset& space = map.tileset("space");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& gates = map.tileset("gates");
  const Tileset& hud = map.tileset("hud");

  // --- far away: planets and star fields behind the course.
  Layer& far = map.objects("far");
  for (int i = 0; i * 660.0 < rightWall; ++i)
    far.tile("BG3", frame(space, i % 3 ? "stars" : "planet"), {100 + 660.0 * i, -2300 + (i % 4) * 600.0});

  // Satellites and star fields drifting; 3, 4, 11 and 12 are the turning satellites.
  Layer& drift = map.objects("drift");
  for (int i = 1; i <= 12; ++i) {
    const double x = 300 + rightWall / 12 * (i - 1), y = -2500 + ((i * 5) % 7) * 300.0;
    Object& p = drift.path("drift" + std::to_string(i), {{x, y}, {x + 300, y - 60}}, 10 + i % 5);
    const bool turning = i == 3 || i == 4 || i == 11 || i == 12;
    Object& o = turning ? drift.animated("BG2", space, "spcsatellite", {x, y}) : drift.tile("BG2", frame(space, "stars"), {x, y}).scale(0.6);
    o.path(p).pathStart().pathRepeat(Repeat::pingpong);
  }

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& looks = map.objects("looks");
  const SpaceGround g{ground, looks, map.objects("boards"), space, std::nan("")};

  Object& floor = g.rock(kLeftWall, rightWall, kFloor, kBedrock, "floor");
  g.wall(kLeftWall - 40, -2700, kBedrock, "leftwall");
  g.wall(rightWall, -2700, kBedrock, "rightwall");
  Object& pad = g.rock(kLeftWall, kSpc2PadRight, kSpc2Pad, kFloor, "pad");
  // The decks: the first on the floor, the others islands deep enough to bury their balls,
  // each drawn down to its foot where a ladder climbs beside it.
  std::vector<Object*> decks;
  for (int d = 0; d < 6; ++d) {
    const Spc2Deck deck = spc2Deck(d);
    const double foot = d == 0 ? kFloor : deck.top + 440;
    decks.push_back(&g.rock(deck.left, deck.right, deck.top, foot, "deck" + std::to_string(d + 1), foot));
  }
  const double rampFoot = spc2RampFootX();
  Object& lowland = g.rock(rampFoot, rightWall, kSpc2Low, kFloor, "lowland", kFloor);
  // A fall off a ladder lands on the floor under the decks: steps of rock against the first
  // deck's far face lead back up to it. Each as wide as a face column, so it is drawn to its foot.
  std::vector<Object*> steps;
  for (int k = 1; k <= kSpc2Steps; ++k) {
    const double left = spc2StepLeft(k);
    steps.push_back(&g.rock(left, left + kSpc2StepWidth, spc2StepTop(k), kFloor, "step" + std::to_string(k), kFloor));
  }

  // The ladders of boards from each deck's far end up to the next deck.
  std::vector<std::vector<Object*>> ladders(5);
  for (int d = 0; d < 5; ++d)
    for (int k = 1; k <= spc2Boards(d); ++k) {
      const double left = spc2BoardLeft(d, k);
      ladders[d].push_back(&g.board(left, left + kSpc2BoardWidth, spc2BoardTop(d, k), "ladder" + std::to_string(d + 1) + "_" + std::to_string(k)));
    }

  // The ramp from the summit down to the right onto the lowland.
  const Spc2Deck summit = spc2Deck(5);
  Layer& ramps = map.objects("ramps");
  ramps.polygon("SLIDET", {{summit.right, summit.top}, {rampFoot, kSpc2Low}, {rampFoot, kSpc2Low + 20}, {summit.right, summit.top + 20}})
      .staticBody()
      .friction(0.2)
      .name("asdf");
  looks.tile("DEFAULT_TAG", frame(space, "ground256"), {(summit.right + rampFoot) / 2, (summit.top + kSpc2Low) / 2 + 10})
      .size((rampFoot - summit.right) * 1.41421356, 20)
      .rotation(45);

  // The keys, each on the deck before its own doors; the doors too tall to jump.
  Layer& keys = map.objects("keys");
  Layer& doors = map.objects("doors");
  for (int d = 0; d < 4; ++d)
    keys.tile("TESTBG", frame(pickups, std::string("key_") + kColours[d]), {spc2KeyX(d), spc2Deck(d).top - 40}).scale(1.5).staticBody().sensor();
  keys.tile("TESTBG", frame(pickups, "key_yellow"), {spc2LastKeyX(), kSpc2Low - 40}).scale(1.5).staticBody().sensor();
  auto door = [&](int colour, double x, double top) {
    doors.tile("SWRBG", frame(gates, std::string("gate_") + kColours[colour]), {x, top - 128}).size(28, 256).staticBody();
  };
  for (int d = 0; d < 4; ++d)
    for (int k = 1; k <= 2; ++k) door(d, spc2DoorX(d, k), spc2Deck(d).top);
  door(4, spc2LastDoorX(), kSpc2Low);

  // Collectibles in the level's order: five hearts, three coins.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {200, kSpc2Pad - 40});
  heartPickup(pickupLayer, pickups, "heartn", {spc2Deck(1).left + 120, spc2Deck(1).top - 40});
  heartPickup(pickupLayer, pickups, "heartn", {spc2Deck(3).left + 120, spc2Deck(3).top - 40});
  heartPickup(pickupLayer, pickups, "heartn", {summit.left + 120, summit.top - 40});
  heartPickup(pickupLayer, pickups, "heartn", {rampFoot + 200, kSpc2Low - 40});
  coin(pickupLayer, pickups, look.coin, {spc2Deck(0).left + 830, spc2Deck(0).top - 45});
  coin(pickupLayer, pickups, look.coin, {spc2Deck(4).left + 830, spc2Deck(4).top - 45});
  coin(pickupLayer, pickups, look.coin, {spc2LastDoorX() + 150, kSpc2Low - 60});

  // The enemies: 1 to 6 on their decks at their balls' show heights, the balls parked in the
  // rock below; the others on the pad, the lowland and the floor under the decks.
  Layer& enemies = map.objects("enemies");
  Layer& balls = map.objects("balls");
  Layer& enemyPaths = map.objects("enemypaths");
  const EnemyWalks patrols{enemies, balls, enemyPaths, anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  const double showY[7] = {0, 433, -654, -964, -2070, -1094, -1402};
  for (int k = 1; k <= 6; ++k) {
    const int d = static_cast<int>(std::find(kSpc2DeckEnemy, kSpc2DeckEnemy + 6, k) - kSpc2DeckEnemy);
    patrols("enemy" + std::to_string(k), spc2Deck(d).top, spc2PatrolLeft(d), spc2PatrolRight(d), 3, showY[k]);
  }
  patrols("enemy7", kSpc2Pad, 280, 480, 3);
  patrols("enemy8", kFloor, spc2Deck(1).left, spc2Deck(1).left + 300, 3);
  patrols("enemy9", kFloor, spc2Deck(2).left, spc2Deck(2).left + 300, 3);
  patrols("enemy10", kFloor, spc2Deck(3).left, spc2Deck(3).left + 300, 3);
  patrols("enemy11", kFloor, spc2Deck(4).left, spc2Deck(4).left + 300, 3);
  patrols("enemy12", kFloor, spc2Deck(5).left, spc2Deck(5).left + 300, 3);
  patrols("enemy13", kFloor, summit.right + 200, summit.right + 500, 3);

  map.objects("player").animated("MAINCHAR", player, "hfall", {715, 240});

  // The goal past the last door; beacons and twinkling stars as decor along the way.
  Layer& markerLayer = map.objects("markers");
  const double goal = spc2GoalX();
  sensorMarker(markerLayer, "MORE2", {goal - 24, kSpc2Low - 100, goal + 24, kSpc2Low}, "goal", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");
  Layer& lights = map.objects("lights");
  for (int d = 0; d < 6; ++d) {
    lights.animated("SPAWN", space, "spcbeacon", {spc2Deck(d).left + 40, spc2Deck(d).top - 24});
    lights.animated("SPAWN", space, "spctwinkle", {spc2Deck(d).left + 500, spc2Deck(d).top - 330});
  }

  buttonSheet(map.objects("buttons"), [&] {
    SheetImages sheet = hudImages(hud);
    sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
    return sheet;
  }());

  // The route.
  map.hop(pad, *decks[0]);
  for (int d = 0; d < 5; ++d) {
    Object* from = decks[static_cast<std::size_t>(d)];
    for (Object* b : ladders[static_cast<std::size_t>(d)]) {
      map.hop(*from, *b);
      from = b;
    }
    map.hop(*from, *decks[static_cast<std::size_t>(d + 1)]);
  }
  map.hop(*decks[0], floor);
  // The way back from the floor.
  Object* from = &floor;
  for (Object* step : steps) {
    map.hop(*from, *step);
    from = step;
  }
  map.hop(*from, *decks[0]);
  (void)lowland;
}

void spc2b(Map& map) { spc2bCourse(map, Spc2Look{}); }

}  // namespace leveldoc::levels
