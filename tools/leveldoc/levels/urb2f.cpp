// Level 2, both modes: a street on fire in the evening. The street runs right from the start
// past a car to a burning block (enemy 1 on its roof) and the chute house, whose roof ends
// over a chute: the player drops onto it, slides down to the left under the roof and walks
// out along the street beneath. A bridge that gives way spans a pit, another leads up to a
// ledge with a gold coin, and a staircase climbs out of the stars' sky to the roofs at its
// right edge (enemy 2). From there the roofs step up, each joined to the next by a bridge
// that gives way over a shallow alley (a ledge in every alley climbs out): a windy roof with
// enemy 3, then enemy 4's and enemy 5's, and the goal on the last roof.
//
// Markers along the route, in list order: zone markers 1 to 16 (the odd ones put a fire out,
// the even ones light it, so the fire burns from an even marker to the next one, and from 16
// to the goal), wind marker 18 before 17. The street and the roofs' blocks close everything
// below; attack balls park inside the ground under their enemies' walks.
//
// Both modes share the document: silver coins (COLLECT 3 to 5) on the way, gold coins (6 to
// 8) off it; the level hides the set the mode does not use.
#include <algorithm>
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

namespace {

constexpr double kStreet = 330;        // the street's top; the player starts just over it
constexpr double kBedrock = 900;       // the bottom of the ground, under every ball's park
constexpr double kLeftWall = -1200, kRightWall = 13300;
constexpr double kPiece = 96;          // one piece of a bridge that gives way
constexpr double kAlleyDepth = 150;    // an alley's floor under its bridge

}  // namespace

