#include "tests/levels/dt1_route.h"

namespace dt1_routes {

using namespace autopilot;

namespace {

const Patrol kPatrols[13] = {{0, 0},       {790, 1210},   {3550, 4150}, {5750, 6300},  {10400, 10800},
                             {0, 400},     {1450, 1850},  {4600, 4950}, {6500, 6850},  {7500, 7800},
                             {7950, 8300}, {11050, 11350}, {11500, 11800}};

Step stompOn(int k, int dir, double clear = 160) { return stomp(k, dir, kPatrols[k], clear); }

// Up a floor to the right: run to x, jump, hold right until over the next floor, land.
Route upTo(double x, double over) {
  return {jumpAt(x), holdUntil(1, playerPast(over, 1, 1500)), release(), waitMs(300), settle()};
}

// Enemies 1 to 4 take two stomps: the first starts their attack, and they walk again, ready
// for the second, 5100 ms later. The wait stands back from where the ball shows.
Route twice(int k, double back, double clear) {
  return {stompOn(k, 1, 0), runBy(-back), settle(), waitMs(4600), stompOn(k, 1, clear)};
}

Route toTheFirstRoof() {
  Route r = {settle(), stompOn(5, 1)};
  r = then(r, upTo(640, 760));  // onto the stage
  r = then(r, twice(1, 150, 150));
  r = then(r, {stompOn(6, 1, 0)});
  r = then(r, upTo(1950, 2040));  // the stair, ledge by ledge (coin 1 on the fourth)
  for (int i = 1; i < 7; ++i) r = then(r, upTo(2000 + 200.0 * i - 50, 2000 + 200.0 * i + 40));
  r = then(r, upTo(3330, 3440));
  return then(r, twice(2, 250, 100));
}

// From the third roof down both ramps, the heart on the terrace between them.
Route toTheGoal() {
  Route r = {stompOn(9, 1, 100), stompOn(10, 1, 0), runTo(8450)};
  r = then(r, {
                  holdUntil(1, flag("slidecoll", true, 3000)),
                  release(),
                  waitFor(flag("slidecoll", false, 6000)),
                  settle(),
                  holdUntil(1, flag("slidecoll", true, 4000)),  // across the terrace by the heart
                  release(),
                  waitFor(flag("slidecoll", false, 6000)),
                  settle(),
                  waitFor(atRest(3000)),
                  runTo(10200),
              });
  r = then(r, upTo(10240, 10340));  // the stage with enemy 4
  r = then(r, twice(4, 95, 150));
  return then(r, {stompOn(11, 1, 100), stompOn(12, 1, 100), runTo(12100), waitFor(runOver(2000))});
}

}  // namespace

Route clearRun() {
  Route r = toTheFirstRoof();
  r = then(r, {runTo(4735), jump(), waitFor(airborne(500)), settle()});  // coin 2 over bridge 1
  r = then(r, twice(3, 250, 100));
  r = then(r, {stompOn(8, 1, 0), runTo(7155), jump(), waitFor(airborne(500)), settle()});  // coin 3 over bridge 2
  return then(r, toTheGoal());
}

Route challengeClearRun() {
  Route r = toTheFirstRoof();
  r = then(r, {runTo(4340), waitMs(600), runTo(4420), settle()});  // bridge 1 gives way ahead
  r = then(r, {stompOn(7, 1, 0), runTo(5060), settle()});          // coin 1 in the canal
  r = then(r, upTo(5040, 5140));
  r = then(r, upTo(5400, 5500));
  r = then(r, twice(3, 250, 0));
  r = then(r, {runTo(6395), jump(), waitFor(airborne(500)), settle()});  // coin 2, in the wind
  r = then(r, {stompOn(8, 1, 0), runTo(7020), settle()});               // bridge 2 takes the player down
  r = then(r, {waitMs(900), settle(), runTo(7140), settle()});          // down in the canal, coin 3
  r = then(r, upTo(7140, 7240));
  r = then(r, upTo(7260, 7360));
  return then(r, toTheGoal());
}

// Into enemy 5.
Route failRun() { return intoTheFirstEnemy(2); }

Route challengeFailRun() { return intoTheFirstEnemy(1); }

}  // namespace dt1_routes
