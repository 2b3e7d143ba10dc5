// Level 22, the bonus level: one life over thirteen crumbling bridges. The way runs right:
//
//   the start rock (enemies 1 and 2 patrol a shelf behind the start) - floors 1 to 6 bridging six pits
//   on rock pillars - a staircase up to the high deck - floors 7 to 13 bridging seven more pits
//   - the end deck with the gold coin over it, a jump up - the ramp sliding down right to the
//   landing - the goal under the overhang of enemies 3 to 6.
//
// Every floor is two one-way halves (CAR 3K-2 and 3K-1, named by the level) over a support
// (CAR 3K); under them hang two pieces that fall with it (SWRBG 6K-5, 6K-4), two plates
// (6K-3, 6K-2) and over the halves their crumble pictures (6K-1, 6K), whose animation waits
// for a foot on the floor. Enemies 7 to 17 walk the pit bottoms: a floor run across in time
// never drops the player among them. Nothing is open below: a fall ends in a pit.
//
// Enemies 1 to 6 walk at their balls' show heights, each ball parked in rock (balls 1, 2, 4
// and 5) or far over an overhang nobody reaches (3 and 6).
#include <string>
#include <vector>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

namespace {

constexpr double kLow = 290, kHigh = -300, kLowPit = 900, kHighPit = 100, kBedrock = 1000;
constexpr double kLeftWall = -1100, kBehind = -660, kRightWall = 10000;
constexpr double kFloor = 240, kHalf = 120, kPillar = 160;
constexpr double kLowFirst = 0, kHighFirst = 3700;  // floor 1's and floor 7's left ends
constexpr double kStepW = 150, kSteps = 7;
constexpr double kEndDeck = 6500, kRampTop = 6800, kRampFoot = 7400, kLanding = kLow;
constexpr double kOverhangFoot = 40, kGoal = 9800;

double floorLeft(int k) { return k <= 6 ? kLowFirst + (kFloor + kPillar) * (k - 1) : kHighFirst + (kFloor + kPillar) * (k - 7); }
double floorTop(int k) { return k <= 6 ? kLow : kHigh; }

}  // namespace

