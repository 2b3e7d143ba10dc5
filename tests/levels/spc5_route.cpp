/*
 * Builds the scripted autopilot routes that clear this level or lose it. The clear route is one
 * long list that then() extends in order of travel, so each segment starts where the one before it
 * left the player, and moving one breaks those after it. Stomps go through one helper that finds
 * the enemy's patrol range by its number. The challenge clear reuses the normal clear route, and
 * the fail routes differ in a single argument.
 */
#include "tests/levels/spc5_route.h"

namespace spc5_routes {

using namespace autopilot;

namespace {

// Indexed by enemy number, so slot 0 is a filler: stompOn(7, 1) reads {300, 650}.
const Patrol kPatrols[11] = {{0, 0},       {6300, 6800}, {1150, 1450}, {7200, 7600}, {5050, 5550}, {9450, 9850},
                             {8250, 8650}, {300, 650},   {2950, 3250}, {9800, 10300}, {12900, 13300}};

Step stompOn(int k, int dir, double clear = 160) { return stomp(k, dir, kPatrols[k], clear); }

}  // namespace

Route clearRun() {
  Route r = {settle(), stompOn(7, 1)};
  r = then(r, upTo(760, 880));
  r = then(r, {stompOn(2, 1, 200), runTo(2900), settle(), stompOn(8, 1)});
  // Thirteen climbs 110 apart: k = 1 gives 3455 and k = 13 gives 4775.
  for (int k = 1; k <= 13; ++k) r = then(r, upThrough(3455 + 110.0 * (k - 1)));
  r = then(r, {runTo(5000), settle(), stompOn(4, 1, 200)});
  r = then(r, upThrough(5790));
  r = then(r, upThrough(5930));
  r = then(r, upTo(6040, 6150));
  r = then(r, {stompOn(1, 1, 200)});
  r = then(r, upTo(6980, 7050));
  r = then(r, {stompOn(3, 1, 200)});
  r = then(r, upTo(7780, 7880));
  r = then(r, upTo(7980, 8120));
  r = then(r, {stompOn(6, 1, 200)});
  r = then(r, upThrough(8970));
  r = then(r, upThrough(8930));
  r = then(r, upThrough(8930));
  r = then(r, upTo(9080, 9350));
  r = then(r, {stompOn(5, 1, 200)});
  r = then(r, {
                  holdUntil(1, flag("crateslide", true, 6000)),  // onto the plate
                  release(),
                  waitFor(playerPast(10000, -1, 20000)),  // down both slides
                  waitFor(atRest(8000)),                  // on the lower ledge
                  runTo(9380),                            // down its hole by the tower
                  settle(),
              });
  r = then(r, {stompOn(9, 1), runTo(12900), settle(), stompOn(10, 1), runTo(13900), waitFor(runOver(2000))});
  return r;
}

Route failRun() { return intoTheFirstEnemy(2); }

Route challengeClearRun() { return clearRun(); }

Route challengeFailRun() { return intoTheFirstEnemy(1); }

}  // namespace spc5_routes
