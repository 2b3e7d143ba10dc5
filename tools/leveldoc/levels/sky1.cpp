// Level 14, both modes: a climb through the sky from a low island to the goal high above.
// Twelve rafts of bobbing platforms (CAR 1 to 36, three abreast, moving as one) and three
// single ones (37 to 39) lead up to enemy 2's island; five sofa pairs that fall 450 ms after
// a touch carry the way over a gap to enemy 4's island and the heart; a zigzag stair of
// bobbing one-way rafts (BG3 1 to 26, two abreast) climbs to enemy 1's island; a bridge
// that gives way once its plank is touched (crossed running; its far side a step lower)
// leads to enemy 6; a zigzag of single one-way stones (BG3 27 to 49, each at its own speed)
// climbs again, seven bobbing blocks (FG2) cross to the last island with enemies 3 and 7
// and the goal.
//
// Every hop allows for the platforms' swing (at most about 20 units) and their slow climb
// (about 15 units a minute). One fall-out zone lies under the whole course. The balls park
// far from every floor: ball 2 under enemy 2's island in the open gap, balls 1 and 3 high
// over their islands.
#include <string>
#include <vector>

#include "tools/leveldoc/levels/sky1_course.h"

namespace leveldoc::levels {

namespace {

constexpr double kStart = 250;    // the start island's top
constexpr double kRaftStep = 400, kRaftRise = 60;
constexpr double kIsland2 = -690;  // enemy 2's island, the sofas and enemy 4's island
constexpr double kIsland1 = -1341; // enemy 1's island and the bridge
constexpr double kIsland6 = -1261; // the bridge's far side, a step down
constexpr double kIsland3 = -2021; // the last island
constexpr double kSofa = 96, kPiece = 40;

}  // namespace

void sky1Course(Map& map, const std::string& coinLook, SheetRole coinMark) {
  map.size(15800, 3400).background("#9cc8ee");

  const Tileset& sky = map.tileset("sky");
  const Tileset& mall = map.tileset("mall");
  const Tileset& life = map.tileset("streetlife");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& effects = map.tileset("effects");
  const Tileset& hud = map.tileset("hud");

  // --- far clouds drifting behind the course (CHALLENGE 1 to 50, each on its path) ----------
  Layer& far = map.objects("farclouds");
  for (int i = 0; i < 50; ++i) {
    const double x = -200 + 320.0 * i, y = 300 - 52.0 * i + (i % 3) * 90;
    Object& p = far.path("farcloud" + std::to_string(i + 1), {{x, y}, {x + 160, y}}, 14 + i % 5);
    far.tile("CHALLENGE", frame(sky, i % 2 ? "cloudsmall" : "cloudbig"), {x, y}).scale(0.6 + (i % 4) * 0.15).path(p)
        .pathStart().pathRepeat(Repeat::pingpong);
  }
  // Balloons that rise and sink slowly (NORMAL 1 to 7).
  Layer& balloons = map.objects("balloons");
  for (int i = 0; i < 7; ++i) {
    const double x = 900 + 2100.0 * i, y = 100 - 330.0 * i;
    Object& p = balloons.path("balloon" + std::to_string(i + 1), {{x, y}, {x, y - 120}}, 9 + i);
    balloons.tile("NORMAL", frame(sky, "balloon"), {x, y}).path(p).pathStart().pathRepeat(Repeat::pingpong);
  }
  // Birds: 1 and 2 fly, 3 and 4 sit on the islands (MORE).
  Layer& birds = map.objects("birds");
  Object& flight1 = birds.path("birdflight1", {{1200, -200}, {4200, -520}}, 16);
  birds.animated("MORE", life, "birdfly", {1200, -200}).path(flight1).pathStart().pathRepeat(Repeat::pingpong)
      .pathOrient(Orient::flip);
  Object& flight2 = birds.path("birdflight2", {{9000, -1650}, {12000, -1900}}, 16);
  birds.animated("MORE", life, "birdfly", {9000, -1650}).path(flight2).pathStart().pathRepeat(Repeat::pingpong)
      .pathOrient(Orient::flip);
  birds.animated("MORE", life, "birdfly", {6400, kIsland2 - 13});
  birds.animated("MORE", life, "birdfly", {15000, kIsland3 - 13}).flipX();

  // Two windmills' rotors on the islands (TESTBG 1, 2: the spinners), on their masts.
  Layer& mills = map.objects("mills");
  mills.tile("DEFAULT_TAG", frame(sky, "wall"), {160, kStart - 64});
  mills.tile("DEFAULT_TAG", frame(sky, "wall"), {10320, kIsland1 - 64});
  mills.tile("TESTBG", frame(hazards, "spinner_0"), {160, kStart - 128});
  mills.tile("TESTBG", frame(hazards, "spinner_0"), {10320, kIsland1 - 128});
  // Two balloons drifting in front of the far clouds (DEFAULTOVER 1, 2).
  Layer& near = map.objects("nearballoons");
  Object& drift1 = near.path("drift1", {{3000, -700}, {3600, -760}}, 12);
  near.tile("DEFAULTOVER", frame(sky, "balloon"), {3000, -700}).scale(1.3).path(drift1).pathStart().pathRepeat(Repeat::pingpong);
  Object& drift2 = near.path("drift2", {{12600, -2400}, {13300, -2350}}, 12);
  near.tile("DEFAULTOVER", frame(sky, "balloon"), {12600, -2400}).scale(1.3).path(drift2).pathStart()
      .pathRepeat(Repeat::pingpong);

  // --- the course ---------------------------------------------------------------------------
  Layer& ground = map.objects("islands");
  const Look island = Look::of(frame(sky, "floor512"));
  auto islandAt = [&](double left, double right, double top) -> Object& {
    return solidGround(ground, left, right, top, 48, island);
  };
  Object& start = islandAt(-100, 700, kStart).name("start");

  // The bridge: pieces 1 to 9 (no name, not ground), then its plank (10), the trigger. The
  // trigger's own animation crumbles once from the start and would leave the plank drawn
  // broken and faded well under the feet on it, so its sprite is hidden (its body still
  // carries the player) and an FG picture, the animation's first frame held, shows the
  // plank whole at its top.
  Layer& bridgeLayer = map.objects("bridge");
  const double plank = 10420, piecesLeft = plank + 96;
  std::vector<Object*> pieces;
  for (int k = 0; k < 9; ++k)
    pieces.push_back(&solidGround(bridgeLayer, piecesLeft + kPiece * k, piecesLeft + kPiece * (k + 1), kIsland1, 20,
                                  Look::of(frame(sky, "crumble_1")), "RANDOM2T"));
  Object& trigger = solidGround(bridgeLayer, plank, plank + 96, kIsland1, 24, Look::of(anim(sky, "crumble")), "RANDOM2T");
  trigger.animation("crumble").hidden();
  bridgeLayer.tile("FG", frame(sky, "crumble_0"), {plank + 48, kIsland1 + 12}).size(96, 24).animation("crumble", false);

  // The bobbing rafts (CAR 1 to 36) and the three single platforms (37 to 39).
  Layer& cars = map.objects("rafts");
  const Look mover = Look::of(frame(sky, "mover"));
  std::vector<Object*> rafts;
  for (int i = 0; i < 12; ++i) {
    const double left = 800 + kRaftStep * i, top = kStart - kRaftRise * (i + 1);
    for (int k = 0; k < 3; ++k) {
      Object& o = solidGround(cars, left + 96 * k, left + 96 * (k + 1), top, 24, mover, "CAR").kinematicBody();
      if (k == 0) rafts.push_back(&o);
    }
  }
  std::vector<Object*> stones;
  for (int i = 0; i < 3; ++i) {
    const double left = 5640 + 240.0 * i, top = kStart - kRaftRise * 12 - 50 * (i + 1);
    stones.push_back(&solidGround(cars, left, left + 96, top, 24, mover, "CAR").kinematicBody());
  }

  Object& isle2 = islandAt(6350, 7146, kIsland2).name("island2");
  // The sofas, five pairs flush in a row over the gap (LS2REMOVE 1 to 10).
  Layer& sofaLayer = map.objects("sofas");
  std::vector<Object*> sofas;
  for (int k = 0; k < 10; ++k) {
    const double left = 7150 + kSofa * k + 4 * (k / 2);
    // The seat, the sofa's body, lies 10 units under the picture's top: flush with the islands.
    sofas.push_back(&solidGround(sofaLayer, left, left + kSofa, kIsland2 - 10, 40, Look::of(frame(mall, "sohva")), "LS2REMOVE"));
  }
  Object& isle4 = islandAt(8134, 8900, kIsland2).name("island4");

  // The zigzag stair of one-way rafts (BG3 1 to 26, two abreast), then the single stones
  // (27 to 49) of the second zigzag.
  Layer& steps = map.objects("stairs");
  const Look ledge = Look::of(frame(sky, "ledge96"));
  std::vector<Object*> stair;
  for (int j = 0; j < 13; ++j) {
    const double left = j % 2 ? 9350 : 9000, top = kIsland2 - 50 * (j + 1);
    for (int k = 0; k < 2; ++k) {
      Object& o = oneWayPlatform(steps, left + 96 * k, left + 96 * (k + 1), top, 14, ledge, "BG3").kinematicBody();
      if (k == 0) stair.push_back(&o);
    }
  }
  std::vector<Object*> zigzag;
  for (int k = 0; k < 23; ++k) {
    const double left = k % 2 ? 12100 : 11850, top = kIsland6 - 32 * (k + 1);
    zigzag.push_back(&oneWayPlatform(steps, left, left + 96, top, 14, ledge, "BG3").kinematicBody());
  }
  Object& isle1 = islandAt(9620, plank, kIsland1).name("island1");
  Object& isle6 = islandAt(plank + 96 + 9 * kPiece, 11700, kIsland6).name("island6");

  // Seven bobbing blocks across to the last island (FG2 1 to 7).
  Layer& blocks = map.objects("blocks");
  std::vector<Object*> fg2;
  const double zigTop = kIsland6 - 32 * 23;
  for (int i = 0; i < 7; ++i) {
    const double left = 12350 + 220.0 * i, top = zigTop + (i % 2 ? 30 : 0);
    fg2.push_back(&solidGround(blocks, left, left + 96, top, 24, Look::of(frame(sky, "ground128")), "FG2").kinematicBody());
  }
  Object& last = islandAt(13900, 15500, kIsland3).name("last");

  // The HUD sheet, its coin marks in the variant's metal.
  SheetImages sheet = hudImages(hud);
  sheet.byRole[SheetRole::coinMark] = sheet.of(coinMark);
  buttonSheet(map.objects("buttons"), sheet);

  // The heart on enemy 4's island, the coins on the way: over the eighth raft, on the
  // stair's top, over the fourth block.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {8800, kIsland2 - 40});
  coin(pickupLayer, pickups, coinLook, {800 + kRaftStep * 7 + 144, kStart - kRaftRise * 8 - 120});
  coin(pickupLayer, pickups, coinLook, {9096, kIsland2 - 50 * 13 - 40});
  coin(pickupLayer, pickups, coinLook, {12350 + 220 * 3 + 48, zigTop + 30 - 110});

  // Enemies 1 to 3 with their balls, then 4 to 7; each walk keeps clear of the islands' ends.
  const EnemyWalks patrol{map.objects("enemies"), map.objects("balls"), map.objects("enemypaths"),
                          anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  patrol("enemy1", kIsland1, 9850, 10200, 4, -1391);
  patrol("enemy2", kIsland2, 6550, 6950, 4.5, -737);
  patrol("enemy3", kIsland3, 14100, 14450, 4.5, -2071);
  patrol("enemy4", kIsland2, 8350, 8650, 4);
  patrol("enemy5", kStart, 420, 620, 3.5);
  patrol("enemy6", kIsland6, 11200, 11500, 4);
  patrol("enemy7", kIsland3, 14750, 15050, 3.5);

  map.objects("player").animated("MAINCHAR", player, "hfall", {200, 150});

  // Floating lamps along the way (MOVEP 1 to 10; 5, 6, 8 and 10 drift on paths) and three big
  // lights (HIGH 1 to 3; 2 and 3 drift).
  Layer& lamps = map.objects("lamps");
  const double lampAt[10][2] = {{1420, 130},   {2000, 10},       {3600, -170}, {6450, kIsland2},  {7600, -820},
                                {8600, -850},    {10000, kIsland1}, {11300, kIsland6}, {13200, -2150}, {15300, kIsland3}};
  for (int i = 0; i < 10; ++i) {
    const double x = lampAt[i][0], y = lampAt[i][1];
    const bool drone = i == 4 || i == 5 || i == 7 || i == 9;
    Object& o = lamps.tile("MOVEP", frame(sky, "pulse"), {x, y - (drone ? 140 : 60)}).size(32, 32);
    if (drone) {
      Object& p = lamps.path("drone" + std::to_string(i + 1), {{x, y - 140}, {x + 120, y - 170}}, 5);
      o.path(p).pathStart().pathRepeat(Repeat::pingpong);
    }
  }
  Layer& lights = map.objects("lights");
  lights.tile("HIGH", frame(sky, "pulse"), {1330, 10}).size(56, 56);
  Object& glide2 = lights.path("light2", {{4600, -330}, {4800, -380}}, 6);
  lights.tile("HIGH", frame(sky, "pulse"), {4600, -330}).size(56, 56).path(glide2).pathStart()
      .pathRepeat(Repeat::pingpong);
  Object& glide3 = lights.path("light3", {{14600, -2200}, {14900, -2240}}, 6);
  lights.tile("HIGH", frame(sky, "pulse"), {14600, -2200}).size(72, 72).path(glide3).pathStart()
      .pathRepeat(Repeat::pingpong);

  // The fall-out zone under the whole course and as far past its ends as a jump carries,
  // then the goal at its end.
  Layer& ends = map.objects("ends");
  sensorMarker(ends, "LEVELSWITCH", {-1500, 700, 16700, 800});
  sensorMarker(ends, "LEVELSWITCH", {15376, kIsland3 - 100, 15424, kIsland3}, "", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");

  // Small clouds in front, below the ways (MORE2 1 to 20, drifting).
  Layer& front = map.objects("frontclouds").opacity(0.7);
  for (int i = 0; i < 20; ++i) {
    const double x = 400 + 760.0 * i, y = 420 - 120.0 * i;
    Object& p = front.path("frontcloud" + std::to_string(i + 1), {{x, y}, {x + 90, y}}, 8 + i % 4);
    front.tile("MORE2", frame(sky, "cloudsmall"), {x, y}).scale(0.7).path(p).pathStart().pathRepeat(Repeat::pingpong);
  }

  // Twinkles fixed on the screen's top (SLIDET 1 to 5).
  Layer& twinkles = map.objects("twinkles");
  for (int i = 0; i < 5; ++i) twinkles.animated("SLIDET", effects, "starflash3Final", {120 + 60.0 * i, 24 + (i % 2) * 10.0}).size(20, 20);

  // The route.
  map.hop(start, *rafts[0]);
  for (std::size_t i = 1; i < rafts.size(); ++i) map.hop(*rafts[i - 1], *rafts[i]);
  map.hop(*rafts.back(), *stones[0]).hop(*stones[0], *stones[1]).hop(*stones[1], *stones[2]).hop(*stones[2], isle2);
  map.hop(isle2, *sofas.front()).hop(*sofas.back(), isle4).hop(isle4, *stair[0]);
  for (std::size_t j = 1; j < stair.size(); ++j) map.hop(*stair[j - 1], *stair[j]);
  map.hop(*stair.back(), isle1).hop(isle1, trigger).hop(*pieces.back(), isle6).hop(isle6, *zigzag[0]);
  for (std::size_t k = 1; k < zigzag.size(); ++k) map.hop(*zigzag[k - 1], *zigzag[k]);
  map.hop(*zigzag.back(), *fg2[0]);
  for (std::size_t i = 1; i < fg2.size(); ++i) map.hop(*fg2[i - 1], *fg2[i]);
  map.hop(*fg2.back(), last);
}

void sky1(Map& map) { sky1Course(map, "coinsilver", SheetRole::coinMark); }

}  // namespace leveldoc::levels