void urb2f(Map& map) {
  map.size(14000, 2400).background("#f0a868");  // warm evening

  const Tileset& street = map.tileset("street");
  const Tileset& life = map.tileset("streetlife");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& effects = map.tileset("effects");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& hud = map.tileset("hud");
  const char* const people[] = {"crowd1", "crowd2", "crowd3"};

  // --- at the back: a far skyline that drifts at 0.3 of the course's pace and keeps its
  // height on screen (its y is a screen height).
  Layer& far = map.objects("Parallax_1").parallax(-0.7, -1);
  for (int i = 0; i < 16; ++i)
    far.tile("BG3", frame(street, "buildings"), {-300 + 620.0 * i, 205 + (i % 3) * 18.0}).scale(1.6 + (i % 2) * 0.3);

  // Town behind the low street; its roofs stay under the stars' sky.
  Layer& town = map.objects("town");
  for (int i = 0; i < 11; ++i) {
    const double s = 2.3 + (i % 3) * 0.2;
    town.tile("DEFAULT_TAG", frame(street, "buildings"), {-1000 + 600.0 * i, kStreet - 96 * s}).scale(s);
  }
  for (double x : {-300.0, 600.0, 3900.0, 4700.0, 5250.0, 5800.0})
    town.tile("DEFAULT_TAG", frame(street, "lamp"), {x, kStreet - 60});
  for (double x : {-900.0, 250.0, 4150.0}) town.tile("DEFAULT_TAG", frame(street, "tree"), {x, kStreet - 60});

  // Two flash groups of stars over the low street (the level moves them about x 5..6783,
  // y -1195..-300).
  Layer& sky = map.objects("sky");
  for (int i = 0; i < 10; ++i)
    sky.animated("LEVELSWITCH", effects, "starflash3Final", {300 + 640.0 * i, -420 - (i % 4) * 170.0});
  for (int i = 0; i < 10; ++i)
    sky.animated("NORMAL", effects, "starflash3Final", {600 + 610.0 * i, -1100 + (i % 3) * 200.0});

  // A tall block behind the staircase out of the stars' sky; its roofs stay under that sky.
  town.tile("DEFAULT_TAG", frame(street, "buildings"), {6580, kStreet - 975.0 / 2}).size(1300, 975);


  // Screen overlays, fixed over the whole screen of every shape: three fire glows, the wind.
  // The glows are stretched down so that their flames lick up to about the player's feet, not
  // over the player; the middle one is mirrored so that the flames of two do not coincide.
  Layer& screen = map.objects("overlays");
  for (int i = 0; i < 3; ++i)
    screen.animated("HIGH", overlays, "fireoverlay", {245, 210}).size(kScreenOverlayWidth, 440).flipX(i == 1);
  screen.animated("HIGH", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380);

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& bricks = map.objects("bricks");
  Layer& ledges = map.objects("ledges");
  const Look ledge = Look::of(frame(street, "ledge160"));
  // A solid block from `top` down to `bottom`, drawn in brick rows down to `shown` below its
  // top (the screen never shows more of the street's depth).
  auto block = [&](double left, double right, double top, double bottom, double shown = 1e9) -> Object& {
    Object& o = solidGround(ground, left, right, top, bottom - top);
    for (double y = top; y < std::min(bottom, top + shown); y += 96)
      for (double x = left; x < right; x += 512) {
        const double w = std::min(512.0, right - x), h = std::min(96.0, bottom - y);
        bricks.tile("DEFAULT_TAG", frame(street, "floor512"), {x + w / 2, y + h / 2}).size(w, h);
      }
    return o;
  };
  auto shelf = [&](double left, double top) -> Object& { return oneWayPlatform(ledges, left, left + 160, top, 14, ledge); };

  // The street, cut by the first bridge's pit, and the end walls.
  const double pit1 = 4300;
  Object& road1 = block(kLeftWall - 100, pit1, kStreet, kBedrock, 192).name("street");
  Object& pitFloor = block(pit1, pit1 + 3 * kPiece, kStreet + kAlleyDepth, kBedrock, 192).name("pit1");
  Object& road2 = block(pit1 + 3 * kPiece, kRightWall + 100, kStreet, kBedrock, 192).name("street2");
  block(kLeftWall, kLeftWall + 40, -700, kStreet).name("leftwall");
  block(kRightWall - 40, kRightWall, -1300, kStreet).name("rightwall");

  // The burning block: ledges up its left side, enemy 1 on its roof.
  Object& a = shelf(1150, 250).name("ledgeA");
  Object& b = shelf(1340, 168).name("ledgeB");
  Object& c = shelf(1530, 88).name("ledgeC");
  Object& block1 = block(1720, 2320, 42, kStreet).name("block1");
  Object& d = shelf(2350, -40).name("ledgeD");
  // The chute house: a roof over the street, open at both ends.
  Object& roofA = block(2540, 3300, -120, -80).name("chuteroof");
  block(3500, 3560, -290, 0).name("chutewall");  // hangs over the street: no way past the chute

  // Over the staircase out of the stars' sky, then the roofs.
  std::vector<Object*> stairs;
  for (int i = 0; i < 7; ++i) stairs.push_back(&shelf(5950 + 180.0 * i, 250 - 80.0 * i).name("stair" + std::to_string(i + 1)));
  Object& roof1 = block(7220, 7700, -282, kStreet).name("roof1");            // enemy 2
  Object& alley1 = block(7700, 7988, -282 + kAlleyDepth, kStreet).name("alley1");
  Object& roof2 = block(7988, 8700, -282, kStreet).name("roof2");            // enemy 9
  Object& up1 = shelf(8330, -365).name("ledgeR2a");
  Object& up2 = shelf(8520, -448).name("ledgeR2b");
  Object& roof3 = block(8700, 9300, -526, kStreet).name("roof3");            // enemy 3, windy
  Object& alley2 = block(9300, 9588, -526 + kAlleyDepth, kStreet).name("alley2");
  Object& roof4 = block(9588, 10120, -526, kStreet).name("roof4");           // enemy 10
  Object& up3 = shelf(9930, -600).name("ledgeR4");
  Object& roof5 = block(10120, 10700, -672, kStreet).name("roof5");          // enemy 4
  Object& alley3 = block(10700, 10988, -672 + kAlleyDepth, kStreet).name("alley3");
  Object& roof5b = block(10988, 11100, -672, kStreet).name("roof5b");
  Object& roof6 = block(11100, 11700, -740, kStreet).name("roof6");          // enemy 5
  Object& alley4 = block(11700, 11988, -740 + kAlleyDepth, kStreet).name("alley4");
  Object& roof7 = block(11988, 12300, -740, kStreet).name("roof7");          // enemy 11
  Object& alley5 = block(12300, 12588, -740 + kAlleyDepth, kStreet).name("alley5");
  Object& roof8 = block(12588, kRightWall - 40, -740, kStreet).name("roof8"); // the goal
  Object& goldLedge = shelf(12700, -830).name("goldledge");

  // Windows on the roofs' blocks: the town's picture stacked down each block under two rows
  // of brick (the picture's sky shows the brick behind it).
  Layer& facades = map.objects("facades");
  for (const Object* o : {&roof1, &roof2, &roof3, &roof4, &roof5, &roof6, &roof7, &roof8}) {
    const Box bx = o->box();
    const double w = bx.width(), h = w * 0.75;
    for (double y = bx.top + 96 - 0.35 * h; y + 0.4 * h < kStreet; y += 0.62 * h)
      facades.tile("DEFAULT_TAG", frame(street, "buildings"), {bx.centre().x, y + h / 2}).size(w, h);
  }

  // Five wall fans, set into the blocks' faces well under their roofs, out of everyone's way.
  Layer& fans = map.objects("fans");
  for (Point p : {Point{2020, 200}, Point{3530, -140}, Point{8200, -130}, Point{10400, -500}, Point{12950, -580}})
    fans.tile("TESTBG", frame(hazards, "spinner_0"), p);

  // A ledge in every pit and alley to climb out on the far side.
  Object& outPit = oneWayPlatform(ledges, pit1 + 140, pit1 + 280, kStreet + kAlleyDepth / 2, 14, ledge).name("pitstep");
  auto alleyStep = [&](double left, double top) -> Object& {
    return oneWayPlatform(ledges, left + 140, left + 280, top + kAlleyDepth / 2, 14, ledge).name("alleystep");
  };
  Object& out1 = alleyStep(7700, -282);
  Object& out2 = alleyStep(9300, -526);
  Object& out3 = alleyStep(10700, -672);
  Object& out4 = alleyStep(11700, -740);
  Object& out5 = alleyStep(12300, -740);

  // The chute: a ramp falling to the left from under the hanging wall to over the street,
  // and its end across the street at its foot.
  Layer& chute = map.objects("chute");
  chute.polygon("SLIDET", {{2900, 180}, {3500, 0}, {3500, 20}, {2900, 200}}).staticBody().friction(0.2);
  sensorMarker(chute, "SPAWN", {2600, 190, 2880, kStreet});
  // Its looks: the ramp's board along the slope and two posts under the roof, behind the
  // player (the ramp's own box would draw a block over the street).
  bricks.tile("DEFAULT_TAG", frame(street, "ground256"), {3200, 100}).size(627, 20).rotation(-16.7);
  for (double x : {2560.0, 3280.0}) bricks.tile("DEFAULT_TAG", frame(street, "wall"), {x, 125}).size(24, 410);

  // Bridges that give way, pieces 1, 2, 3 from left to right (the third starts the fall):
  // 1 over the street's pit, 2 up to the gold ledge, 3 to 7 over the alleys.
  Layer& bridges = map.objects("bridges");
  const Look crumble = Look::of(frame(street, "crumble_0"));
  std::vector<Object*> thirds;
  auto bridge = [&](double left, double top) {
    for (int k = 0; k < 3; ++k) {
      Object& piece = oneWayPlatform(bridges, left + kPiece * k, left + kPiece * (k + 1), top, 16, crumble, "MOVEP");
      if (k == 2) thirds.push_back(&piece);
    }
  };
  bridge(pit1, kStreet);
  bridge(5300, 240);
  Object& ledgeE = shelf(5650, 160).name("ledgeE");
  bridge(7700, -282);
  bridge(9300, -526);
  bridge(10700, -672);
  bridge(11700, -740);
  bridge(12300, -740);

  // Zone markers 1 to 16 (odd: fire out, even: fire on), then wind 17 (off) and 18 (on),
  // each across the whole way so that nobody jumps past one.
  Layer& zones = map.objects("zones");
  auto across = [&](double x, double floorTop) {
    sensorMarker(zones, "RANDOM2T", {x, floorTop - 420, x + 30, floorTop});
  };
  across(-560, kStreet);   // 1: nothing burns yet
  across(1100, kStreet);   // 2: the burning block and the chute house
  across(3610, kStreet);   // 3 (under the hanging wall)
  across(4700, kStreet);   // 4: the street past enemy 8 and the second bridge
  across(5880, kStreet);   // 5
  sensorMarker(zones, "RANDOM2T", {7195, -700, 7215, -200});  // 6: enemy 2's roof, over the top stair
  across(7670, -282);      // 7
  across(8010, -282);      // 8: up the ledges
  across(8700, -526);      // 9
  across(9650, -526);      // 10: past enemy 10 to enemy 4
  across(10660, -672);     // 11
  across(11110, -740);     // 12: enemy 5's roof
  across(11660, -740);     // 13
  across(12000, -740);     // 14: enemy 11's roof
  across(12260, -740);     // 15
  across(12600, -740);     // 16: the last roof burns to the goal
  across(9600, -526);      // 17: the wind drops
  across(8760, -526);      // 18: wind over enemy 3's roof

  // Collectibles in the level's order: the heart, the extra heart, three silver coins, three
  // gold coins.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {2750, -160});         // on the chute house
  heartPickup(pickupLayer, pickups, "heartn", {9800, -566});         // on enemy 10's roof
  coin(pickupLayer, pickups, "coinsilver", {850, 190});              // over car 1
  coin(pickupLayer, pickups, "coinsilver", {3100, -240});            // over the chute house
  coin(pickupLayer, pickups, "coinsilver", {8600, -500});            // on the way up to roof 3
  coin(pickupLayer, pickups, "coingold", {2450, 280});               // under the chute house
  coin(pickupLayer, pickups, "coingold", {5730, 110});               // over the ledge past bridge 2
  coin(pickupLayer, pickups, "coingold", {12780, -880});             // over the ledge by the goal

  // The HUD sheet with both coin colours' marks.
  buttonSheet(map.objects("buttons"), hudImages(hud), SheetVariant::goldMarks);

  // Enemies 1 to 5 with their balls (each shown at its enemy's height, parked in the ground
  // under its walk), then 6 to 11. Each walk turns well short of where the player arrives.
  const EnemyWalks patrol{map.objects("enemies"), map.objects("balls"), map.objects("enemypaths"),
                          anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  patrol("enemy1", 42, 1790, 2250, 5, -8);
  patrol("enemy2", -282, 7340, 7640, 4, -332);
  patrol("enemy3", -526, 8800, 9240, 4.5, -576);
  patrol("enemy4", -672, 10240, 10640, 4.5, -722);
  patrol("enemy5", -740, 11220, 11640, 5, -790);
  patrol("enemy6", kStreet, 150, 550, 4);
  patrol("enemy7", kStreet, 3700, 4100, 4);
  patrol("enemy8", kStreet, 4800, 5150, 3.5);
  patrol("enemy9", -282, 8100, 8290, 3);
  patrol("enemy10", -526, 9700, 9900, 3);
  patrol("enemy11", -740, 12080, 12250, 3);

  map.objects("player").animated("MAINCHAR", player, "hfall", {-750, 280});

  // The cars: car 1 a step on the street, car 2 parked by the left wall with no body (only
  // car 1 is ground in this level).
  Layer& cars = map.objects("cars");
  constexpr double kCar = 1.6;
  Object& car1 = cars.tile("CAR", anim(life, "carwhtu"), {850, kStreet - 29 * kCar}).scale(kCar).staticBody()
                     .animation("carwhtu", false);
  cars.tile("CAR", anim(life, "carbl"), {-1000, kStreet - 29 * kCar}).scale(kCar).animation("carbl", false);
  {
    const Box bx = car1.box();  // the tile's box: 4 in from either end, 14 down from the top
    map.course().addFloor({"car1", bx.left + 4 * kCar, bx.right - 4 * kCar, bx.top + 14 * kCar, bx.bottom, true, car1.id()});
  }

  // Onlookers on the street and birds on the roofs (their animations hold with the pause).
  Layer& crowd = map.objects("onlookers");
  for (int i = 0; i < 9; ++i)
    crowd.animated("LS2REMOVE", life, people[i % 3], {-1130 + 30.0 * i + (i / 3) * 20.0, kStreet - 35}).flipX(i % 2 == 1);
  for (Point p : {Point{3900, kStreet - 35}, Point{3950, kStreet - 35}, Point{5500, kStreet - 35}})
    crowd.animated("LS2REMOVE", life, people[static_cast<int>(p.x) % 3], p).flipX();
  for (Point p : {Point{1780, 42}, Point{2300, 42}, Point{7240, -282}, Point{8690, -282}, Point{9320, -526},
                  Point{10150, -672}, Point{11000, -672}, Point{11950, -740}, Point{13200, -740}})
    crowd.animated("LS2REMOVE", life, "birdfly", {p.x, p.y - 13});

  // Street lamp glows that blink with the second group of stars.
  Layer& glows = map.objects("glows");
  for (double x : {-300.0, 600.0, 3900.0, 4700.0, 5250.0, 5800.0})
    glows.tile("EFFECT", frame(effects, "starflash_2"), {x, kStreet - 112}).size(44, 44);

  // A bird by the goal, and the goal.
  Layer& goal = map.objects("goal");
  goal.animated("MORE2", life, "birdfly", {13250, -753}).flipX();
  sensorMarker(goal, "CHALLENGE", {13076, -840, 13124, -740}, "", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");

  // The route.
  map.hop(road1, car1).hop(car1, road1);
  map.hop(road1, a).hop(a, b).hop(b, c).hop(c, block1).hop(block1, d).hop(d, roofA);
  map.hop(road1, *thirds[0]).hop(*thirds[0], road2).hop(pitFloor, outPit).hop(outPit, road2);
  map.hop(road2, *thirds[1]).hop(*thirds[1], ledgeE).hop(ledgeE, road2);
  map.hop(road2, *stairs[0]);
  for (std::size_t i = 1; i < stairs.size(); ++i) map.hop(*stairs[i - 1], *stairs[i]);
  map.hop(*stairs.back(), roof1);
  map.hop(roof1, *thirds[2]).hop(*thirds[2], roof2).hop(alley1, out1).hop(out1, roof2);
  map.hop(roof2, up1).hop(up1, up2).hop(up2, roof3);
  map.hop(roof3, *thirds[3]).hop(*thirds[3], roof4).hop(alley2, out2).hop(out2, roof4);
  map.hop(roof4, up3).hop(up3, roof5);
  map.hop(roof5, *thirds[4]).hop(*thirds[4], roof5b).hop(alley3, out3).hop(out3, roof5b).hop(roof5b, roof6);
  map.hop(roof6, *thirds[5]).hop(*thirds[5], roof7).hop(alley4, out4).hop(out4, roof7);
  map.hop(roof7, *thirds[6]).hop(*thirds[6], roof8).hop(alley5, out5).hop(out5, roof8);
  map.hop(roof8, goldLedge).hop(goldLedge, roof8);
}

}  // namespace leveldoc::levels
