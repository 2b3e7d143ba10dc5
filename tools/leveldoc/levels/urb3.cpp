// Level 4, both modes: a street at dusk that climbs to the roofs. The street runs right from
// the start over two bridges that give way (each over a shallow pit with a step out), past
// enemies 6, 4 and 7, to a low block (enemy 5). A facade of four balconies climbs from there
// to a roof (enemy 3), a third bridge joins it to the next roof (enemies 8 and 11), and a
// stair of ledges past the stars' sky leads to the high roofs: enemy 1's, a fourth bridge,
// enemy 9's, a step up to enemy 2's, the fifth bridge and the last roof with enemies 10 and
// 12 and the goal at its end.
//
// The stars' sky (x -40..7280, y -510..-150) stays open: nothing that stands reaches into it.
// The street and the blocks close everything below; the balls of the street enemies park
// inside the ground under their walks, those of the roof enemies high over the roofs, where
// no jump reaches.
//
// Both modes share the document: silver coins (COLLECT 2 to 4) and gold coins (5 to 7) on
// the way; the level hides the set the mode does not use.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

namespace {

constexpr double kStreet = 330;    // the street's top; the player starts just over it
constexpr double kBedrock = 900;   // the bottom of the ground, under the street balls' parks
constexpr double kLeftWall = -1200, kRightWall = 11400;
constexpr double kPiece = 96;      // one piece of a bridge that gives way
constexpr double kPitDepth = 150;  // a pit's or an alley's floor under its bridge
constexpr double kBlock = 239;     // the low block's top (enemy 5)
constexpr double kRoofB = -106;    // enemy 3's roof and its neighbour
constexpr double kRoofD = -422;    // enemy 1's roof and its neighbour
constexpr double kRoofF = -490;    // enemy 2's roof and the last one

}  // namespace

