// The first course with its far floor raised out of a jump's reach over the pit, a lift that
// carries the player up to it, and the city's skyline behind.
#include "tools/leveldoc/levels/first_course.h"

namespace leveldoc::levels {

void guideride(Map& map) {
  constexpr double kFloorTop = kFirstCourseFloorTop, kStartX = kFirstCourseStartX, kStartY = kFirstCourseStartY;
  map.size(3600, 1000).background("#1b2a4a");
  const Tileset& town = map.tileset("downtown");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& hud = map.tileset("hud");

  // Decor: the skyline on a layer of its own, behind the course by the roster's BG2 step.
  Layer& decor = map.objects("decor");
  for (double x : {300.0, 1100.0, 1900.0, 2700.0, 3400.0}) decor.tile("BG2", frame(town, "skyline"), {x, kFloorTop - 128});

  // The far floor 250 units above the start floor (a step up reaches 100): a slab over the pit
  // from the lift's shaft to the course's end.
  constexpr double kFarTop = kFloorTop - 250;
  Layer& ground = map.objects("ground");
  const Look floor = Look::of(frame(town, "floor512"));
  solidGround(ground, -400, 1220, kFloorTop, 200, floor).name("start");
  solidGround(ground, 1380, 3400, kFarTop, 40, floor).name("far");

  // The lift: a one-way board in the shaft between the two floors' ends, from the start
  // floor's height to the slab's and down again every 4 seconds. A ledge160 is 160 wide and 14
  // thick: its centre 7 units under a floor's top puts its top level with it.
  Object& shaft = ground.path("shaft", {{1300, kFloorTop + 7}, {1300, kFarTop + 7}}, 4.0);
  ground.tile("MOVEP", frame(town, "ledge160"), {1300, kFloorTop + 7})
      .kinematicBody()
      .field("collType", "passthru")
      .path(shaft)
      .pathStart()
      .pathRepeat(Repeat::pingpong);

  // MORE2 1 the fall-out zone, under the whole course and as far past its ends as a jump off
  // them carries; MORE2 2 the goal at the far floor's end.
  Layer& markerLayer = map.objects("markers");
  sensorMarker(markerLayer, "MORE2", {-1600, 800, 4600, 900}, "", Look::of(frame(markers, "markeroutwide"))).hidden();
  sensorMarker(markerLayer, "MORE2", {3276, kFarTop - 100, 3324, kFarTop}, "",
               Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");

  Layer& pickupLayer = map.objects("pickups");
  coin(pickupLayer, pickups, "coinsilver", {250, kFloorTop - 50});
  for (double x : {2500.0, 2900.0}) coin(pickupLayer, pickups, "coinsilver", {x, kFarTop - 50});

  Layer& enemies = map.objects("enemies");
  Layer& balls = map.objects("balls");
  Layer& paths = map.objects("paths");
  enemyPatrol(enemies, balls, paths,
              {.name = "guard",
               .enemy = TileRef{&enemy, enemy.animationTile("enemy1run").id},
               .floorTop = kFloorTop,
               .left = 700,
               .right = 1100,
               .seconds = 3});

  map.objects("player").animated("MAINCHAR", player, "hahmoidle", {kStartX, kStartY}).animation("hfall", false);
  buttonSheet(map.objects("buttons"), hudImages(hud));
}

}  // namespace leveldoc::levels
