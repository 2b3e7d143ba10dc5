#include "tests/levels/urb3_route.h"

namespace urb3_routes {

using namespace autopilot;

namespace {

const Patrol kPatrols[13] = {{0, 0},       {8100, 8450}, {9650, 10050}, {5450, 5850}, {1300, 1700},
                             {3500, 3950}, {0, 400},     {2150, 2400},  {6450, 6650}, {9000, 9300},
                             {10620, 10850}, {6850, 7100}, {11050, 11200}};

Step stompOn(int k, double clear = 100) { return stomp(k, 1, kPatrols[k], clear); }

// Up a floor: run to x, jump, hold right until over the next floor, let go and land. The
// foot sensor meets a one-way floor on the way up too, so the landing waits for the fall.
Route upTo(double x, double over) {
  return {jumpAt(x), holdUntil(1, playerPast(over, 1, 1500)), release(), waitMs(600), settle()};
}

// A coin over the floor: a jump on the spot under it.
Route jumpFor(double x) { return {runTo(x), jump(), waitMs(600), settle()}; }

}  // namespace

Route clearRun() {
  Route r = {settle(), stompOn(6), runTo(1150), settle(), stompOn(4)};
  r = then(r, jumpFor(1900));  // silver 1
  r = then(r, {stompOn(7), runTo(3150), settle()});
  r = then(r, jumpFor(3150));      // gold 1
  r = then(r, upTo(3250, 3340));   // the low block
  r = then(r, {stompOn(5)});
  // The balconies: onto each floor short of its railing, then in behind it (silver 2 on the
  // third).
  for (int i = 0; i < 4; ++i) {
    const double floor = 4180 + 245.0 * i;
    r = then(r, upTo(i == 0 ? 4100 : floor - 95, floor + 20));
    r = then(r, {runTo(floor + 150)});
  }
  r = then(r, upTo(5075, 5220));   // roof B
  r = then(r, {stompOn(3), runTo(6350), settle(), stompOn(8), stompOn(11)});
  r = then(r, upTo(7250, 7380));   // the stair
  r = then(r, upTo(7450, 7580));
  r = then(r, upTo(7650, 7780));   // gold 2
  r = then(r, upTo(7850, 7990));   // roof D
  r = then(r, {stompOn(1), runTo(8950), settle(), stompOn(9)});
  r = then(r, upTo(9440, 9560));   // roof F, silver 3
  r = then(r, {stompOn(2), runTo(10540), settle(), stompOn(10)});
  r = then(r, jumpFor(10950));     // gold 3
  r = then(r, {stompOn(12), runTo(11300), waitFor(runOver(2000))});
  return r;
}

// Into enemy 6, whose touch hurts; on to the right after the hurt window, where the next
// enemy met (enemy 4, past the first bridge) defeats.
Route failRun() {
  return {settle(), holdUntil(1, flag("cvisible", true, 6000)), waitMs(2500), runBy(-200), holdUntil(1, runOver(6000)),
          waitMs(2000)};
}

Route challengeClearRun() { return clearRun(); }

// One life: the first enemy defeats.
Route challengeFailRun() { return {settle(), holdUntil(1, runOver(6000)), waitMs(2000)}; }

}  // namespace urb3_routes
