// The demonstration document: one short street course that uses every feature of the level
// format. Read top to bottom, this file is the document order: the parallax decor at the
// back, the scenery group, the course group, and the button sheet on top.
#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

void demo(Map& map) {
  map.size(3200, 1100).background("#f2a65a");  // warm evening sky

  const Tileset& street = map.tileset("street");
  const Tileset& life = map.tileset("streetlife");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& hud = map.tileset("hud");
  // A tile no generated tileset has: a block whose body is a solid base and a sensor on top.
  Tileset& own = map.embeddedTileset("demo");
  int pressBlock = own.addTile("images/tiles/street/block.png", 64, 64,
                               {{{0, 16, 64, 64}}, {{0, 0, 64, 16}, true}});

  // The course floors (content units, y down).
  const double groundTop = 800, lowTop = 950;

  // --- at the back: the parallax layer, half the course's pace ----------------------------
  parallaxDecor(map, "Parallax_1", 0.5, 0.5,
                {{"BG2", frame(street, "buildings"), {200, 650}},
                 {"BG2", frame(street, "buildings"), {620, 670}, 1.2},
                 {"BG2", frame(street, "buildings"), {1100, 650}},
                 {"BG2", frame(street, "buildings"), {1560, 640}, 1.3}});

  // --- scenery: a group of two layers, walked in place ------------------------------------
  Layer& scenery = map.group("scenery");
  // The trees' layer is shifted 6 units down, so their roots sink into the ground.
  Layer& trees = scenery.objects("trees").offset(0, 6);
  trees.tile("BG3", frame(street, "tree"), {300, groundTop - 60});
  trees.tile("BG3", frame(street, "tree"), {1700, groundTop - 60}).flipX();
  trees.tile("BG3", frame(street, "tree"), {2480, 812}).rotation(-12);  // leaning on the slope
  Layer& lamps = scenery.objects("lamps").opacity(0.9);
  for (double x : {700.0, 1500.0, 2150.0}) lamps.tile("DEFAULTOVER", frame(street, "lamp"), {x, groundTop - 60});
  // Birds fly a loop over the course, turning with the line.
  Object& flight = lamps.path("birdloop", {{900, 300}, {1300, 260}, {1500, 380}, {900, 300}}, 12.0);
  lamps.animated("RANDOM2T", life, "birdfly", {900, 300})
      .path(flight)
      .pathStart()
      .pathRepeat(Repeat::loop)
      .pathOrient(Orient::rotate);

  // --- the course ---------------------------------------------------------------------------
  Layer& course = map.group("course");

  Layer& ground = course.objects("ground");
  Object& start = solidGround(ground, 0, 900, groundTop, 48, Look::of(frame(street, "floor512"))).name("start");
  Object& middle = solidGround(ground, 1400, 2300, groundTop, 48, Look::of(frame(street, "floor512"))).name("middle");
  Object& low = solidGround(ground, 2700, 3150, lowTop, 48, Look::of(frame(street, "floor512"))).name("low");
  // The slide: a ramp (a polygon with an image) from the middle run down to the low one.
  ground.polygon("SLIDET", {{2300, groundTop}, {2700, lowTop}, {2300, lowTop}})
      .image("images/tiles/street/ground256.png")
      .staticBody()
      .friction(0);

  Layer& platforms = course.objects("platforms");
  Object& ledge = oneWayPlatform(platforms, 1000, 1160, 720, 14, Look::of(frame(street, "ledge160"))).name("ledge");
  Object& balcony = oneWayPlatform(platforms, 1700, 1820, 700, 16, Look::of(frame(street, "parveke"))).name("balcony");
  // A moving platform: kinematic on a path, back and forth over the first pit.
  Object& shuttle = platforms.path("shuttle", {{950, 600}, {1350, 600}}, 5.0);
  platforms.tile("MOVEP", frame(street, "mover"), {950, 600})
      .kinematicBody()
      .field("collType", "passthru")
      .path(shuttle)
      .pathStart()
      .pathRepeat(Repeat::pingpong);

  Layer& props = course.objects("props");
  // Two elements, the second a sensor: a step with a pressure plate on top.
  props.tile("MORE", {&own, pressBlock}, {600, groundTop - 32}).staticBody().field("myName", "plate");
  // A hanging sign: a dynamic plank on a pivot under a static block, swinging at most 30°.
  Object& bracket = props.tile("DEFAULTOVER", frame(street, "block"), {1900, 420}).staticBody();
  Object& sign = props.rect("DEFAULT_TAG", {1900, 500}, 120, 16)
                     .image("images/tiles/street/parveke.png")
                     .dynamicBody()
                     .density(0.5)
                     .friction(0.4)
                     .bounce(0.1);
  props.joint("signhinge", JointType::pivot, bracket, sign, {1900, 452})
      .field("limit", true)
      .field("lower", -30.0)
      .field("upper", 30.0);
  // A roller resting on the low run: a dynamic bullet.
  props.animated("CAR", hazards, "rollerspin", {2800, lowTop - 22}).dynamicBody().bullet().density(2).bounce(0.3);
  // A parked car behind the player's start that never turns.
  props.animated("CAR", life, "carbl", {64, groundTop - 29}).dynamicBody().fixedRotation().friction(0.8);

  Layer& markerLayer = course.objects("markers");
  sensorMarker(markerLayer, "SPAWN", {-200, 1040, 3400, 1080}, "out", Look::of(frame(markers, "markeroutwide")));
  sensorMarker(markerLayer, "SPAWN", {2260, groundTop - 100, 2292, groundTop}, "slide", Look::of(frame(markers, "markerslide")))
      .field("objType", "slide");
  sensorMarker(markerLayer, "SPAWN", {2700, lowTop - 100, 2732, lowTop}, "slidecollision",
               Look::of(frame(markers, "markerslide")));
  // A wind zone over the middle run: its "on" marker before its "off" marker.
  Object& windOn = sensorMarker(markerLayer, "HIGH", {1420, groundTop - 256, 1452, groundTop}, "windon",
                                Look::of(frame(markers, "markerwindtall")));
  sensorMarker(markerLayer, "HIGH", {2200, groundTop - 256, 2232, groundTop}, "windoff",
               Look::of(frame(markers, "markerwindtall")))
      .objectField("pair", windOn)
      .field("strength", 1.5)
      .field("gusts", 3)
      .colorField("tint", "#80c8e8ff");
  // An invisible trigger: hidden, it still collides.
  sensorMarker(markerLayer, "LEVELSWITCH", {1000, 400, 1160, 560}, "reveal").hidden();
  // The goal at the end of the low run, which a fall cannot reach.
  sensorMarker(markerLayer, "CHALLENGE", {3060, lowTop - 100, 3108, lowTop}, "goal",
               Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");

  Layer& pickupLayer = course.objects("pickups");
  coin(pickupLayer, pickups, "coinsilver", {450, groundTop - 120});
  coin(pickupLayer, pickups, "coinsilver", {1080, 640});
  coin(pickupLayer, pickups, "coingold", {1760, 620});
  heartPickup(pickupLayer, pickups, "heartn", {2900, lowTop - 60});

  // Enemy 1 walks the middle run; attack ball 1, its own, runs beside it.
  Layer& enemies = course.objects("enemies");
  Layer& balls = course.objects("balls");
  Layer& paths = course.objects("paths");
  enemyPatrol(enemies, balls, paths,
              {.name = "enemy1walk",
               .enemy = TileRef{&enemy, enemy.animationTile("enemy1run").id},
               .floorTop = groundTop,
               .left = 1500,
               .right = 2100,
               .seconds = 5,
               .ball = TileRef{&hazards, hazards.animationTile("aballglow").id},
               .ballY = groundTop - 160});

  // The player stands on the start run, showing its first fall frame until the game runs it.
  course.objects("player")
      .animated("MAINCHAR", player, "hahmoidle", {150, groundTop - 45})
      .animation("hfall", false);

  // --- on top: the button sheet, in screen coordinates --------------------------------------
  buttonSheet(map.objects("buttons"), hudImages(hud));

  // The route: start, ledge, middle, the balcony and back, then down the slide to the goal.
  map.hop(start, ledge).hop(ledge, middle).hop(middle, balcony).hop(balcony, middle).hop(middle, low);
}

}  // namespace leveldoc::levels
