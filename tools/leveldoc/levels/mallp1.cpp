// Level 3, first part, both modes: the mall's ground floor and its mezzanine. From the
// entrance (a display car, a few shoppers) the floor runs right past two raised stages, each
// with an enemy and its ball, up a stair of ledges (the second one the one-way mover) to the
// mezzanine, where enemies 4 and 5 walk and a ledge holds the silver coin; the floor under
// the mezzanine is the other way on. Both ways come down onto the long hall, where the trigger
// sends five runners off down the mall, and on past a third stage to the goal.
//
// Balls 1 to 3 show at the stages' height and park inside the floor under them; balls 4 and
// 5 show at the mezzanine's height and park far over it, above any jump. Walls close both
// ends and the floor runs under everything, so there is nowhere to fall.
#include <optional>
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

namespace {

constexpr double kFloor = 330;       // the ground floor's top; the player starts just over it
constexpr double kBedrock = 900;     // the floor's bottom, under the low balls' park
constexpr double kStage = 240;       // the raised stages' top (balls 1 to 3 show 50 over it)
constexpr double kMezzanine = -61;   // the mezzanine's top (balls 4 and 5 show 50 over it)
constexpr double kLeftWall = -800, kRightWall = 12100;

}  // namespace

void mallp1(Map& map) {
  map.size(13000, 1800).background("#e8dcc8");

  const Tileset& mall = map.tileset("mall");
  const Tileset& life = map.tileset("streetlife");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& effects = map.tileset("effects");
  const Tileset& hud = map.tileset("hud");
  const char* const people[] = {"crowd1", "crowd2", "crowd3"};

  // --- at the back: far shop rows drifting at 0.3 of the course's pace, at a fixed height
  // on screen, tall enough to fill every screen behind the hall, their lights and signs
  // below the hearts' row.
  Layer& far = map.objects("Parallax_1").parallax(-0.7, -1);
  for (int i = 0; i < 12; ++i) far.tile("BG3", frame(mall, "shopfront"), {-400 + 560.0 * i, 216}).scale(2.3);

  // Shops along the back of both floors, plants and sofas between them, ceiling lights over
  // the hall. Looks only.
  Layer& shops = map.objects("shops");
  for (double x = kLeftWall + 140; x < kRightWall - 140; x += 300) {
    if (x > 4100 && x < 6200) continue;  // under the mezzanine: its own row, lower
    shops.tile("DEFAULT_TAG", frame(mall, "shopfront"), {x, kFloor - 80});
  }
  for (double x = 4230; x < 6100; x += 300) {
    shops.tile("DEFAULT_TAG", frame(mall, "shopfront"), {x, kMezzanine - 80});
    shops.tile("DEFAULT_TAG", frame(mall, "shopfront"), {x, kFloor - 60}).size(256, 120);
  }
  for (double x : {-250.0, 1700.0, 3300.0, 6500.0, 9600.0, 11700.0})
    shops.tile("DEFAULT_TAG", frame(mall, "plant"), {x, kFloor - 40});
  for (double x : {60.0, 8400.0}) shops.tile("DEFAULT_TAG", frame(mall, "sohva"), {x, kFloor - 20});
  for (double x : {600.0, 1900.0, 7000.0, 8600.0, 10200.0, 11400.0})
    shops.tile("DEFAULT_TAG", frame(mall, "ceilinglight"), {x, -200});

  // Five runners standing in the hall past the trigger; the trigger sends them off down the
  // mall (the fifth a little later). Their paths wait for it.
  Layer& runners = map.objects("runners");
  for (int i = 0; i < 5; ++i) {
    const double x = 6850 + 100.0 * i, y = kFloor - 35;
    Object& run = runners.path("runner" + std::to_string(i + 1), {{x, y}, {x + 3000, y}}, i < 4 ? 4.5 : 3.9);
    runners.animated("RANDOM2T", life, people[i % 3], {x, y}).path(run);
  }

  // Display cars: one by the entrance, one in the showroom under the mezzanine. Decor only,
  // with no body: nothing in this level stands on a car.
  Layer& cars = map.objects("cars");
  constexpr double kCar = 1.6;
  cars.tile("CAR", anim(life, "carwhtu"), {-600, kFloor - 29 * kCar}).scale(kCar).animation("carwhtu", false);
  cars.tile("CAR", anim(life, "carbl"), {5000, kFloor - 29 * kCar}).scale(kCar).flipX().animation("carbl", false);

  // A fan turning on the shops between the first two stages, at the height of a jump's top,
  // where the player sees it (it has no body).
  map.objects("fan").tile("TESTBG", frame(hazards, "spinner_0"), {1850, 60}).scale(1.5);

  // Shoppers (animated) at the entrance, by stage 2, on the mezzanine and beyond the goal.
  Layer& shoppers = map.objects("shoppers");
  shoppers.animated("MORE", life, "crowd2", {-470, kFloor - 35});
  shoppers.animated("MORE", life, "crowd3", {2050, kFloor - 35}).flipX();
  shoppers.animated("MORE", life, "crowd1", {6000, kMezzanine - 35}).flipX();
  shoppers.animated("MORE", life, "crowd2", {11950, kFloor - 35}).flipX();

  // The highlights: 1 a ceiling light over the start, 2 and 3 the glows over the first shop's
  // lamps, which blink.
  Layer& highlights = map.objects("highlights");
  highlights.tile("HIGH", frame(mall, "ceilinglight"), {-100, -200});
  for (double x : {-340.0, -296.0})
    highlights.tile("HIGH", frame(effects, "starflash_2"), {x, kFloor - 80 - 70}).size(40, 40);

  // --- the course -------------------------------------------------------------------------
  Layer& ledges = map.objects("ledges");
  const Look ledge = Look::of(frame(mall, "ledge160"));
  Object& stepA = oneWayPlatform(ledges, 2950, 3110, 260, 14, ledge).name("stepA");
  Object& stepC = oneWayPlatform(ledges, 3380, 3540, 120, 14, ledge).name("stepC");
  Object& stepD = oneWayPlatform(ledges, 3620, 3780, 50, 14, ledge).name("stepD");
  // The last step stands only a little under the mezzanine, so that a jump from its edge
  // clears the mezzanine's face.
  Object& stepE = oneWayPlatform(ledges, 3860, 4020, -20, 14, ledge).name("stepE");
  Object& coinLedge = oneWayPlatform(ledges, 4700, 4860, kMezzanine - 89, 14, ledge).name("coinledge");

  Layer& ground = map.objects("ground");
  Layer& tiles = map.objects("floortiles");
  const TileRef tile = frame(mall, "block");
  auto block = [&](double left, double right, double top, double bottom, const char* name, double depth = 192) -> Object& {
    return tiledGround(ground, tiles, tile, left, right, top, bottom, depth).name(name);
  };
  Object& floor = block(kLeftWall - 100, kRightWall + 100, kFloor, kBedrock, "floor");
  block(kLeftWall, kLeftWall + 40, -700, kFloor, "leftwall", 1e9);
  block(kRightWall - 40, kRightWall, -700, kFloor, "rightwall", 1e9);
  Object& stage1 = block(900, 1500, kStage, kFloor, "stage1");
  Object& stage2 = block(2200, 2800, kStage, kFloor, "stage2");
  Object& mezzanine = block(4100, 6200, kMezzanine, kMezzanine + 40, "mezzanine");
  Object& stage3 = block(10300, 10900, kStage, kFloor, "stage3");

  // The one-way mover between the first and the third step of the stair.
  Object& stepB =
      oneWayPlatform(map.objects("mover"), 3200, 3296, 190, 16, Look::of(frame(mall, "mover")), "MOVEP").name("stepB");

  // The trigger across the hall where both ways come down, before the runners.
  sensorMarker(map.objects("trigger"), "SLIDET", {6600, -350, 6640, kFloor});

  // The HUD sheet: no clear banner, slots or marks.
  buttonSheet(map.objects("buttons"), hudImages(hud), SheetVariant::noClear);

  Layer& goal = map.objects("goal");
  sensorMarker(goal, "MORE2", {11776, kFloor - 100, 11824, kFloor}, "", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");

  // The heart on the stair's first step, over a shop window below its sign; the silver coin
  // over the mezzanine's ledge.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {3030, 235});
  coin(pickupLayer, pickups, "coinsilver", {4780, kMezzanine - 130});

  // Enemies 1 to 5 with their balls, then 6 to 11 on the ground floor. Each walk turns well
  // short of where the player arrives.
  const EnemyWalks patrol{map.objects("enemies"), map.objects("balls"), map.objects("enemypaths"),
                          anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  patrol("enemy1", kStage, 1000, 1400, 4, 190);
  patrol("enemy2", kStage, 2300, 2700, 4, 190);
  patrol("enemy3", kStage, 10400, 10800, 4, 190);
  patrol("enemy4", kMezzanine, 4200, 4620, 4.5, -111);
  patrol("enemy5", kMezzanine, 5150, 5700, 4.5, -111);
  patrol("enemy6", kFloor, 250, 600, 3.5);
  patrol("enemy7", kFloor, 1650, 1950, 3);
  patrol("enemy8", kFloor, 4300, 4800, 4);
  patrol("enemy9", kFloor, 7900, 8300, 3.5);
  patrol("enemy10", kFloor, 8900, 9300, 3.5);
  patrol("enemy11", kFloor, 11150, 11500, 3.5);

  map.objects("player").animated("MAINCHAR", player, "hfall", {-310, 280});

  // The route: along the floor over the stages, up the stair to the mezzanine and its coin,
  // down into the hall, over the third stage to the goal; under the mezzanine the floor goes on.
  map.hop(floor, stage1).hop(stage1, floor).hop(floor, stage2).hop(stage2, stepA);
  map.hop(stepA, stepB).hop(stepB, stepC).hop(stepC, stepD).hop(stepD, stepE).hop(stepE, mezzanine);
  map.hop(mezzanine, coinLedge).hop(coinLedge, mezzanine).hop(mezzanine, floor);
  map.hop(stepA, floor).hop(floor, stage3).hop(stage3, floor);
}

}  // namespace leveldoc::levels
