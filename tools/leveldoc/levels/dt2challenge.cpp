// Level 7, challenge mode: the normal course with gold coins, played on one life, and a
// yellow gate on the top storey between the last enemy and the goal. Its key lies on a ledge
// over the end of the first top floor, one step up from it: a player who jumps the last pit
// without it finds the gate shut and comes back over the pit ledge for it.
//
// The gate is four MORE sprites in the order the level indexes them: 1 an invisible body as
// high as the two gate pictures (taller than any jump), 2 and 3 the pictures, 4 the key.
#include "tools/leveldoc/levels/dt2_course.h"

namespace leveldoc::levels {

void dt2challenge(Map& map) {
  const Dt2Course course = dt2Course(map, Dt2Look{"coingold", SheetRole::goldMark});
  const double top = course.top;

  const Tileset& town = map.tileset("downtown");
  const Tileset& gates = map.tileset("gates");
  const Tileset& pickups = map.tileset("pickups");

  Layer& gate = map.objects("gate");
  const Look ledge = Look::of(frame(town, "ledge160"));
  Object& keyLedge = oneWayPlatform(gate, 4340, 4500, top - 100, 14, ledge).name("keyledge");

  const double gateX = 6230;
  gate.rect("MORE", Box{gateX - 14, top - 256, gateX + 14, top}).staticBody().name("gatebody");
  gate.tile("MORE", frame(gates, "gate_yellow"), {gateX, top - 64}).name("gatelow");
  gate.tile("MORE", frame(gates, "gate_yellow"), {gateX, top - 192}).name("gatehigh");
  gate.tile("MORE", frame(pickups, "key_yellow"), {4400, top - 100 - 40}).scale(1.5).staticBody().sensor().name("key");

  map.hop(*course.top1, keyLedge).hop(keyLedge, *course.topLedge);
  map.hop(*course.top2, *course.topLedge).hop(*course.topLedge, keyLedge);  // the way back for the key
}

}  // namespace leveldoc::levels