void spc6(Map& map) {
  map.size(11400, 3400).background("#070a22");

  const Tileset& space = map.tileset("space");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& hud = map.tileset("hud");

  // --- far away: twinkling stars (RANDOM2T), then the drifting decor (SPAWN 1 to 30): star
  // fields on slow paths, the satellites among them (6 to 10, 26 to 30) turning as they go.
  Layer& twinkles = map.objects("twinkles");
  for (int i = 0; i < 16; ++i)
    twinkles.animated("RANDOM2T", space, "spctwinkle", {-900 + 700.0 * i, -700 + (i % 4) * 180.0});
  Layer& drift = map.objects("drift");
  for (int i = 1; i <= 30; ++i) {
    const double x = -1000 + 370.0 * (i - 1), y = -900 + (i % 5) * 150.0;
    Object& p = drift.path("drift" + std::to_string(i), {{x, y}, {x + 180, y + 50}}, 12 + i % 6);
    const bool satellite = (i >= 6 && i <= 10) || i >= 26;
    Object& o = satellite ? drift.animated("SPAWN", space, "spcsatellite", {x, y})
                          : drift.tile("SPAWN", frame(space, "stars"), {x, y}).scale(0.6);
    o.path(p).pathStart().pathRepeat(Repeat::pingpong);
    if (satellite) o.pathOrient(Orient::flip);
  }

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& looks = map.objects("looks");
  const TileRef block = frame(space, "block"), wallTile = frame(space, "wall");
  auto rock = [&](double left, double right, double top, double bottom, const std::string& name) -> Object& {
    return tiledGround(ground, looks, block, left, right, top, bottom, 232).name(name);
  };
  auto wall = [&](double left, double top, double bottom, const std::string& name) -> Object& {
    return tiledGround(ground, looks, wallTile, left, left + 40, top, bottom).name(name);
  };
  // Behind the start a shelf a step up, where enemies 1 and 2 walk over their parked balls.
  rock(kLeftWall, kBehind, kLow - 60, kBedrock, "behind");
  Object& start = rock(kBehind, kLowFirst, kLow, kBedrock, "start");
  wall(kLeftWall - 40, -700, kBedrock, "leftwall");
  // The pillars between the bridges and the pit bottoms under them.
  std::vector<Object*> pillar(14);
  for (int k = 1; k <= 13; ++k) {
    const double left = floorLeft(k) + kFloor, top = floorTop(k);
    if (k == 6 || k == 13) continue;  // the staircase's foot and the end deck follow these
    pillar[k] = &rock(left, left + kPillar, top, k < 6 ? kLowPit : kHighPit, "pillar" + std::to_string(k));
  }
  rock(kLowFirst, floorLeft(6) + kFloor, kLowPit, kBedrock, "lowpits");
  rock(kHighFirst, floorLeft(13) + kFloor, kHighPit, kBedrock, "highpits");
  // The staircase from the last low bridge up to the high deck, each step 84 up.
  std::vector<Object*> steps;
  const double stairsLeft = floorLeft(6) + kFloor;
  for (int j = 0; j <= kSteps; ++j) {
    const double left = stairsLeft + kStepW * j, top = kLow - (kLow - kHigh) * j / kSteps;
    const double right = j == kSteps ? kHighFirst : left + kStepW;
    steps.push_back(&rock(left, right, top, kBedrock, "step" + std::to_string(j)));
  }
  Object& endDeck = rock(floorLeft(13) + kFloor, kRampTop, kHigh, kBedrock, "enddeck");
  Object& landing = rock(kRampFoot, kRightWall, kLanding, kBedrock, "landing");
  rock(kRampTop, kRampFoot, kLanding + 40, kBedrock, "underramp");
  wall(kRightWall, -800, kBedrock, "rightwall");
  // The overhang over the landing: enemies 3 and 4 on its first shelf, 5 one shelf up, 6 on
  // the top; balls 4 and 5 park inside it.
  rock(7700, 8600, kHigh, kOverhangFoot, "shelf34");
  rock(8600, 9000, -330, kOverhangFoot, "shelf5");
  rock(9000, 9400, -514, kOverhangFoot, "shelf6");

  // --- the slide: the ramp down from the end deck, its end marker at the foot.
  Layer& ramps = map.objects("ramps");
  ramps.polygon("SLIDET", {{kRampTop, kHigh}, {kRampFoot, kLanding}, {kRampFoot, kLanding + 20}, {kRampTop, kHigh + 20}})
      .staticBody()
      .friction(0.2);
  const double rampLength = (kRampFoot - kRampTop) * 1.41421356;
  looks.tile("DEFAULT_TAG", frame(space, "ground256"), {(kRampTop + kRampFoot) / 2, (kHigh + kLanding) / 2 + 10})
      .size(rampLength, 20)
      .rotation(45);
  sensorMarker(map.objects("slideend"), "BG3", {kRampFoot + 20, kLanding - 200, kRampFoot + 60, kLanding});

  // --- the crumbling floors, CAR triples and SWRBG sextets in floor order.
  Layer& floorBodies = map.objects("floorbodies");
  Layer& floorParts = map.objects("floorparts");
  std::vector<Object*> floorHalf(14);
  for (int k = 1; k <= 13; ++k) {
    const double left = floorLeft(k), top = floorTop(k);
    const std::string n = std::to_string(k);
    floorHalf[k] = &oneWayPlatform(floorBodies, left, left + kHalf, top, 16, Look::none(), "CAR").name("floor" + n + "a");
    oneWayPlatform(floorBodies, left + kHalf, left + kFloor, top, 16, Look::none(), "CAR").name("floor" + n + "b");
    oneWayPlatform(floorBodies, left + 20, left + kFloor - 20, top + 16, 16, Look::none(), "CAR").name("support" + n);
    for (int h = 0; h < 2; ++h)
      floorParts.tile("SWRBG", frame(space, "crumble_3"), {left + kHalf * h + 60, top + 44})
          .size(80, 20)
          .staticBody()
          .name("piece" + n + (h ? "b" : "a"));
    for (int h = 0; h < 2; ++h) floorParts.tile("SWRBG", frame(space, "ledge96"), {left + kHalf * h + 60, top + 32}).size(110, 14);
    for (int h = 0; h < 2; ++h)
      floorParts.animated("SWRBG", space, "crumble", {left + kHalf * h + 60, top + 12})
          .size(kHalf, 24)
          .animation("crumble", false);
  }

  // The beacons (CHALLENGE 1 to 4) by the staircase and the end deck.
  Layer& beacons = map.objects("beacons");
  for (auto [x, top] : {std::pair{stairsLeft + 60, kLow}, {kHighFirst - 60, kHigh}, {kEndDeck + 60, kHigh}, {kGoal - 300, kLanding}})
    beacons.animated("CHALLENGE", space, "spcbeacon", {x, top - 24});

  // --- the gold coin, over the end deck: a jump takes it, a run passes under it.
  coin(map.objects("pickups"), pickups, "coingold", {6650, kHigh - 130});

  // --- enemies 1 to 6 with their balls (ABALL 1 to 6), then 7 to 17 in the pits.
  Layer& enemies = map.objects("enemies");
  Layer& balls = map.objects("balls");
  Layer& enemyPaths = map.objects("enemypaths");
  const EnemyWalks patrols{enemies, balls, enemyPaths, anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  patrols("enemy1", kLow - 60, -1050, -880, 3.5, 180);
  patrols("enemy2", kLow - 60, -860, -700, 3, 180);
  patrols("enemy3", kHigh, 7750, 8100, 4, -347);
  patrols("enemy4", kHigh, 8200, 8550, 4, -348);
  patrols("enemy5", -330, 8650, 8950, 3.5, -380);
  patrols("enemy6", -514, 9050, 9350, 3.5, -564);
  for (int k = 1; k <= 13; ++k) {
    if (k == 1 || k == 13) continue;  // the first and the last pit stay empty
    const double left = floorLeft(k);
    const int e = k + 5;  // 7 to 11 low, 12 to 17 high
    patrols("enemy" + std::to_string(e), k <= 6 ? kLowPit : kHighPit, left + 50, left + kFloor - 50, 2.5 + (k % 3) * 0.5);
  }

  map.objects("player").animated("MAINCHAR", player, "hfall", {-500, 245});

  // --- markers: MORE2 1 the goal, 2 to 5 inert sensors along the way; twelve NORMAL markers
  // likewise.
  Layer& markerLayer = map.objects("markers");
  auto across = [](double x, double top) { return Box{x, top - 300, x + 20, top}; };
  sensorMarker(markerLayer, "MORE2", {kGoal - 24, kLanding - 100, kGoal + 24, kLanding}, "", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");
  for (auto [x, top] : {std::pair{-300.0, kLow}, {stairsLeft + 20, kLow}, {kHighFirst + 10, kHigh}, {kRampFoot + 200, kLanding}})
    sensorMarker(markerLayer, "MORE2", across(x, top)).hidden();
  for (int i = 0; i < 12; ++i) {
    const double x = -200 + 850.0 * i;
    const double top = x < stairsLeft ? kLow : x < kRampTop ? kHigh : kLanding;
    sensorMarker(markerLayer, "NORMAL", across(x, top)).hidden();
  }

  buttonSheet(map.objects("buttons"), [&] {
    SheetImages sheet = hudImages(hud);
    sheet.byRole[SheetRole::coinMark] = sheet.of(SheetRole::goldMark);
    return sheet;
  }(), SheetVariant::bonus);

  // The route.
  map.hop(start, *floorHalf[1]);
  for (int k = 1; k <= 5; ++k) map.hop(*floorHalf[k], *pillar[k]).hop(*pillar[k], *floorHalf[k + 1]);
  map.hop(*floorHalf[6], *steps[0]);
  for (std::size_t j = 1; j < steps.size(); ++j) map.hop(*steps[j - 1], *steps[j]);
  map.hop(*steps.back(), *floorHalf[7]);
  for (int k = 7; k <= 12; ++k) map.hop(*floorHalf[k], *pillar[k]).hop(*pillar[k], *floorHalf[k + 1]);
  map.hop(*floorHalf[13], endDeck).hop(endDeck, landing);
}

}  // namespace leveldoc::levels
