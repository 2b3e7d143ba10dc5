// Level 11, normal mode: a sewer that zigzags down (the challenge document builds on the
// same course). From the start the upper tunnel runs right over a pit, past the path
// trigger that sends two roosting bats off and past enemy 1, whose ball parks in the
// ceiling, to the first wind and a long ramp that slides the player down to the right.
// At its foot the slide's end and the stop marker, then a kerb that stops the coast, and
// the flooded channel with enemies 2, 6 and 7, up to a shaft whose lock marker drops the
// player straight down into the channel below. That one runs back left under the first,
// in the second wind, past enemies 3, 4, 8 and 9, to a ramp sliding down to the left
// into the lowest tunnel, which falls twice more by lock markers to the goal.
//
// Walls close every end, ceilings close the tunnels, and the only place to fall is the
// pit at the start, over the fall-out zone. Balls 2 to 4 park inside the ground under
// their walks, ball 1 inside the upper tunnel's ceiling. The high-water triggers and the
// slide stops are invisible sensors; the angled triggers lie on the ramps and the kerbs.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/leveldoc/levels/swr2_course.h"

namespace leveldoc::levels {

namespace {

// Floor tops, from the top tunnel down; the walks sit at the balls' show heights.
constexpr double kUpper = -739, kChannel = 1524, kLower = 2440, kBottom1 = 4240, kBottom2 = 4540, kBottom3 = 4840;
constexpr double kPitLeft = -3150, kPitRight = -2850;
constexpr double kRamp1Top = -1200, kRamp1Foot = kRamp1Top + (kChannel - kUpper);
constexpr double kShaftLeft = 4400, kShaftRight = 4700;
constexpr double kRamp2Top = 1000, kRamp2Foot = kRamp2Top - (kBottom1 - kLower);
constexpr double kDrop1 = -2600, kDrop2 = -4000, kLeftEnd = -4900;

// The ceilings' undersides over each tunnel.
constexpr double kUpperCeiling = -1080, kChannelCeiling = 1100, kLowerCeiling = 1900, kBottomCeiling = 3800;

}  // namespace

void swr2Course(Map& map, const Swr2Look& look) {
  map.size(10000, 6200).background("#0f1a14");
  map.course().follow.bottom = 5400;

  const Tileset& sewer = map.tileset("sewer");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& gates = map.tileset("gates");
  const Tileset& markers = map.tileset("markers");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& hud = map.tileset("hud");

  // --- at the back: far arches at 0.3 of the course's pace, at a fixed height on screen. The
  // level leaves this layer out of its view, where a factor is the pace on screen.
  Layer& far = map.objects("Parallax_2").parallax(0.3, 0);
  for (int i = 0; i < 24; ++i) far.tile("BGG3", frame(sewer, "arch"), {-6000 + 620.0 * i, 200 + (i % 2) * 30.0}).scale(1.5);

  // Arches and pipes along the four tunnels, standing on their floors.
  struct Tunnel {
    double left, right, floor, ceiling;
  };
  const Tunnel tunnels[] = {{-4450, kRamp1Top - 100, kUpper, kUpperCeiling},
                            {kRamp1Foot + 240, kShaftRight, kChannel, kChannelCeiling},
                            {kRamp2Top, kShaftRight, kLower, kLowerCeiling},
                            {kLeftEnd, kRamp2Foot - 100, kBottom1, kBottomCeiling}};
  Layer& back = map.objects("tunnel");
  // The bottom tunnel steps down twice; the pit has no floor for an arch.
  auto floorUnder = [](const Tunnel& t, double x) {
    if (t.floor != kBottom1) return t.floor;
    return x > kDrop1 ? kBottom1 : x > kDrop2 ? kBottom2 : kBottom3;
  };
  for (const auto& t : tunnels) {
    for (double x = t.left + 100; x < t.right - 100; x += 620)
      if (x + 96 < kPitLeft || x - 96 > kPitRight) back.tile("SWRBG", frame(sewer, "arch"), {x, floorUnder(t, x) - 80});
    for (double x = t.left + 400; x < t.right - 200; x += 1050) back.tile("SWRBG", frame(sewer, "pipes"), {x, t.ceiling + 60});
  }
  // Three wheels that the level turns, on the tunnels' back walls.
  back.tile("TESTBG", frame(sewer, "grate"), {-3900, kUpper - 230}).scale(1.5);
  back.tile("TESTBG", frame(sewer, "grate"), {3000, kLower - 230}).scale(1.5);
  back.tile("TESTBG", frame(sewer, "grate"), {-3300, kBottom2 - 230}).scale(1.5);

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& looks = map.objects("looks");
  const TileRef block = frame(sewer, "block"), wallTile = frame(sewer, "wall");
  auto floorRun = [&](double left, double right, double top, double bottom, const std::string& name,
                      double depth = 192) -> Object& {
    return tiledGround(ground, looks, block, left, right, top, bottom, depth).name(name);
  };
  auto wall = [&](double left, double top, double bottom, const std::string& name) {
    tiledGround(ground, looks, wallTile, left, left + 40, top, bottom).name(name);
  };
  auto ceiling = [&](double left, double right, double underside, const std::string& name) {
    tiledGround(ground, looks, block, left, right, underside - 128, underside).name(name);
  };

  // The upper tunnel, with the pit between its two floors.
  Object& start = floorRun(-4450, kPitLeft, kUpper, kUpper + 200, "upper1");
  Object& upper = floorRun(kPitRight, kRamp1Top, kUpper, kUpper + 200, "upper2");
  wall(-4490, kUpperCeiling - 128, kUpper + 200, "upperwall");
  ceiling(-4490, kRamp1Top - 100, kUpperCeiling, "upperceiling");

  // The channel: its ground holds ball 2; a kerb stops the slide's coast.
  Object& channel = floorRun(kRamp1Foot, kShaftLeft, kChannel, kLowerCeiling, "channel");
  Object& kerb1 = floorRun(2300, 2460, kChannel - 90, kChannel, "kerb1");
  ceiling(kRamp1Foot + 240, kShaftRight + 40, kChannelCeiling, "channelceiling");
  wall(kShaftRight, kChannelCeiling, kLower, "shaftwall");

  // The lower channel, back to the left under the first; its ground holds balls 3 and 4.
  Object& lower = floorRun(kRamp2Top, kShaftRight + 40, kLower, kLower + 360, "lower");

  // The bottom tunnel, falling twice to the left.
  // Each step's rock reaches down to the floor below it, leaving no slot under it to walk into,
  // and is drawn all the way down so that no slot shows either.
  Object& bottom1 = floorRun(kDrop1, kRamp2Foot, kBottom1, kBottom2, "bottom1", kBottom2 - kBottom1);
  Object& kerb2 = floorRun(-1300, -1140, kBottom1 - 90, kBottom1, "kerb2");
  Object& bottom2 = floorRun(kDrop2, kDrop1, kBottom2, kBottom3, "bottom2", kBottom3 - kBottom2);
  Object& bottom3 = floorRun(kLeftEnd, kDrop2, kBottom3, kBottom3 + 200, "bottom3");
  ceiling(kLeftEnd - 40, kRamp2Foot - 100, kBottomCeiling, "bottomceiling");
  // Up past the bottom tunnel's roof too, which a jump off the lower channel's end can reach.
  wall(kLeftEnd - 40, kBottomCeiling - 400, kBottom3 + 200, "bottomwall");

  // The ramps: SLIDET 1 down to the right into the channel, SLIDET 2 down to the left.
  Layer& ramps = map.objects("ramps");
  auto ramp = [&](double topX, double topY, double footX, double footY) {
    ramps.polygon("SLIDET", {{topX, topY}, {footX, footY}, {footX, footY + 20}, {topX, topY + 20}}).staticBody().friction(0.2);
    const double run = footX - topX, rise = footY - topY;
    looks.tile("DEFAULT_TAG", frame(sewer, "ground256"), {(topX + footX) / 2, (topY + footY) / 2 + 10})
        .size(std::hypot(run, rise), 20)
        .rotation(std::round(std::atan2(rise, run) * 180 / std::numbers::pi * 100) / 100);
  };
  ramp(kRamp1Top, kUpper, kRamp1Foot, kChannel);
  ramp(kRamp2Top, kLower, kRamp2Foot, kBottom1);
  // SLIDET 3 to 5: the lock markers just past the edge of the shaft and the two drops, so
  // the player falls straight down.
  auto lockAt = [&](double left, double floor) { sensorMarker(ramps, "SLIDET", {left, floor - 200, left + 40, floor}); };
  lockAt(kShaftLeft + 40, kChannel);
  lockAt(kDrop1 - 80, kBottom1);
  lockAt(kDrop2 - 80, kBottom2);
  // Every slide's end (SPAWN) where it lands.
  sensorMarker(ramps, "SPAWN", {kRamp1Foot + 60, kChannel - 200, kRamp1Foot + 100, kChannel});
  sensorMarker(ramps, "SPAWN", {kShaftLeft, kLower - 100, kShaftRight, kLower});
  sensorMarker(ramps, "SPAWN", {kRamp2Foot - 100, kBottom1 - 200, kRamp2Foot - 60, kBottom1});
  sensorMarker(ramps, "SPAWN", {kDrop1 - 300, kBottom2 - 100, kDrop1, kBottom2});
  sensorMarker(ramps, "SPAWN", {kDrop2 - 300, kBottom3 - 100, kDrop2, kBottom3});

  // BG3: in the twin the white gate before the ramp first; the fall-out zone in the pit;
  // the goal at the far end; the twin's key last, past enemy 1.
  Layer& zones = map.objects("zones");
  if (look.twin)
    zones.tile("BG3", frame(gates, "gate_white"), {kRamp1Top - 250, kUpper - 170}).size(40, 340).staticBody();
  sensorMarker(zones, "BG3", {kPitLeft - 60, kUpper + 300, kPitRight + 60, kUpper + 340}, "out",
               Look::of(frame(markers, "markeroutwide")))
      .hidden();
  sensorMarker(zones, "BG3", {kLeftEnd + 100, kBottom3 - 100, kLeftEnd + 148, kBottom3}, "goal",
               Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");
  if (look.twin) zones.tile("BG3", frame(pickups, "key_white"), {-1620, kUpper - 40}).scale(1.5).staticBody().sensor();

  // The path trigger, and the two bats (RANDOM2T 1 and 2) roosting under the ceiling that it
  // sends off; bats 3 and 4 fly over the channel from the start.
  Layer& bats = map.objects("bats");
  sensorMarker(bats, "LS2REMOVE", {-3700, kUpper - 200, -3670, kUpper}, "", Look::of(frame(markers, "markertriggertall")))
      .hidden();
  auto bat = [&](const std::string& name, Point from, Point to, double seconds, bool startsAtLoad) {
    Object& path = bats.path(name, {from, to}, seconds);
    bats.animated("RANDOM2T", sewer, "swrbat", from)
        .path(path)
        .pathStart(startsAtLoad)
        .pathRepeat(Repeat::pingpong)
        .pathOrient(Orient::flip);
  };
  bat("roost1", {-3450, kUpperCeiling + 20}, {-2300, kUpperCeiling + 120}, 5, false);
  bat("roost2", {-3350, kUpperCeiling + 20}, {-2000, kUpperCeiling + 160}, 6, false);
  bat("channelbat1", {1800, kChannelCeiling + 120}, {3000, kChannelCeiling + 160}, 7, true);
  bat("channelbat2", {3400, kChannelCeiling + 140}, {4200, kChannelCeiling + 100}, 6, true);

  // Drops from every ceiling: MORE, then CHALLENGE.
  Layer& drips = map.objects("drips");
  std::vector<Point> dripSpots;
  for (const auto& t : tunnels)
    for (double x = t.left + 60; x < t.right - 40; x += 60) dripSpots.push_back({x, t.ceiling + 24});
  for (int i = 0; i < 86; ++i) drips.animated("MORE", sewer, "swrdrip", dripSpots.at(static_cast<std::size_t>(i * 2)));
  for (int i = 0; i < 71; ++i) drips.animated("CHALLENGE", sewer, "swrdrip", dripSpots.at(static_cast<std::size_t>(i * 2 + 1)));

  // Collectibles in the level's order: three hearts, three coins.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {2700, kChannel - 40});
  heartPickup(pickupLayer, pickups, "heartn", {1500, kLower - 40});
  heartPickup(pickupLayer, pickups, "heartn", {-3100, kBottom2 - 40});
  coin(pickupLayer, pickups, look.coin, {-3000, kUpper - 100});  // over the pit
  coin(pickupLayer, pickups, look.coin, {4260, kLower - 80});
  coin(pickupLayer, pickups, look.coin, {-2250, kBottom1 - 80});

  // Enemies 1 to 4 with their balls (the first four patrols), then 5 to 14.
  Layer& enemies = map.objects("enemies");
  Layer& balls = map.objects("balls");
  Layer& enemyPaths = map.objects("enemypaths");
  const EnemyWalks patrols{enemies, balls, enemyPaths, anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  struct Walk {
    double floor, left, right;
  };
  const Walk withBalls[4] = {{kUpper, -2450, -1750}, {kChannel, 2700, 3200}, {kLower, 3300, 3800}, {kLower, 2200, 2700}};
  const double shows[4] = {-789, 1474, 2390, 2391};
  for (int k = 0; k < 4; ++k)
    patrols("enemy" + std::to_string(k + 1), withBalls[k].floor, withBalls[k].left, withBalls[k].right, 4, shows[k]);
  const Walk others[10] = {{kUpper, -3600, -3300}, {kChannel, 3500, 3800}, {kChannel, 3950, 4250}, {kLower, 1700, 2000},
                           {kLower, 1200, 1450},  {kBottom1, -1750, -1450}, {kBottom1, -2450, -2100}, {kBottom2, -3000, -2750},
                           {kBottom2, -3750, -3400}, {kBottom3, -4600, -4250}};
  for (int k = 0; k < 10; ++k)
    patrols("enemy" + std::to_string(k + 5), others[k].floor, others[k].left, others[k].right, 3.5);

  map.objects("player").animated("MAINCHAR", player, "hfall", {-4000, -840});

  // The companions of enemies 1 to 4: a bat over each walk at its pace.
  Layer& companions = map.objects("companions");
  for (int k = 0; k < 4; ++k) {
    const Walk& w = withBalls[k];
    const double y = w.floor - 200;
    Object& path = companions.path("enemy" + std::to_string(k + 1) + "bat", {{w.left, y}, {w.right, y}}, 4);
    companions.animated("MORE2", sewer, "swrbat", {w.left, y}).path(path).pathStart().pathRepeat(Repeat::pingpong).pathOrient(Orient::flip);
  }

  Layer& front = map.objects("front");
  for (Point p : {Point{-4300, kUpper + 10}, Point{1600, kChannel + 10}, Point{4500, kLower + 10}, Point{-3600, kBottom2 + 10}})
    front.tile("FG", frame(sewer, "grate"), p).scale(0.8);

  // DEFAULTOVER, all invisible sensors: the high-water triggers 1 to 15 (3, 6, 8, 9 and 11
  // the angled ones, on the kerbs and the ramps; 12 and 13 without a role, by the goal),
  // then the slide stops 16 to 24, one past every slide's end and more down the channels.
  Layer& water = map.objects("water");
  auto sensorAt = [&](Box b) { sensorMarker(water, "DEFAULTOVER", b).hidden(); };
  auto onFloor = [&](double left, double right, double floor) { sensorAt({left, floor - 200, right, floor}); };
  onFloor(2500, 2800, kChannel);                                     // 1
  onFloor(2860, 3160, kChannel);                                     // 2
  onFloor(2180, 2290, kChannel);                                     // 3: before the kerb
  onFloor(3220, 3520, kChannel);                                     // 4
  onFloor(3580, 3880, kChannel);                                     // 5
  onFloor(2320, 2440, kChannel - 90);                                // 6: on the kerb
  onFloor(3940, 4300, kChannel);                                     // 7
  sensorAt({kRamp2Top - 700, kLower + 400, kRamp2Top - 500, kLower + 700});  // 8: on the left ramp
  sensorAt({kRamp1Top + 900, kUpper + 700, kRamp1Top + 1100, kUpper + 1000});  // 9: on the right ramp
  onFloor(-1800, -1400, kBottom1);                                   // 10
  sensorAt({kRamp2Top - 1300, kLower + 1000, kRamp2Top - 1100, kLower + 1300});  // 11: lower on it
  onFloor(kLeftEnd + 200, kLeftEnd + 260, kBottom3);                 // 12
  onFloor(kLeftEnd + 300, kLeftEnd + 360, kBottom3);                 // 13
  onFloor(-3000, -2700, kBottom2);                                   // 14
  onFloor(-3700, -3300, kBottom2);                                   // 15
  onFloor(kRamp1Foot + 140, kRamp1Foot + 180, kChannel);            // 16
  onFloor(kShaftLeft - 60, kShaftLeft - 20, kLower);                 // 17
  onFloor(kRamp2Foot - 180, kRamp2Foot - 140, kBottom1);            // 18
  onFloor(kDrop1 - 360, kDrop1 - 320, kBottom2);                     // 19
  onFloor(kDrop2 - 360, kDrop2 - 320, kBottom3);                     // 20
  onFloor(1900, 1940, kChannel);                                     // 21
  onFloor(2900, 2940, kLower);                                       // 22
  onFloor(-2000, -1960, kBottom1);                                   // 23
  onFloor(-3500, -3460, kBottom2);                                   // 24

  // The wind markers (NORMAL): 1 on at the head of the right ramp, 2 off in the channel;
  // 3 on and 4 off in the lower channel, 5 on and 6 off in the bottom tunnel.
  Layer& wind = map.objects("wind");
  auto windAt = [&](double x, double floor) {
    sensorMarker(wind, "NORMAL", {x, floor - 200, x + 30, floor}, "", Look::of(frame(markers, "markerwindtall"))).hidden();
  };
  windAt(kRamp1Top - 150, kUpper);
  windAt(2000, kChannel);
  windAt(4200, kLower);
  windAt(1100, kLower);
  windAt(-1000, kBottom1);
  windAt(-3850, kBottom2);

  // Screen sprites: a drop (LEVELSWITCH 1), the wind overlays of the two zones (2 and 3).
  Layer& screen = map.objects("overlays");
  screen.animated("LEVELSWITCH", sewer, "swrdrip", {460, 30});
  screen.animated("LEVELSWITCH", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380);
  screen.animated("LEVELSWITCH", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380).flipX();

  // The high water on screen: 1 the splash, 2 a drop, 3 and 4 spare drops, 5 the band over
  // the foot of the screen (the level stretches it across), 6 a spare drop. The splash is the
  // deep water, which the triggers' angles never turn far enough to show an edge; the band,
  // stretched about 4.9 times, spans a 21:9 screen and reaches below the foot of a 4:3 one.
  // Tiles added last keep the document's other tile numbers.
  const Tileset& deep = map.tileset("deepwater");
  Layer& high = map.objects("highwater");
  high.animated("HIGH", deep, "highwaterdeep", {270, 210});
  high.animated("HIGH", sewer, "swrdrip", {30, 30});
  high.animated("HIGH", sewer, "swrdrip", {120, 30}).hidden();
  high.animated("HIGH", sewer, "swrdrip", {360, 30}).hidden();
  high.animated("HIGH", overlays, "highwater", {246, 336}).size(160, 72).hidden();
  high.animated("HIGH", sewer, "swrdrip", {420, 30}).hidden();

  buttonSheet(map.objects("buttons"), [&] {
    SheetImages sheet = hudImages(hud);
    sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
    return sheet;
  }());

  // The route's jumps: over the pit and the two kerbs. The ramps, the shaft and the drops
  // carry the player down on their own.
  map.hop(start, upper).hop(channel, kerb1).hop(kerb1, channel).hop(bottom1, kerb2).hop(kerb2, bottom1);
  // The way down: ramp 1, the shaft, ramp 2 and the two drops.
  map.hop(upper, channel).hop(channel, lower).hop(lower, bottom1).hop(bottom1, bottom2).hop(bottom2, bottom3);
  map.excuse("SOLID 2 \"upper2\" -> SOLID 5 \"channel\": a gap", "no jump: ramp 1 slides the player down into the channel");
  map.excuse("SOLID 9 \"lower\" -> SOLID 10 \"bottom1\": a gap", "no jump: ramp 2 slides the player down into the bottom tunnel");
}

void swr2(Map& map) { swr2Course(map, Swr2Look{}); }

}  // namespace leveldoc::levels
