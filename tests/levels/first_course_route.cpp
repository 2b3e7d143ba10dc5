#include "tests/levels/first_course_route.h"

namespace first_course_routes {

using namespace autopilot;

Route clearRun() {
  return {
      settle(),
      stomp(1, 1, {700, 1100}),  // coin 1 on the way to it
      jumpPast(1300, 1),         // the pit, at a run
      holdUntil(1, playerPast(1900, 1, 3000)),
      settle(),
      runTo(3300),  // coins 2 and 3, the goal
      waitFor(runOver(2000)),
  };
}

Route failRun() { return intoTheFirstEnemy(2); }

}  // namespace first_course_routes
