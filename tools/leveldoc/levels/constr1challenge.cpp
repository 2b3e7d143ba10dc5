// Level 8, challenge mode: the normal course with gold coins, played on one life, and a red
// gate across the second yard between the last enemy and the goal. Its key lies at the top
// deck's far end, just before the drop into the shaft, so a player who slides down without it
// finds the gate shut and no way back: the key is on the way.
//
// The gate is three CHALLENGE sprites in the order the level indexes them: 1 the gate, a body
// taller than any jump, which stays standing once opened; 2 the green bar the key shows; 3 the
// key.
#include "tools/leveldoc/levels/constr1_course.h"

namespace leveldoc::levels {

void constr1challenge(Map& map) {
  const Constr1Course course = constr1Course(map, Constr1Look{"coingold", SheetRole::goldMark});

  const Tileset& gates = map.tileset("gates");
  const Tileset& pickups = map.tileset("pickups");

  Layer& gate = map.objects("gate");
  const double height = 580;
  gate.tile("CHALLENGE", frame(gates, "gate_red"), {course.gateX, course.ground - height / 2})
      .size(40, height)
      .staticBody()
      .name("gate");
  gate.tile("CHALLENGE", frame(gates, "gatewide_green"), {course.gateX, course.ground - height - 12}).hidden().name("open");
  gate.tile("CHALLENGE", frame(pickups, "key_red"), {course.keyX, course.topDeckTop - 45})
      .scale(1.5)
      .staticBody()
      .sensor()
      .name("key");
}

}  // namespace leveldoc::levels
