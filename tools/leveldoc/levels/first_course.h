// The first course: two floors over a pit with the fall-out zone under it, one enemy, three
// coins and the goal at the far end. The guide's level plays it in the tests, and a level that
// tools/newlevel writes starts from it, so the guide's tests hold the course a newcomer gets.
#pragma once
#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

// The start floor from x -400 to 1400, the pit, the far floor from 1800 to 3400, both with
// their tops at y 300 (content units, y down); where the player stands at the start.
constexpr double kFirstCourseFloorTop = 300;
constexpr double kFirstCourseStartX = 100, kFirstCourseStartY = kFirstCourseFloorTop - 45;

inline void firstCourse(Map& map) {
  constexpr double kFloorTop = kFirstCourseFloorTop, kStartX = kFirstCourseStartX, kStartY = kFirstCourseStartY;
  map.size(3600, 1000).background("#1b2a4a");
  const Tileset& town = map.tileset("downtown");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& hud = map.tileset("hud");

  Layer& ground = map.objects("ground");
  const Look floor = Look::of(frame(town, "floor512"));
  Object& start = solidGround(ground, -400, 1400, kFloorTop, 200, floor).name("start");
  Object& far = solidGround(ground, 1800, 3400, kFloorTop, 200, floor).name("far");

  // MORE2 1 the fall-out zone, under the whole course and as far past its ends as a jump off
  // them carries; MORE2 2 the goal at the far end.
  Layer& markerLayer = map.objects("markers");
  sensorMarker(markerLayer, "MORE2", {-1600, 800, 4600, 900}, "", Look::of(frame(markers, "markeroutwide"))).hidden();
  sensorMarker(markerLayer, "MORE2", {3276, kFloorTop - 100, 3324, kFloorTop}, "",
               Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");

  Layer& pickupLayer = map.objects("pickups");
  for (double x : {250.0, 2500.0, 2900.0}) coin(pickupLayer, pickups, "coinsilver", {x, kFloorTop - 50});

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
  map.hop(start, far);
}

}  // namespace leveldoc::levels
