// Level 7, normal mode: a downtown night climb in four storeys joined by three lifts (the
// challenge document builds on the same course). Street level (y 250) has the start, two
// pits and enemies 6, 1, 4 and 7; the first lift rises to the roofs (y -1652) where the
// route turns left past enemies 2 and 8 and slides down a ramp to a ledge with the heart;
// the second lift climbs to the high terrace (y -2558) with enemies 9, 3 and 10; the third
// to the top (y -3562), where enemy 5, a last pit and enemies 11 and 12 guard the goal. A
// coin waits on the ledge over the first pit, one over the roofs and one over the terrace.
//
// Attack balls park where the player can never be: balls 1 and 4 inside the thick street
// blocks, ball 3 inside the terrace block, ball 2 under the terrace block out of a jump's
// reach from the roofs, ball 5 high above the top with nothing over it. Each shows at its
// enemy's walkway height.
#include "tools/leveldoc/levels/dt2_course.h"

namespace leveldoc::levels {

Dt2Course dt2Course(Map& map, const Dt2Look& look) {
  map.size(7200, 4800).background("#101a3a");  // night blue

  const Tileset& town = map.tileset("downtown");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& effects = map.tileset("effects");
  const Tileset& hud = map.tileset("hud");
  const Look floor = Look::of(frame(town, "floor512"));
  const Look block = Look::of(frame(town, "ground256"));
  const Look ledge = Look::of(frame(town, "ledge160"));

  // Floor tops, one per storey.
  Dt2Course course;
  const double street = course.street, roofs = course.roofs, terrace = course.terrace, top = course.top;

  // --- at the back: a far skyline. Its sprites scroll with the course and the layer's
  // factor takes the scrolling back: across they drift at 0.3 of the course's pace, up and
  // down they keep their place on screen, so their y is a screen height (rising from behind
  // the street line).
  Layer& far = map.objects("Parallax_1").parallax(-0.7, -1);
  for (int i = 0; i < 16; ++i)
    far.tile("BG3", frame(town, "skyline"), {-300 + 300.0 * i, 130 + (i % 3) * 25.0}).scale(1.1 + (i % 2) * 0.2);

  Layer& scenery = map.objects("scenery");
  // Buildings behind each storey.
  for (double x : {-400.0, 300.0, 1150.0, 2250.0, 3000.0})
    scenery.tile("BG2", frame(town, "skyline"), {x, street - 128}).scale(1.0);
  for (double x : {1500.0, 2400.0, 3200.0}) scenery.tile("BG2", frame(town, "skyline"), {x, roofs - 128});
  for (double x : {900.0, 2000.0, 2800.0}) scenery.tile("BG2", frame(town, "skyline"), {x, terrace - 128});
  for (double x : {3600.0, 4300.0, 5300.0, 6000.0}) scenery.tile("BG2", frame(town, "skyline"), {x, top - 128});
  scenery.tile("DEFAULT_TAG", frame(town, "watertower"), {-450, street - 21 - 48});
  scenery.tile("DEFAULT_TAG", frame(town, "watertower"), {2000, roofs - 48});
  scenery.tile("DEFAULT_TAG", frame(town, "watertower"), {5900, top - 48});
  // Neon signs that scroll (the four LS2REMOVE markers below let all four in).
  for (Point p : {Point{500, street - 150}, Point{2700, street - 200}, Point{2500, terrace - 180}, Point{5200, top - 190}})
    scenery.tile("HIGH", frame(town, "neon"), p);
  // Twinkles by the goal.
  for (Point p : {Point{6150, top - 200}, Point{6330, top - 260}, Point{6450, top - 150}, Point{6000, top - 300}})
    scenery.animated("CHALLENGE", effects, "starflash3Final", p);

  // --- the course -----------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  // Street level: the start run, the first enemy block, the long block before the lift.
  Object& a1 = solidGround(ground, -600, 700, 229, 60, floor).name("start");
  Object& a2 = solidGround(ground, 900, 1800, 195, 420, block).name("block1");
  Object& a3 = solidGround(ground, 2100, 3420, street, 350, block).name("block2");
  // Roofs, reached by the first lift, walked leftwards.
  Object& b1 = solidGround(ground, 1200, 3420, roofs, 60, floor).name("roofs");
  Object& b2 = solidGround(ground, -1400, 900, -1352, 60, floor).name("heartledge");
  // The high terrace, right of the second lift; ball 3 parks inside it.
  Object& c1 = solidGround(ground, -1400, 3000, terrace, 400, block).name("terrace");
  // The top, right of the third lift, with a last pit before the goal.
  Object& d1 = solidGround(ground, 3136, 4500, top, 60, floor).name("top1");
  Object& d2 = solidGround(ground, 4800, 6500, top, 60, floor).name("top2");

  Layer& platforms = map.objects("platforms");
  Object& p2 = oneWayPlatform(platforms, 3150, 3310, roofs - 90, 14, ledge).name("coinledge2");
  Object& p3 = oneWayPlatform(platforms, 1420, 1580, terrace - 90, 14, ledge).name("coinledge3");
  Object& p4 = oneWayPlatform(platforms, 720, 880, 140, 14, ledge).name("pitledge");
  Object& p5 = oneWayPlatform(platforms, 4570, 4730, top - 60, 14, ledge).name("topledge");

  // The slide: a ramp from the roofs' left end down to the heart ledge, and its end marker.
  Layer& slides = map.objects("slides");
  slides.polygon("SLIDET", {{1200, roofs}, {1200, -1352}, {900, -1352}})
      .image("images/tiles/downtown/ground256.png")
      .staticBody()
      .friction(0);
  sensorMarker(slides, "DEFAULT_TAG", {860, -1452, 892, -1352}, "slidecollision");

  // Lifts: SPAWN movers (the level holds and continues their paths with the pause) with the
  // moving-platform role written in the document, so they count as ground and hold the player
  // only from above.
  Layer& lifts = map.objects("lifts");
  auto lift = [&](const std::string& name, double x, double from, double to, double seconds) {
    Object& path = lifts.path(name, {{x, from + 8}, {x, to + 8}}, seconds);
    lifts.tile("SPAWN", frame(town, "mover"), {x, from + 8})
        .kinematicBody()
        .field("myName", "movep")
        .field("collType", "passthru")
        .path(path)
        .pathStart()
        .pathRepeat(Repeat::pingpong);
  };
  lift("lift1", 3488, street, roofs, 9);
  lift("lift2", -1470, -1352, terrace, 6);
  lift("lift3", 3068, terrace, top, 6);
  // Twelve lights drifting over the storeys.
  for (int i = 0; i < 12; ++i) {
    const double x = -300 + 560.0 * i, y = (i % 4 == 0 ? street : i % 4 == 1 ? roofs : i % 4 == 2 ? terrace : top) - 260;
    Object& path = lifts.path("light" + std::to_string(i + 1), {{x, y}, {x + 160, y - 40}}, 4 + (i % 3));
    lifts.animated("SPAWN", effects, "starflash3Final", {x, y}).path(path).pathStart().pathRepeat(Repeat::pingpong);
  }

  Layer& markerLayer = map.objects("markers");
  // Under every pit and past both ends as far as a jump off them carries, inside the follow
  // rectangle.
  sensorMarker(markerLayer, "MORE2", {-2700, 1000, 7600, 1100}, "", Look::of(frame(markers, "markeroutwide"))).hidden();
  sensorMarker(markerLayer, "MORE2", {6350, top - 100, 6398, top}, "", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");
  for (int i = 0; i < 4; ++i) markerLayer.rect("LS2REMOVE", {-2000 - 40.0 * i, -2000}, 8, 8).hidden();

  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {-300, -1352 - 60});
  coin(pickupLayer, pickups, look.coin, {800, 140 - 60});
  coin(pickupLayer, pickups, look.coin, {3230, roofs - 90 - 60});
  coin(pickupLayer, pickups, look.coin, {1500, terrace - 90 - 60});

  // Enemies 1 to 5 with their balls, then 6 to 12.
  Layer& enemies = map.objects("enemies");
  Layer& balls = map.objects("balls");
  Layer& paths = map.objects("paths");
  const TileRef walker{&enemy, enemy.animationTile("enemy1run").id};
  const TileRef glow{&hazards, hazards.animationTile("aballglow").id};
  auto patrol = [&](const std::string& name, double floorTop, double left, double right, double seconds,
                    std::optional<double> ballY = {}) {
    PatrolSpec s{.name = name, .enemy = walker, .floorTop = floorTop, .left = left, .right = right, .seconds = seconds};
    if (ballY) {
      s.ball = glow;
      s.ballY = *ballY;
    }
    Patrol p = enemyPatrol(enemies, balls, paths, s);
    if (p.ball) p.ball->staticBody().sensor();
  };
  patrol("enemy1walk", 195, 1000, 1700, 5, 145);
  patrol("enemy2walk", roofs, 2300, 2950, 5, -1702);
  patrol("enemy3walk", terrace, 1700, 2500, 5, -2608);
  patrol("enemy4walk", street, 2200, 2800, 4, 200);
  patrol("enemy5walk", top, 3500, 4300, 5, -3612);
  patrol("enemy6walk", 229, 200, 650, 4);
  patrol("enemy7walk", street, 2900, 3350, 3.5);
  patrol("enemy8walk", roofs, 1500, 2300, 5);
  patrol("enemy9walk", terrace, 700, 1300, 4);
  patrol("enemy10walk", terrace, 2600, 2950, 3);
  patrol("enemy11walk", top, 4950, 5500, 4);
  patrol("enemy12walk", top, 5600, 6100, 4);

  map.objects("player").animated("MAINCHAR", player, "hahmoidle", {-183, 184}).animation("hfall", false);

  SheetImages sheet = hudImages(hud);
  sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
  buttonSheet(map.objects("buttons"), sheet);

  // The route (lifts between storeys are not floors of the checker).
  map.hop(a1, p4).hop(p4, a2).hop(a2, a3);
  map.hop(b1, p2).hop(p2, b1).hop(b1, b2);
  map.hop(c1, p3).hop(p3, c1);
  map.hop(d1, p5).hop(p5, d2);
  course.top1 = &d1;
  course.topLedge = &p5;
  course.top2 = &d2;
  return course;
}

void dt2(Map& map) { dt2Course(map, Dt2Look{}); }

}  // namespace leveldoc::levels
