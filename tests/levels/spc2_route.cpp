#include "tests/levels/spc2_route.h"

#include "tools/leveldoc/levels/spc2b_course.h"

namespace spc2_routes {

using namespace autopilot;
using namespace leveldoc::levels;

Route clearRun() {
  Route r = {settle()};
  for (int d = 0; d < 6; ++d) {
    // The enemy first (the first stomp sets off its ball, out of the way behind the player),
    // then along the deck through the doors the key just opened.
    r = then(r, {stomp(kSpc2DeckEnemy[d], 1, {spc2PatrolLeft(d), spc2PatrolRight(d)}, 200)});
    if (d == 5) break;
    for (int k = 1; k <= spc2Boards(d); ++k) r = then(r, upThrough(spc2BoardLeft(d, k) + 65));
    const double last = spc2BoardLeft(d, spc2Boards(d));
    r = then(r, upTo(last + 180, last + 300));
  }
  r = then(r, {
                  holdUntil(1, flag("crateslide", true, 6000)),  // off the summit onto the ramp
                  release(),
                  waitFor(playerPast(spc2RampFootX(), 1, 12000)),
                  settle(),
                  runTo(spc2GoalX()),
                  waitFor(runOver(3000)),
              });
  return r;
}

Route clearIntoTheStoryRun() {
  // A moment on the clear screen, its quit, and on past the story's writes.
  return then(clearRun(), {waitMs(1000), tap(Hud::quit), waitFor(inScene("story4ao", 3000)), waitMs(1000)});
}

Route failRun(int lives) { return intoTheFirstEnemy(lives); }

}  // namespace spc2_routes
