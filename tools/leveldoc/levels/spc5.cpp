// Level 21, normal mode (the challenge document builds on the same course). From the landing
// pad the route crosses the first two-piece floor over a pit, climbs a ladder of boards to
// the high decks of enemies 4, 1, 3 and 6, each two-stomp enemy walking at its ball's show
// height with the ball parked in rock (or far overhead), and up to enemy 5's deck, the
// highest. From there a plate and a ramp slide right to a ledge whose hole drops onto a ramp
// sliding left; the ledge below ends at a hole by the tower, down to the bottom, where the
// other two floors bridge the second pit on either side of a pillar before the goal.
//
// Every wind on marker comes before its off marker; walls close both ends, rock closes the
// course below, and the two pits, each over an "out", are the only places to fall.
#include <cmath>
#include <string>
#include <vector>

#include "tools/leveldoc/levels/space_ground.h"
#include "tools/leveldoc/levels/spc5_course.h"

namespace leveldoc::levels {

namespace {

constexpr double kPad = 320, kPlinth = 230, kBottom = 200, kBedrock = 3000;
constexpr double kDeck4 = -876, kDeck1 = -1128, kDeck3 = -1152, kDeck6 = -1343, kDeck5 = -1730;
constexpr double kLedgeR = -1330, kLedgeL = -600;
// The left wall stands just past the left edge of the widest screen's opening view, so the
// HUD's hearts never open over it.
constexpr double kLeftWall = -480, kRightWall = 14200;
constexpr double kPit1L = 2400, kPit1R = 2760, kPit2L = 11800, kPit2R = 12700, kPillarL = 12160, kPillarR = 12340;
constexpr double kTowerL = 8100, kTowerR = 9300, kShaftWall = 11300;
constexpr double kGoal = 13900;

}  // namespace

void spc5Course(Map& map, const Spc5Look& look) {
  map.size(14800, 5000).background("#070a22");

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

  // Thirty-two sprites drifting on their paths behind the course: star fields, with twinkling
  // stars (6 to 10) and turning satellites (26 to 32) among them.
  Layer& drift = map.objects("drift");
  for (int i = 0; i < 32; ++i) {
    const double x = -300 + 460.0 * i;
    const double y = (x < 4000 ? kPad : x < 9300 ? kDeck3 : x < 11300 ? kDeck5 : kBottom) - 380 - (i % 3) * 70.0;
    Object& p = drift.path("drift" + std::to_string(i + 1), {{x, y}, {x + 180, y + 50}}, 12 + i % 5);
    Object& o = i >= 5 && i < 10   ? drift.animated("BG2", space, "spctwinkle", {x, y})
                : i >= 25 ? drift.animated("BG2", space, "spcsatellite", {x, y}).pathOrient(Orient::flip)
                          : drift.tile("BG2", frame(space, "stars"), {x, y}).scale(0.6);
    o.path(p).pathStart().pathRepeat(Repeat::pingpong);
  }
  // Twinkling stars and beacons over every stretch.
  Layer& twinkles = map.objects("twinkles");
  const Point twinkleAt[8] = {{600, 60},      {2200, 0},      {4300, -1250}, {6600, -1700},
                              {8500, -1900}, {10400, -2100}, {11000, -150}, {13200, -250}};
  for (int i = 0; i < 8; ++i) twinkles.animated("RANDOM2T", space, i % 4 == 3 ? "spcbeacon" : "spctwinkle", twinkleAt[i]);

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& looks = map.objects("looks");
  const SpaceGround g{ground, looks, map.objects("boards"), space, std::nan("")};
  Object& pad = g.rock(kLeftWall, kPit1L, kPad, kBedrock, "pad");
  // The left wall runs down as deep as the pad shows, with rock behind it past the widest view.
  g.wall(kLeftWall - 40, -900, kPad + 232, "leftwall");
  g.cover(frame(space, "rockfill"), kLeftWall - 300, kLeftWall - 40, -900, kPad + 232);
  Object& plinth = g.rock(800, 1700, kPlinth, kPad, "plinth");
  Object& mid = g.rock(kPit1R, kTowerL, kPad, kBedrock, "mid");
  Object& deck4 = g.slab(4900, 5800, kDeck4, "deck4");
  Object& deck1 = g.slab(6100, 7000, kDeck1, "deck1");
  Object& deck3 = g.slab(7000, 7800, kDeck3, "deck3");
  Object& tower = g.rock(kTowerL, kTowerR, kDeck6, kBedrock, "tower");
  g.wall(kTowerR, kDeck5, kDeck6, "deck5wall");
  Object& deck5 = g.slab(kTowerR + 40, 10100, kDeck5, "deck5");
  // The asteroids balls 1 and 3 park in.
  g.rock(6250, 6950, -1600, -1450, "asteroid1");
  g.rock(7050, 7750, -1620, -1460, "asteroid3");
  Object& ledgeR = g.slab(10600, kShaftWall - 100, kLedgeR, "ledgeR");
  g.wall(kShaftWall, -1800, kLedgeL + 40, "shaftwall");
  Object& ledgeL = g.slab(kTowerR + 200, 10800, kLedgeL, "ledgeL");
  Object& bottom = g.rock(kTowerR, kPit2L, kBottom, kBedrock, "bottom");
  Object& pillar = g.rock(kPillarL, kPillarR, kBottom, 1400, "pillar");
  Object& last = g.rock(kPit2R, kRightWall, kBottom, kBedrock, "last");
  g.wall(kRightWall, -400, kBottom + 40, "rightwall");

  std::vector<Object*> ladder;
  for (int k = 1; k <= 13; ++k) {
    const double left = 3400 + 110.0 * (k - 1);
    ladder.push_back(&g.board(left, left + 220, kPad - 92.0 * k, "ladder1_" + std::to_string(k)));
  }
  Object& up1 = g.board(5760, 5980, -960, "ladder2_1");
  Object& up2 = g.board(5880, 6060, -1044, "ladder2_2");
  Object& up3 = g.board(7820, 8000, -1247, "ladder3_1");
  Object& up4 = g.board(8920, 9100, -1440, "ladder4_1");
  Object& up5 = g.board(8760, 8940, -1537, "ladder4_2");
  Object& up6 = g.board(8920, 9100, -1633, "ladder4_3");

  // The two-piece floors in CAR order: two one-way pieces over a sensor support each.
  Layer& floors = map.objects("floors");
  auto twoPieceFloor = [&](double left, double top, int k) -> Object& {
    const std::string n = std::to_string(k);
    Object& first = oneWayPlatform(floors, left, left + 180, top, 16, Look::of(frame(space, "ledge160")), "CAR").name("piece" + n + "a");
    oneWayPlatform(floors, left + 180, left + 360, top, 16, Look::of(frame(space, "ledge160")), "CAR").name("piece" + n + "b");
    oneWayPlatform(floors, left + 20, left + 340, top + 16, 16, Look::none(), "CAR").name("support" + n).sensor();
    return first;
  };
  Object& floor1 = twoPieceFloor(kPit1L, kPad, 1);
  Object& floor2 = twoPieceFloor(kPit2L, kBottom, 2);
  Object& floor3 = twoPieceFloor(kPillarR, kBottom, 3);

  // The slides in SLIDET order: the left ramp under the ledge's hole; the plate at the high
  // deck's end, the right ramp from it and a marker over that ramp. Each foot has its ends.
  Layer& slides = map.objects("slides");
  slides.polygon("SLIDET", {{kShaftWall, -1100}, {10800, kLedgeL}, {10800, kLedgeL + 20}, {kShaftWall, -1080}})
      .staticBody()
      .friction(0.2);
  looks.tile("DEFAULT_TAG", frame(space, "ground256"), {11050, -840}).size(500 * 1.41421356, 20).rotation(45);
  slides.tile("SLIDET", frame(space, "ground128"), {10150, kDeck5 + 10}).size(100, 20);
  slides.polygon("SLIDET", {{10200, kDeck5}, {10600, kLedgeR}, {10600, kLedgeR + 20}, {10200, kDeck5 + 20}}).staticBody().friction(0);
  looks.tile("DEFAULT_TAG", frame(space, "ground256"), {10400, (kDeck5 + kLedgeR) / 2 + 10}).size(400 * 1.41421356, 20).rotation(45);
  sensorMarker(slides, "SLIDET", {10300, -1760, 10340, -1600});
  Layer& slideEnds = map.objects("slideends");
  for (int i = 0; i < 5; ++i) sensorMarker(slideEnds, "SPAWN", {10660 + 100.0 * i, kLedgeR - 200, 10700 + 100.0 * i, kLedgeR});
  for (int i = 0; i < 5; ++i) sensorMarker(slideEnds, "SPAWN", {10700 - 200.0 * i, kLedgeL - 200, 10740 - 200.0 * i, kLedgeL});

  // Collectibles in the level's order: two hearts, three coins.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {5300, kDeck4 - 40});
  heartPickup(pickupLayer, pickups, "heartn", {13400, kBottom - 40});
  coin(pickupLayer, pickups, look.coin, {1620, kPlinth - 70});
  coin(pickupLayer, pickups, look.coin, {7740, kDeck3 - 45});
  coin(pickupLayer, pickups, look.coin, {(kPillarL + kPillarR) / 2, kBottom - 60});

  // The enemies, each of 1 to 6 at its ball's show height.
  Layer& enemies = map.objects("enemies");
  Layer& balls = map.objects("balls");
  Layer& enemyPaths = map.objects("enemypaths");
  const EnemyWalks patrols{enemies, balls, enemyPaths, anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  patrols("enemy1", kDeck1, 6300, 6800, 4, -1178);
  patrols("enemy2", kPlinth, 1150, 1450, 3.5, 179);
  patrols("enemy3", kDeck3, 7200, 7600, 4, -1202);
  patrols("enemy4", kDeck4, 5050, 5550, 4, -926);
  patrols("enemy5", kDeck5, 9450, 9850, 4, -1780);
  patrols("enemy6", kDeck6, 8250, 8650, 4, -1393);
  patrols("enemy7", kPad, 300, 650, 3);
  patrols("enemy8", kPad, 2950, 3250, 3);
  patrols("enemy9", kBottom, 9800, 10300, 3);
  patrols("enemy10", kBottom, 12900, 13300, 3);

  map.objects("player").animated("MAINCHAR", player, "hfall", {-75, 272});

  // Markers: the fall-out zones under the pits, the goal, the zoom pair; then the wind, each
  // on marker before its off marker.
  Layer& markerLayer = map.objects("markers");
  for (auto [l, r] : {std::pair{kPit1L, kPit1R}, {kPit2L, kPit2R}})
    sensorMarker(markerLayer, "MORE2", {l, 1500, r, 1600}, "out", Look::of(frame(markers, "markeroutwide"))).hidden();
  sensorMarker(markerLayer, "MORE2", {kGoal - 24, kBottom - 100, kGoal + 24, kBottom}, "goal", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");
  sensorMarker(markerLayer, "MORE2", {4000, kPad - 300, 4030, kPad}, "zoomout");
  sensorMarker(markerLayer, "MORE2", {10500, kBottom - 300, 10530, kBottom}, "zoomin");
  const std::pair<double, double> winds[8] = {{3000, kPad},    {5600, kDeck4}, {6200, kDeck1},  {7750, kDeck3},
                                              {8150, kDeck6},  {9500, kDeck5}, {9700, kBottom}, {12900, kBottom}};
  for (const auto& [x, floorTop] : winds) sensorMarker(markerLayer, "NORMAL", {x, floorTop - 300, x + 30, floorTop});

  // The screen's wind overlays, one per zone.
  Layer& screen = map.objects("overlays");
  screen.animated("LEVELSWITCH", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380);
  screen.animated("LEVELSWITCH", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380).flipX();

  buttonSheet(map.objects("buttons"), [&] {
    SheetImages sheet = hudImages(hud);
    sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
    return sheet;
  }());

  // The route.
  map.hop(pad, plinth).hop(plinth, pad).hop(pad, floor1).hop(floor1, mid);
  map.hop(mid, *ladder[0]);
  for (std::size_t i = 1; i < ladder.size(); ++i) map.hop(*ladder[i - 1], *ladder[i]);
  map.hop(*ladder.back(), deck4).hop(deck4, up1).hop(up1, up2).hop(up2, deck1).hop(deck1, deck3).hop(deck3, up3).hop(up3, tower);
  map.hop(tower, up4).hop(up4, up5).hop(up5, up6).hop(up6, deck5);
  map.hop(ledgeR, ledgeL).hop(ledgeL, bottom).hop(bottom, floor2).hop(floor2, pillar).hop(pillar, floor3).hop(floor3, last);
}

void spc5(Map& map) { spc5Course(map, Spc5Look{}); }

}  // namespace leveldoc::levels
