/*
 * Builds the level's routes as lists of autopilot steps; nothing moves until a test plays one. The
 * full runs are joined from legs with then(), and each leg counts on the player standing where the
 * one before it stopped. toTheLastPit() ends at x 4480, climbToTheKey() comes back to 4480 and
 * overTheLastPit() jumps from there, so the climb can be put in or left out.
 */
#include "tests/levels/dt2_route.h"

namespace dt2_routes {

using namespace autopilot;

// Slot 0 is a filler, so that a slot's index is the enemy's number.
const Patrol kPatrols[13] = {{0, 0},       {1000, 1700}, {2300, 2950}, {1700, 2500}, {2200, 2800},
                             {3500, 4300}, {200, 650},   {2900, 3350}, {1500, 2300}, {700, 1300},
                             {2600, 2950}, {4950, 5500}, {5600, 6100}};

namespace {

Step stompOn(int k, int dir, double clear = 160) { return stomp(k, dir, kPatrols[k], clear); }

// The lifts are the SPAWN sprites 1 to 3.
Route lift(std::size_t n, double from, double to, double boardX, double exitX) {
  return ride("SPAWN", n, from, to, boardX, exitX);
}

}  // namespace

Route toTheLastPit() {
  Route r = {
      settle(),
      stompOn(6, 1),  // a one-stomp enemy near the start
      jumpAt(640),    // onto the ledge over the first pit, with coin 1
      holdUntil(1, playerPast(800, 1, 2000)),
      settle(),
      runTo(950),
      settle(),
      stompOn(1, 1, 200),
      jumpAt(1850),  // the second pit
      holdUntil(1, playerPast(2150, 1, 3000)),
      settle(),
      stompOn(4, 1, 200),
      stompOn(7, 1, 0),
      runTo(3410),
  };
  // Heights grow downward, so going from 250 to -1652 is a climb.
  r = then(r, lift(1, 250, -1652, 3452, 3380));
  r = then(r, {
                  settle(),
                  jumpAt(3230),  // coin 2, over the ledge
                  settle(),
                  stompOn(2, -1, 200),
                  stompOn(8, -1, 200),
                  runTo(1100),  // down the slide to the heart ledge
                  settle(),
                  waitFor(atRest(8000)),
                  runTo(-1390),
              });
  // Boarded at -1352, 300 units below where lift 1 let the player off, because the slide has
  // brought the player down.
  r = then(r, lift(2, -1352, -2558, -1434, -1370));
  r = then(r, {
                  settle(),
                  stompOn(9, 1, 150),
                  jumpAt(1500),  // coin 3
                  settle(),
                  stompOn(3, 1, 200),
                  stompOn(10, 1, 0),
                  runTo(2990),
              });
  r = then(r, lift(3, -2558, -3562, 3032, 3160));
  return then(r, {settle(), stompOn(5, 1, 200), runTo(4480)});
}

// The wait for take-off stands before settle(), which could otherwise be met by the ground the
// jump starts from.
Route climbToTheKey() { return {jump(), waitFor(airborne(500)), settle(), runTo(4420), runTo(4480)}; }

Route overTheLastPit() {
  return {
      jump(),  // the last pit, by its ledge
      holdUntil(1, playerPast(4650, 1, 2000)),
      settle(),
      jumpAt(4700),
      holdUntil(1, playerPast(4900, 1, 2000)),
      settle(),
      stompOn(11, 1, 100),
      stompOn(12, 1, 100),
      runTo(6400),
      waitFor(runOver(2000)),
  };
}

Route clearRun() { return then(toTheLastPit(), overTheLastPit()); }

Route challengeClearRun() { return then(then(toTheLastPit(), climbToTheKey()), overTheLastPit()); }

// Into enemy 6.
Route failRun() { return intoTheFirstEnemy(2); }

Route challengeFailRun() { return intoTheFirstEnemy(1); }

}  // namespace dt2_routes
