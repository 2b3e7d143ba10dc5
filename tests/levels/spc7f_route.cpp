#include "tests/levels/spc7f_route.h"

namespace spc7f_routes {

using namespace autopilot;

Route clearRun(int stomps) {
  Route r = {settle(), runTo(250), settle()};
  for (int k = 1; k <= stomps; ++k) {
    const int dir = k % 2 == 1 ? 1 : -1;
    r = then(r, {stomp(1, dir, kBossWalk, 160), settle()});
    // The boss walks, and can be stomped, again once its attack is over.
    if (k < stomps) r = then(r, {waitFor(flag("aballactive", false, 6000))});
  }
  // The win comes half a second after the last stomp.
  return then(r, {waitFor(runOver(2000))});
}

Route failRun(int lives) { return intoTheFirstEnemy(lives); }

}  // namespace spc7f_routes
