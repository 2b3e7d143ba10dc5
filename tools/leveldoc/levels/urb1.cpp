// Level 1, both modes: an evening street, the game's first course. From the start the street
// runs right through a crowd, past a parked car (its roof is a step and a coin's perch) and
// a standing enemy, up four balconies on a facade to a long roof under the open sky (an
// enemy walks it, a ledge over it holds a coin), down onto a second car and on along the
// street past three enemies and two ledges to the goal, where a few people wait to cheer.
// Walls close both ends; the street runs under everything, so there is nowhere to fall.
//
// The demonstration: the trigger across the street just after the start sets the demo
// enemy walking towards the player with its ball in hand and the attack marker in front of
// it; meeting the marker makes the enemy show its attack. The crowd in front of the player
// goes away at its marker before that meeting.
//
// Both modes share the document: silver coins (COLLECT 3 to 5) on the easy perches, gold
// coins (6 to 8) on harder ones; the level hides the set the mode does not use.
#include <algorithm>
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

namespace {

constexpr double kStreet = 250;   // the street's top
constexpr double kRoof = -110;    // the long roof's top
constexpr double kLeftWall = -240, kRightWall = 7760;

}  // namespace

void urb1(Map& map) {
  map.size(8000, 3000).background("#f0a868");  // warm evening
  map.course().follow.bottom = 3000;

  const Tileset& street = map.tileset("street");
  const Tileset& life = map.tileset("streetlife");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& effects = map.tileset("effects");
  const Tileset& hud = map.tileset("hud");
  const char* const people[] = {"crowd1", "crowd2", "crowd3"};

  // --- at the back: a far skyline that drifts at 0.3 of the course's pace and keeps its
  // height on screen (its y is a screen height).
  Layer& far = map.objects("Parallax_3").parallax(-0.7, -1);
  for (int i = 0; i < 14; ++i)
    far.tile("BG3", frame(street, "buildings"), {-200 + 620.0 * i, 205 + (i % 3) * 18.0}).scale(1.6 + (i % 2) * 0.3);

  // Town behind the street: tall blocks whose roofs stay well under the stars' sky, lamps,
  // trees. The bodies of the course are invisible; these are its looks.
  Layer& town = map.objects("town");
  auto townScale = [](int i) { return 2.3 + (i % 3) * 0.2; };
  for (int i = 0; i < 15; ++i)
    town.tile("DEFAULT_TAG", frame(street, "buildings"), {-100 + 580.0 * i, kStreet - 96 * townScale(i)}).scale(townScale(i));
  // About where the roofs of the block drawn over x stand (the picture's roofs lie 0.4 down).
  auto townRoof = [&](double x) {
    const double s = townScale(static_cast<int>((x + 390) / 580));
    return kStreet - 192 * s * 0.6;
  };
  for (double x : {700.0, 1200.0, 2900.0, 5780.0, 6800.0, 7300.0})
    town.tile("DEFAULT_TAG", frame(street, "lamp"), {x, kStreet - 60});
  for (double x : {150.0, 1950.0, 5480.0}) town.tile("DEFAULT_TAG", frame(street, "tree"), {x, kStreet - 60});

  // Five spare pictures the level hides at once (screen-fixed, never seen).
  Layer& spare = map.objects("spare");
  for (int i = 0; i < 5; ++i) spare.tile("BG2", frame(street, "buildings"), {240, 160}).hidden();

  // Two flash groups of stars in the open sky over the roofs (x 500..7000, y -470..-250).
  Layer& sky = map.objects("sky");
  for (int i = 0; i < 12; ++i)
    sky.animated("SPAWN", effects, "starflash3Final", {560 + 540.0 * i, -300 - (i % 4) * 50.0});
  for (int i = 0; i < 10; ++i)
    sky.animated("NORMAL", effects, "starflash3Final", {800 + 640.0 * i, -440 + (i % 3) * 60.0});

  // Birds: fifteen perched on the roofs (MORE2), then one flying over the roofs on its path
  // and three more perched (MORE 1 to 4).
  Layer& birds = map.objects("birds");
  for (int i = 0; i < 15; ++i) {
    const double x = 400 + 500.0 * i;
    const double y = x > 4200 && x < 5400 ? kRoof - 13 : townRoof(x) - 13;
    Object& b = birds.animated("MORE2", life, "birdfly", {x, y});
    if (i % 2) b.flipX();
  }
  Object& flight = birds.path("birdflight", {{3600, -200}, {6000, -230}}, 9);
  birds.animated("MORE", life, "birdfly", {3600, -200}).path(flight).pathStart().pathRepeat(Repeat::pingpong)
      .pathOrient(Orient::flip);
  for (double x : {4600.0, 5000.0, 5320.0}) birds.animated("MORE", life, "birdfly", {x, kRoof - 13});

  // A fan turning on the roof.
  map.objects("fan").tile("TESTBG", frame(hazards, "spinner_0"), {5080, kRoof - 32});

  // The demonstration, in the level's order: 1 the attack marker, 2 the trigger, 3 the
  // ball, 4 the demo enemy. Marker, ball and enemy walk left together once triggered.
  Layer& demo = map.objects("demo");
  const double demoFrom = 2300, demoTo = 700;
  Object& markerWalk = demo.path("demomarker", {{demoFrom - 60, kStreet - 60}, {demoTo - 60, kStreet - 60}}, 21);
  demo.rect("ABALL", {demoFrom - 60, kStreet - 60}, 40, 120).kinematicBody().sensor().path(markerWalk);
  sensorMarker(demo, "ABALL", {784, kStreet - 220, 816, kStreet});  // across the whole jump
  Object& ballWalk = demo.path("demoball", {{demoFrom - 30, kStreet - 70}, {demoTo - 30, kStreet - 70}}, 21);
  demo.tile("ABALL", anim(hazards, "aballglow"), {demoFrom - 30, kStreet - 70}).path(ballWalk);
  Object& enemyWalk = demo.path("demoenemy", {{demoFrom, kStreet - 50}, {demoTo, kStreet - 50}}, 21);
  demo.tile("ABALL", anim(enemy, "enemy1run"), {demoFrom, kStreet - 50}).path(enemyWalk).pathOrient(Orient::flip);

  // Fourteen people along the back of the street, who set off with the demonstration; they
  // turn before the roof's building, which they would otherwise walk across (they are drawn
  // in front of it).
  Layer& walkers = map.objects("walkers");
  for (int i = 0; i < 14; ++i) {
    const double from = 1100 + 190.0 * i, to = std::min(from + 500 + (i % 4) * 150.0, 4150.0);
    const double y = kStreet - 36;
    Object& walk = walkers.path("walker" + std::to_string(i + 1), {{from, y}, {to, y}}, 9 + (i % 5));
    walkers.tile("LS2REMOVE", anim(life, people[i % 3]), {from, y})
        .scale(0.8)
        .animation(people[i % 3], false)
        .path(walk)
        .pathRepeat(Repeat::pingpong)
        .pathOrient(Orient::flip);
  }

  // The ground layer comes first so that Tiled draws the ledges over it; its bodies follow below.
  Layer& ground = map.objects("ground");
  Layer& ledges = map.objects("ledges");
  const Look ledge = Look::of(frame(street, "ledge160"));
  // The balcony floors up the facade: each is longer than its railing on the left, so the
  // player lands clear of the railing and walks in behind it.
  Object& bal1 = oneWayPlatform(ledges, 3450, 3650, 160, 14, ledge).name("balcony1");
  Object& bal2 = oneWayPlatform(ledges, 3700, 3900, 70, 14, ledge).name("balcony2");
  Object& bal3 = oneWayPlatform(ledges, 3950, 4150, -20, 14, ledge).name("balcony3");
  Object& coinLedge = oneWayPlatform(ledges, 4760, 4920, kRoof - 90, 14, ledge).name("coinledge");
  Object& low = oneWayPlatform(ledges, 6020, 6260, 160, 14, ledge).name("lowledge");
  Object& high = oneWayPlatform(ledges, 6350, 6510, 70, 14, ledge).name("highledge");

  // Collectibles in the level's order: the heart, the extra heart, three silver coins, three
  // gold coins.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {4300, kRoof - 40});
  heartPickup(pickupLayer, pickups, "heartn", {6060, 120});
  coin(pickupLayer, pickups, "coinsilver", {2600, 120});          // over car 1
  coin(pickupLayer, pickups, "coinsilver", {4840, kRoof - 130});  // on the ledge over the roof
  coin(pickupLayer, pickups, "coinsilver", {6430, 30});           // on the high ledge
  coin(pickupLayer, pickups, "coingold", {3800, -90});            // over the second balcony
  coin(pickupLayer, pickups, "coingold", {5480, kRoof - 70});     // off the roof's end
  coin(pickupLayer, pickups, "coingold", {7200, 110});            // over the last enemy's walk

  // The cars: ground to stand on (their tiles' boxes), car 1 before the facade, car 2 under
  // the roof's end.
  Layer& cars = map.objects("cars");
  // At 1.6 times the picture a car stands about as tall as the player; its roof is a step
  // of 70 up from the street.
  constexpr double kCar = 1.6;
  const Point car1At{2600, kStreet - 29 * kCar}, car2At{5650, kStreet - 29 * kCar};
  Object& car1 = cars.tile("CAR", anim(life, "carwhtu"), car1At).scale(kCar).staticBody().animation("carwhtu", false);
  Object& car2 = cars.tile("CAR", anim(life, "carbl"), car2At).scale(kCar).staticBody().animation("carbl", false);
  auto carFloor = [&](const Object& car, const char* name) {
    const Box b = car.box();  // the tile's box: 4 in from either end, 14 down from the top
    return map.course().addFloor(
        {name, b.left + 4 * kCar, b.right - 4 * kCar, b.top + 14 * kCar, b.bottom, true, car.id()});
  };
  carFloor(car1, "car1");
  carFloor(car2, "car2");

  // Solid ground: the street under everything, the two end walls, the building under the
  // long roof. Bodies only; the bricks drawn over them follow.
  Object& road = solidGround(ground, kLeftWall - 160, kRightWall + 200, kStreet, 60).name("street");
  solidGround(ground, kLeftWall, kLeftWall + 40, -700, kStreet + 700).name("leftwall");
  solidGround(ground, kRightWall - 40, kRightWall, -700, kStreet + 700).name("rightwall");
  Object& roof = solidGround(ground, 4200, 5400, kRoof, kStreet - kRoof).name("roof");
  for (double y = kStreet; y < kStreet + 200; y += 48)
    for (double x = kLeftWall - 160; x < kRightWall + 200; x += 512)
      ground.tile("DEFAULT_TAG", frame(street, "floor512"), {x + 256, y + 24});
  for (double y = kRoof; y < kStreet; y += 48)
    for (double x : {4200.0, 4600.0, 4888.0})
      ground.tile("DEFAULT_TAG", frame(street, "floor512"), {x + 256, y + 24});
  for (double wall : {kLeftWall, kRightWall - 40})
    for (double y = -700; y < kStreet; y += 128)
      ground.tile("DEFAULT_TAG", frame(street, "wall"), {wall + 20, y + 64}).size(40, 128);

  // The HUD sheet with both coin colours' marks.
  buttonSheet(map.objects("buttons"), hudImages(hud), SheetVariant::goldMarks);

  // Enemies 1 to 7: 4, 5 and 6 walk, the others stand facing the way the player comes.
  Layer& enemies = map.objects("enemies");
  Layer& enemyPaths = map.objects("enemypaths");
  const TileRef runner = anim(enemy, "enemy1run");
  auto standing = [&](const std::string& name, double x, double floorTop) {
    enemies.tile("ENEMY", anim(enemy, "enemy1idle"), {x, floorTop - 50}).flipX().name(name);
    map.course().enemies.push_back({name, x, x, floorTop - 50});
  };
  auto walking = [&](const std::string& name, double left, double right, double floorTop, double seconds) {
    Patrol p = enemyPatrol(enemies, enemies, enemyPaths,
                           {.name = name, .enemy = runner, .floorTop = floorTop, .left = left, .right = right,
                            .seconds = seconds});
    p.enemy->name(name);
  };
  standing("enemy1", 3050, kStreet);
  standing("enemy2", 6300, kStreet);
  standing("enemy3", 5250, kRoof);
  walking("enemy4", 4420, 4720, kRoof, 4);
  walking("enemy5", 6580, 6920, kStreet, 4);
  walking("enemy6", 7020, 7360, kStreet, 3.5);
  standing("enemy7", 5900, kStreet);

  map.objects("player").animated("MAINCHAR", player, "hfall", {300, 200});

  // People waiting beyond the goal to cheer.
  Layer& cheer = map.objects("cheer");
  for (int i = 0; i < 4; ++i)
    cheer.animated("CHALLENGE", life, people[i % 3], {7580 + 40.0 * i, kStreet - 35}).flipX(i % 2 == 0);

  // The crowd in front of the street near the start: 1 its marker (passing it sends the
  // crowd away), 2 to 13 the people, walking from load.
  Layer& crowd = map.objects("crowd");
  sensorMarker(crowd, "LEVELSWITCH", {1584, kStreet - 220, 1616, kStreet});
  for (int i = 0; i < 12; ++i) {
    const double from = 60 + 110.0 * i, to = from + 260 + (i % 3) * 120.0;
    Object& walk = crowd.path("crowd" + std::to_string(i + 1), {{from, kStreet - 35}, {to, kStreet - 35}}, 6 + (i % 4) * 2);
    crowd.animated("LEVELSWITCH", life, people[(i + 1) % 3], {from, kStreet - 35})
        .path(walk)
        .pathStart()
        .pathRepeat(Repeat::pingpong)
        .pathOrient(Orient::flip);
  }

  // Balcony railings, drawn in front of the player; the first four on the route (over the
  // three facade floors and the low ledge at the street's end), six higher up the facades.
  // Each railing's box sits over the player's body and above its feet.
  Layer& railings = map.objects("railings");
  auto railing = [&](double right, double floorTop) {
    railings.tile("DEFAULTOVER", frame(street, "parveke"), {right - 70, floorTop - 22}).size(140, 44).staticBody().sensor();
  };
  railing(3650, 160);
  railing(3900, 70);
  railing(4150, -20);
  railing(6260, 160);
  for (Point p : {Point{900, 20}, Point{1500, -40}, Point{2200, 40}, Point{3000, -30}, Point{6800, 10}, Point{7300, -40}}) {
    railing(p.x, p.y);
    town.tile("DEFAULT_TAG", frame(street, "ledge160"), {p.x - 70, p.y + 5}).size(150, 10);
  }

  // Car lamps, hidden until a car runs (1 and 2 car 2's, 5 and 6 car 1's; the odd ones are
  // the red rear lamps); 3 and 4, which nothing shows, on two street lamps.
  Layer& lamps = map.objects("lamps");
  auto lamp = [&](Point c) -> Object& { return lamps.tile("MOVEP", frame(effects, "starflash_1"), c).size(26, 26); };
  auto rear = [&](Point car) { return Point{car.x - 57 * kCar, car.y + 7 * kCar}; };
  auto front = [&](Point car) { return Point{car.x + 55 * kCar, car.y + 7 * kCar}; };
  lamp(rear(car2At)).hidden();
  lamp(front(car2At)).hidden();
  lamp({2900, kStreet - 112}).hidden();
  lamp({7300, kStreet - 112}).hidden();
  lamp(rear(car1At)).hidden();
  lamp(front(car1At)).hidden();

  Layer& goal = map.objects("goal");
  sensorMarker(goal, "RANDOM2T", {7476, kStreet - 100, 7524, kStreet}, "", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");

  // Two street-lamp glows that blink with the first group of stars.
  Layer& glows = map.objects("glows");
  for (double x : {1200.0, 6800.0}) glows.tile("EFFECT", frame(effects, "starflash_2"), {x, kStreet - 112}).size(44, 44);

  // The route.
  map.hop(road, car1).hop(car1, road);
  map.hop(road, bal1).hop(bal1, bal2).hop(bal2, bal3).hop(bal3, roof);
  map.hop(roof, coinLedge).hop(coinLedge, roof);
  map.hop(roof, car2).hop(car2, road);
  map.hop(road, low).hop(low, high).hop(high, road);
}

}  // namespace leveldoc::levels
