#pragma once
// The challenge twin's clearing route: the normal route, with the climb onto the key ledge
// over the end of the first top floor before the last pit.
#include "tests/levels/dt2_play.h"

namespace dt2_testing {

constexpr double kChallengeGateX = 6230;

inline void playChallengeToTheGoal(Autopilot& a) {
  playToTheLastPit(a);
  a.jump();  // straight up onto the key ledge
  a.settle();
  a.walkTo(4420);  // over the key
  a.walkTo(4480);
  playOverTheLastPit(a);
}

}  // namespace dt2_testing