void urb3(Map& map) {
  map.size(12800, 2400).background("#d8906a");  // dusk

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

  // Two flash groups of stars in the open sky (the level moves them about x -40..7280,
  // y -510..-150).
  Layer& sky = map.objects("sky");
  for (int i = 0; i < 11; ++i)
    sky.animated("SPAWN", effects, "starflash3Final", {100 + 650.0 * i, -200 - (i % 4) * 90.0});
  for (int i = 0; i < 11; ++i)
    sky.animated("NORMAL", effects, "starflash3Final", {400 + 620.0 * i, -480 + (i % 3) * 110.0});

  // Life in the background: birds perched on the roofs and people on the street (MORE 1 to
  // 15), a bird flying over the high roofs and a walker on the street (16 and 17).
  Layer& life1 = map.objects("streetlife");
  for (Point p : {Point{3350, kBlock}, Point{4050, kBlock}, Point{5200, kRoofB}, Point{5950, kRoofB}, Point{6350, kRoofB},
                  Point{7250, kRoofB}, Point{8000, kRoofD}, Point{8550, kRoofD}, Point{9450, kRoofD}, Point{9550, kRoofF},
                  Point{10550, kRoofF}})
    life1.animated("MORE", life, "birdfly", {p.x, p.y - 13}).flipX(static_cast<int>(p.x) % 2 == 1);
  for (int i = 0; i < 4; ++i)
    life1.animated("MORE", life, people[i % 3], {-1120 + 40.0 * i, kStreet - 35}).flipX(i % 2 == 0);
  Object& flight = life1.path("birdflight", {{8000, -800}, {10800, -860}}, 12);
  life1.animated("MORE", life, "birdfly", {8000, -800}).path(flight).pathStart().pathRepeat(Repeat::pingpong)
      .pathOrient(Orient::flip);
  Object& stroll = life1.path("stroll", {{1000, kStreet - 35}, {2600, kStreet - 35}}, 16);
  life1.animated("MORE", life, people[1], {1000, kStreet - 35}).scale(0.8).path(stroll).pathStart()
      .pathRepeat(Repeat::pingpong).pathOrient(Orient::flip);

  // --- at the back: a far skyline that drifts at 0.3 of the course's pace and keeps its
  // height on screen (its y is a screen height).
  Layer& far = map.objects("Parallax_1").parallax(-0.7, -1);
  for (int i = 0; i < 21; ++i)
    far.tile("BG3", frame(street, "buildings"), {-300 + 620.0 * i, 205 + (i % 3) * 18.0}).scale(1.6 + (i % 2) * 0.3);

  // Town behind the street, its roofs under the stars' sky; lamps and trees.
  Layer& town = map.objects("town");
  for (int i = 0; i < 8; ++i) {
    const double s = 2.3 + (i % 3) * 0.2;
    town.tile("DEFAULT_TAG", frame(street, "buildings"), {-1000 + 560.0 * i, kStreet - 96 * s}).scale(s);
  }
  for (double x : {-600.0, 500.0, 1900.0, 2500.0}) town.tile("DEFAULT_TAG", frame(street, "lamp"), {x, kStreet - 60});
  for (double x : {-300.0, 1200.0, 3000.0}) town.tile("DEFAULT_TAG", frame(street, "tree"), {x, kStreet - 60});

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& bricks = map.objects("bricks");
  Layer& ledges = map.objects("ledges");
  const Look ledge = Look::of(frame(street, "ledge160"));
  // A solid block from `top` down to the bedrock, drawn in two rows of brick (the screen
  // never shows more of the ground's depth).
  auto block = [&](double left, double right, double top) -> Object& {
    Object& o = solidGround(ground, left, right, top, kBedrock - top);
    for (double y = top; y < top + 192; y += 96)
      for (double x = left; x < right; x += 512) {
        const double w = std::min(512.0, right - x);
        bricks.tile("DEFAULT_TAG", frame(street, "floor512"), {x + w / 2, y + 48}).size(w, 96);
      }
    return o;
  };
  auto shelf = [&](double left, double top, double width = 160) -> Object& {
    return oneWayPlatform(ledges, left, left + width, top, 14, ledge);
  };
  // A tall block: its facade in windows under two rows of brick, down to the street.
  Layer& facades = map.objects("facades");
  auto roof = [&](double left, double right, double top) -> Object& {
    Object& o = block(left, right, top);
    const double w = right - left, h = w * 0.75;
    for (double y = top + 96 - 0.35 * h; y + 0.4 * h < kStreet; y += 0.62 * h)
      facades.tile("DEFAULT_TAG", frame(street, "buildings"), {(left + right) / 2, y + h / 2}).size(w, h);
    return o;
  };

  // The street with its two pits, the low block and the roofs.
  const double pit1 = 700, pit2 = 2800;
  Object& road1 = block(kLeftWall - 100, pit1, kStreet).name("street");
  Object& pitFloor1 = block(pit1, pit1 + 3 * kPiece, kStreet + kPitDepth).name("pit1");
  Object& road2 = block(pit1 + 3 * kPiece, pit2, kStreet).name("street2");
  Object& pitFloor2 = block(pit2, pit2 + 3 * kPiece, kStreet + kPitDepth).name("pit2");
  Object& road3 = block(pit2 + 3 * kPiece, 3300, kStreet).name("street3");
  Object& low = block(3300, 4150, kBlock).name("lowblock");  // enemy 5
  Object& foot = block(4150, 5150, kStreet).name("facadefoot");
  block(kLeftWall, kLeftWall + 40, -700).name("leftwall");
  block(kRightWall - 40, kRightWall, -1300).name("rightwall");

  // The balcony facade: four floors stepping up to the right from the low block to roof B.
  Layer& facade = map.objects("facade");
  facade.tile("DEFAULT_TAG", frame(street, "buildings"), {4650, kStreet - 300}).size(1000, 600);
  std::vector<Object*> balconies;
  for (int i = 0; i < 4; ++i)
    balconies.push_back(&shelf(4180 + 245.0 * i, 160 - 80.0 * i, 200).name("balcony" + std::to_string(i + 1)));

  const double bridge3 = 6000, bridge4 = 8600, bridge5 = 10200;
  Object& roofB = roof(5150, bridge3, kRoofB).name("roofB");  // enemy 3
  Object& alley3 = block(bridge3, bridge3 + 3 * kPiece, kRoofB + kPitDepth).name("alley3");
  Object& roofC = roof(bridge3 + 3 * kPiece, 7930, kRoofB).name("roofC");  // enemies 8 and 11
  // The stair up to the high roofs, over roof C's end and right of the stars' sky.
  std::vector<Object*> stairs;
  for (int i = 0; i < 3; ++i) stairs.push_back(&shelf(7330 + 200.0 * i, -196 - 88.0 * i).name("stair" + std::to_string(i + 1)));
  Object& roofD = roof(7930, bridge4, kRoofD).name("roofD");  // enemy 1
  Object& alley4 = block(bridge4, bridge4 + 3 * kPiece, kRoofD + kPitDepth).name("alley4");
  Object& roofE = roof(bridge4 + 3 * kPiece, 9500, kRoofD).name("roofE");  // enemy 9
  Object& roofF = roof(9500, bridge5, kRoofF).name("roofF");               // enemy 2
  Object& alley5 = block(bridge5, bridge5 + 3 * kPiece, kRoofF + kPitDepth).name("alley5");
  Object& roofG = roof(bridge5 + 3 * kPiece, kRightWall - 40, kRoofF).name("roofG");  // enemies 10, 12, the goal

  // Two fans in the blocks' faces, out of everyone's way.
  Layer& fans = map.objects("fans");
  for (Point p : {Point{5600, 120}, Point{9000, -200}}) fans.tile("TESTBG", frame(hazards, "spinner_0"), p);

  // A step in every pit and alley to climb out on the far side.
  auto outStep = [&](double left, double top) -> Object& {
    return oneWayPlatform(ledges, left + 140, left + 280, top + kPitDepth / 2, 14, ledge).name("pitstep");
  };
  Object& out1 = outStep(pit1, kStreet);
  Object& out2 = outStep(pit2, kStreet);
  Object& out3 = outStep(bridge3, kRoofB);
  Object& out4 = outStep(bridge4, kRoofD);
  Object& out5 = outStep(bridge5, kRoofF);

  // Bridges that give way, pieces 1, 2, 3 from left to right (the third starts the fall).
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
  bridge(pit2, kStreet);
  bridge(bridge3, kRoofB);
  bridge(bridge4, kRoofD);
  bridge(bridge5, kRoofF);

  // The HUD sheet with both coin colours' marks.
  buttonSheet(map.objects("buttons"), hudImages(hud), SheetVariant::goldMarks);

  // Markers: 1 the goal at the end, 2 and 3 "zoomout", 4 and 5 "zoomin" along the route, each
  // across the whole way.
  Layer& goal = map.objects("goal");
  sensorMarker(goal, "MORE2", {11276, kRoofF - 100, 11324, kRoofF}, "", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");
  for (Point p : {Point{2000, kStreet}, Point{5300, kRoofB}, Point{8050, kRoofD}, Point{10600, kRoofF}})
    sensorMarker(goal, "MORE2", {p.x, p.y - 420, p.x + 30, p.y});

  // Collectibles in the level's order: the heart, three silver coins, three gold coins.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {6700, kRoofB - 40});       // on roof C
  coin(pickupLayer, pickups, "coinsilver", {1900, 210});                  // over the street
  coin(pickupLayer, pickups, "coinsilver", {4800, -60});                  // on the third balcony
  coin(pickupLayer, pickups, "coinsilver", {9560, -600});                 // over the step up to roof F
  coin(pickupLayer, pickups, "coingold", {3150, 190});                    // over the street past the bridges
  coin(pickupLayer, pickups, "coingold", {7780, -450});                   // on the top stair
  coin(pickupLayer, pickups, "coingold", {10950, kRoofF - 150});          // over the last roof

  // Enemies 1 to 5 with their balls (each shown at its enemy's height; parked in the ground
  // under the street walks, high over the roofs), then 6 to 12. Each walk turns well short of
  // where the player arrives.
  const EnemyWalks patrol{map.objects("enemies"), map.objects("balls"), map.objects("enemypaths"),
                          anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  patrol("enemy1", kRoofD, 8100, 8450, 4, -472);
  patrol("enemy2", kRoofF, 9650, 10050, 4.5, -540);
  patrol("enemy3", kRoofB, 5450, 5850, 4.5, -156);
  patrol("enemy4", kStreet, 1300, 1700, 4, 280);
  patrol("enemy5", kBlock, 3500, 3950, 5, 189);
  patrol("enemy6", kStreet, 0, 400, 4);
  patrol("enemy7", kStreet, 2150, 2400, 3.5);
  patrol("enemy8", kRoofB, 6450, 6650, 3);
  patrol("enemy9", kRoofD, 9000, 9300, 3.5);
  patrol("enemy10", kRoofF, 10620, 10850, 3);
  patrol("enemy11", kRoofB, 6850, 7100, 3);
  patrol("enemy12", kRoofF, 11050, 11200, 3);

  map.objects("player").animated("MAINCHAR", player, "hfall", {-850, 231});

  // Balcony railings in front of the player, each over its floor; the player walks in
  // behind it.
  Layer& railings = map.objects("railings");
  for (const Object* b : balconies) {
    const Box bx = b->box();
    railings.tile("HIGH", frame(street, "parveke"), {bx.right - 70, bx.top - 22}).size(140, 44).staticBody().sensor();
  }

  // Two street-lamp lights that blink with the first group of stars.
  Layer& glows = map.objects("glows");
  for (double x : {500.0, 2500.0}) glows.tile("EFFECT", frame(effects, "starflash_2"), {x, kStreet - 112}).size(44, 44);

  // The route.
  map.hop(road1, *thirds[0]).hop(*thirds[0], road2).hop(pitFloor1, out1).hop(out1, road2);
  map.hop(road2, *thirds[1]).hop(*thirds[1], road3).hop(pitFloor2, out2).hop(out2, road3);
  map.hop(road3, low).hop(low, *balconies[0]);
  for (std::size_t i = 1; i < balconies.size(); ++i) map.hop(*balconies[i - 1], *balconies[i]);
  map.hop(*balconies.back(), roofB).hop(foot, low);
  map.hop(roofB, *thirds[2]).hop(*thirds[2], roofC).hop(alley3, out3).hop(out3, roofC);
  map.hop(roofC, *stairs[0]);
  for (std::size_t i = 1; i < stairs.size(); ++i) map.hop(*stairs[i - 1], *stairs[i]);
  map.hop(*stairs.back(), roofD);
  map.hop(roofD, *thirds[3]).hop(*thirds[3], roofE).hop(alley4, out4).hop(out4, roofE);
  map.hop(roofE, roofF);
  map.hop(roofF, *thirds[4]).hop(*thirds[4], roofG).hop(alley5, out5).hop(out5, roofG);
}

}  // namespace leveldoc::levels
