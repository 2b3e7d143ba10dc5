#pragma once
// The challenge twin's clearing route: the normal route, with the climb onto the key ledge
// over the end of the first top floor before the last pit.
#include "tests/levels/dt2_play.h"

namespace dt2_testing {

constexpr double kChallengeGateX = 6230;

// From the right end of the first top floor straight up onto the key ledge, over the key
// and back to the ledge's right end.
inline void climbToTheKey(Autopilot& a) {
  a.jump();
  a.until([&] { return !a.grounded(); }, 500);
  a.settle();
  a.walkTo(4420);
  a.walkTo(4480);
}

inline void playChallengeToTheGoal(Autopilot& a) {
  playToTheLastPit(a);
  climbToTheKey(a);
  playOverTheLastPit(a);
}

}  // namespace dt2_testing
