// Level 9, challenge mode: the normal course with gold coins, played on one life, and two red
// gates, one where the player steps onto slab 5 and one where the bridge lands on the last
// slab. Their key lies where the player steps onto slab 3, so it is taken before either gate.
//
// The gate is seven CHALLENGE sprites in the order the level indexes them: 1 and 4 the gates'
// bodies, taller than any jump and unseen; 2 and 3 their closed pictures; 5 and 6 the open
// bars, hidden until the key; 7 the key.
#include "tools/leveldoc/levels/constr2_course.h"

namespace leveldoc::levels {

void constr2Challenge(Map& map) {
  const Constr2Course course = constr2Course(map, Constr2Look{"coingold", SheetRole::goldMark});

  const Tileset& gates = map.tileset("gates");
  const Tileset& pickups = map.tileset("pickups");

  Layer& gate = map.objects("gate");
  const double height = 300, top = course.slabTop[5];  // higher than a jump takes the player's head
  const double at[2] = {course.slabLeft[5] + 60, course.slabLeft[6] + 60};
  gate.rect("CHALLENGE", {at[0] - 20, top - height, at[0] + 20, top}).staticBody().name("gate1");
  for (double gx : at) gate.tile("CHALLENGE", frame(gates, "gate_red"), {gx, top - height / 2}).size(40, height);
  gate.rect("CHALLENGE", {at[1] - 20, top - height, at[1] + 20, top}).staticBody().name("gate2");
  for (double gx : at) gate.tile("CHALLENGE", frame(gates, "gatewide_green"), {gx, top - height - 12}).hidden();
  gate.tile("CHALLENGE", frame(pickups, "key_red"), {course.slabLeft[3] + 160, course.slabTop[3] - 45})
      .scale(1.5)
      .staticBody()
      .sensor()
      .name("key");
}

}  // namespace leveldoc::levels
