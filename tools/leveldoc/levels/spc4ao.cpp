// Level 20, normal mode: the second level played as the ao character (the challenge document
// builds on the same course). From the landing pad, in the wind, past enemies 7 and 14 to the
// first coin, over the first pit on the two slow falling platforms, up onto enemy 1's floor
// and a ladder of boards to the deck of enemies 2 and 8 and the second coin, down onto the
// floor of enemies 3 and 9, where the switch sinks the bridge over the second pit (a jump
// clears it either way), past the roller and enemies 10 and 15, then up a stair of fifteen
// quick falling platforms over the wide pit to the high decks of enemies 4, 11, 5 and 12 and
// the third coin. The shaft at the decks' end drops onto a ramp that slides left down to the
// bottom floor, where enemies 6 and 13 walk before the goal.
//
// The one fall-out zone lies under every pit, and a floor far below it catches the platforms
// that fell. Every two-stomp enemy walks at its ball's show height; balls 1 to 4 and 6 park in
// the rock under their floors, ball 5 in the asteroid over its deck.
#include <string>
#include <utility>
#include <vector>

#include "tools/leveldoc/levels/space_ground.h"
#include "tools/leveldoc/levels/spc4ao_course.h"

namespace leveldoc::levels {

namespace {

// Floor tops: each two-stomp enemy's floor lies 50 under its ball's show height.
constexpr double kPad = 300, kGround2 = 228, kDeck2 = -299, kFloor3 = -2, kDeck4 = -1123, kDeck5 = -1155, kFloor6 = 960;
constexpr double kCatch = 2700;  // under the fall-out zone: where fallen platforms come to rest
constexpr double kOutTop = 1700;
constexpr double kLeftWall = -600, kPit1L = 1800, kPit1R = 2700, kTower = 4100, kFloor3L = 5100;
constexpr double kPit2L = 6400, kPit2R = 7000, kPit3L = 9000, kPit3R = 12300, kDeck5L = 13740, kShaftL = 14940, kShaftR = 15500;
// The stair: fifteen platforms, each 70 over the last, 210 apart.
constexpr int kStair = 15;
constexpr double kStairRise = 70, kStairPitch = 210, kStairFirst = 9030, kPlatformWidth = 160;
// The ramp from the shaft's far wall down to the bottom floor.
constexpr double kRampTop = -500, kRampFoot = kShaftR - (kFloor6 - kRampTop);
constexpr double kGoal = 12440;

}  // namespace

void spc4aoCourse(Map& map, const Spc4aoLook& look) {
  map.size(16200, 3400).background("#070a22");
  map.course().follow.bottom = 3000;

  const Tileset& space = map.tileset("space");
  const Tileset& player = map.tileset("playerao");
  const Tileset& enemy = map.tileset("enemyao");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& hud = map.tileset("hud");

  // --- the sky: still stars and planets behind everything, then the two looped sprites the
  // pause holds, a satellite over the ladder and a beacon where the decks end.
  Layer& sky = map.objects("sky");
  for (int col = 0; col < 37; ++col)
    for (int row = 0; row < 8; ++row) {
      const double x = -600 + 450.0 * col + (row % 2) * 225, y = -2000 + 360.0 * row;
      const bool planet = (col * 8 + row) % 29 == 11;
      sky.tile("SWRBG", frame(space, planet ? "planet" : "stars"), {x, y}).scale(planet ? 1 : 1.4);
    }
  Layer& decor = map.objects("decor");
  decor.animated("CHALLENGE", space, "spcsatellite", {3700, -700});
  decor.animated("CHALLENGE", space, "spcbeacon", {kShaftL - 30, kDeck5 - 24});

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& looks = map.objects("looks");
  const SpaceGround g{ground, looks, map.objects("boards"), space};
  Object& pad = g.rock(kLeftWall, kPit1L, kPad, kCatch, "pad");
  g.wall(kLeftWall - 40, -600, kPad + 40, "leftwall");
  Object& ground2 = g.rock(kPit1R, kTower, kGround2, kCatch, "ground2");
  Object& deck2 = g.rock(kTower, kFloor3L, kDeck2, kCatch, "deck2");
  Object& floor3 = g.rock(kFloor3L, kPit2L, kFloor3, kCatch, "floor3");
  Object& floor4 = g.rock(kPit2R, kPit3L, kFloor3, kCatch, "floor4");
  // The wide pit's far wall closes the bottom floor off under the decks.
  g.wall(kPit3R, kDeck4, kCatch, "stairwall");
  Object& deck4 = g.slab(kPit3R + 40, kDeck5L, kDeck4, "deck4");
  Object& deck5 = g.slab(kDeck5L, kShaftL, kDeck5, "deck5");
  g.rock(13900, 14400, -1760, -1640, "asteroid");
  g.wall(kShaftR, -1700, kFloor6, "shaftwall");
  g.rock(kPit3R + 40, kShaftR, kFloor6, kCatch, "floor6");
  solidGround(ground, kLeftWall - 40, kShaftR + 40, kCatch, 40, Look::none()).name("catchfloor");

  // The ladder up the left face of enemy 2's deck.
  std::vector<Object*> ladder;
  const double ladderStep = (kGround2 - kDeck2) / 7;
  for (int k = 1; k <= 6; ++k)
    ladder.push_back(&g.board(kTower - 320, kTower - 90, kGround2 - ladderStep * k, "ladder" + std::to_string(k)));

  // The falling platforms in CAR order: the two slow ones over the first pit, then the stair.
  Layer& platforms = map.objects("platforms");
  auto platform = [&](double left, double top, int k) -> Object& {
    Object& o = solidGround(platforms, left, left + kPlatformWidth, top, 20, Look::none(), "CAR").name("car" + std::to_string(k));
    looks.tile("DEFAULT_TAG", frame(space, "ledge160"), {left + kPlatformWidth / 2, top + 10}).size(kPlatformWidth, 20);
    return o;
  };
  Object& car1 = platform(1900, kPad, 1);
  Object& car2 = platform(2300, kPad, 2);
  std::vector<Object*> stair;
  for (int i = 1; i <= kStair; ++i)
    stair.push_back(&platform(kStairFirst + kStairPitch * (i - 1), kFloor3 - kStairRise * i, i + 2));

  // The vanishing bridge over the second pit, three solid pieces, and its switch before it.
  Layer& bridge = map.objects("bridge");
  for (int i = 0; i < 3; ++i) {
    const double left = kPit2L + 200.0 * i;
    solidGround(bridge, left, left + 200, kFloor3, 20, Look::of(frame(space, "ground256")), "RANDOM2T")
        .name("bridge" + std::to_string(i + 1));
  }
  bridge.tile("TESTBG", frame(markers, "switch_off"), {6250, kFloor3 - 30}).staticBody().sensor();

  // The ramp "asdf" from the shaft's far wall down to the left, its slide end past its foot.
  Layer& ramps = map.objects("ramps");
  ramps.polygon("SLIDET", {{kShaftR, kRampTop}, {kRampFoot, kFloor6}, {kRampFoot, kFloor6 + 20}, {kShaftR, kRampTop + 20}})
      .staticBody()
      .friction(0.2);
  const double rampLength = (kShaftR - kRampFoot) * 1.41421356;
  looks.tile("DEFAULT_TAG", frame(space, "ground256"), {(kShaftR + kRampFoot) / 2, (kRampTop + kFloor6) / 2 + 10})
      .size(rampLength, 20)
      .rotation(-45);
  sensorMarker(map.objects("slideends"), "SPAWN", {kRampFoot - 60, kFloor6 - 200, kRampFoot - 20, kFloor6});

  // The roller on the floor past the bridge: solid, rolling to and fro.
  Layer& rollers = map.objects("rollers");
  const double rollerY = kFloor3 - 22;
  Object& rollerPath = rollers.path("roller", {{7250, rollerY}, {7750, rollerY}}, 2.5);
  rollers.animated("DEFAULTOVER", hazards, "rollerspin", {7250, rollerY})
      .path(rollerPath)
      .pathStart()
      .pathRepeat(Repeat::pingpong)
      .staticBody()
      .bullet()
      .name("roller");

  // Collectibles in the level's order: three hearts, three coins.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {700, kPad - 40});
  heartPickup(pickupLayer, pickups, "heartn", {12460, kDeck4 - 40});
  heartPickup(pickupLayer, pickups, "heartn", {13850, kFloor6 - 40});
  coin(pickupLayer, pickups, look.coin, {1550, kPad - 45});
  coin(pickupLayer, pickups, look.coin, {5050, kDeck2 - 45});
  coin(pickupLayer, pickups, look.coin, {14880, kDeck5 - 45});

  // The enemies: 1 to 6 at their balls' show heights, the balls hidden until their attack.
  Layer& enemies = map.objects("enemies");
  Layer& balls = map.objects("balls");
  Layer& enemyPaths = map.objects("enemypaths");
  const EnemyWalks patrols{enemies, balls, enemyPaths, anim(enemy, "eaorun"), anim(hazards, "aballglow")};
  auto attacker = [&](const std::string& name, double floorTop, double left, double right) {
    patrols(name, floorTop, left, right, 4, floorTop - 50).ball->hidden();
  };
  attacker("enemy1", kGround2, 2950, 3300);
  attacker("enemy2", kDeck2, 4200, 4450);
  attacker("enemy3", kFloor3, 5450, 5800);
  attacker("enemy4", kDeck4, 12700, 13000);
  attacker("enemy5", kDeck5, 14000, 14300);
  attacker("enemy6", kFloor6, 13350, 13700);
  patrols("enemy7", kPad, 150, 450, 3);
  patrols("enemy8", kDeck2, 4750, 4950, 3);
  patrols("enemy9", kFloor3, 6000, 6150, 3);
  patrols("enemy10", kFloor3, 8150, 8350, 3);
  patrols("enemy11", kDeck4, 13350, 13600, 3);
  patrols("enemy12", kDeck5, 14550, 14750, 3);
  patrols("enemy13", kFloor6, 12600, 12850, 3);
  patrols("enemy14", kPad, 1000, 1300, 3);
  patrols("enemy15", kFloor3, 8600, 8800, 2.5);

  map.objects("player").animated("MAINCHAR", player, "hahmoaofall", {-133, 226});

  // Markers: the fall-out zone under every pit, the goal, then the wind on before off.
  Layer& markerLayer = map.objects("markers");
  sensorMarker(markerLayer, "MORE2", {kLeftWall, kOutTop, kShaftR, kOutTop + 100}, "out", Look::of(frame(markers, "markeroutwide")))
      .hidden();
  sensorMarker(markerLayer, "MORE2", {kGoal - 24, kFloor6 - 100, kGoal + 24, kFloor6}, "goal", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");
  for (double x : {500.0, 1650.0}) sensorMarker(markerLayer, "NORMAL", {x, kPad - 300, x + 30, kPad});

  // The screen's wind overlay.
  map.objects("overlays").animated("EFFECT", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380);

  buttonSheet(map.objects("buttons"), [&] {
    SheetImages sheet = hudImages(hud);
    sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
    return sheet;
  }());

  // The route.
  map.hop(pad, car1).hop(car1, car2).hop(car2, ground2);
  map.hop(ground2, *ladder[0]);
  for (std::size_t i = 1; i < ladder.size(); ++i) map.hop(*ladder[i - 1], *ladder[i]);
  map.hop(*ladder.back(), deck2).hop(deck2, floor3).hop(floor3, floor4);
  map.hop(floor4, *stair[0]);
  for (std::size_t i = 1; i < stair.size(); ++i) map.hop(*stair[i - 1], *stair[i]);
  map.hop(*stair.back(), deck4).hop(deck4, deck5);
}

void spc4ao(Map& map) { spc4aoCourse(map, Spc4aoLook{}); }

}  // namespace leveldoc::levels
