#include "tests/levels/mallp1_route.h"

namespace mallp1_routes {

using namespace autopilot;

namespace {

const Patrol kPatrols[12] = {{0, 0},       {1000, 1400}, {2300, 2700}, {10400, 10800}, {4200, 4620},   {5150, 5700},
                             {250, 600},   {1650, 1950}, {4300, 4800}, {7900, 8300},   {8900, 9300},   {11150, 11500}};

Step stompOn(int k, int dir, double clear = 160) { return stomp(k, dir, kPatrols[k], clear); }

// Up a floor: run to x, jump, hold right until over the next floor, let go and land.
Route upTo(double x, double over) {
  return {jumpAt(x), holdUntil(1, playerPast(over, 1, 1500)), release(), waitMs(600), settle()};
}

}  // namespace

Route clearRun() {
  Route r = {settle(), stompOn(6, 1, 120)};
  r = then(r, upTo(820, 950));  // stage 1
  r = then(r, {stompOn(1, 1, 100), runTo(1560), settle(), stompOn(7, 1, 120)});
  r = then(r, upTo(2120, 2250));  // stage 2
  r = then(r, {stompOn(2, 1, 100)});
  r = then(r, upTo(2780, 2990));   // the stair's first step: the heart
  r = then(r, upTo(3090, 3220));   // the mover
  r = then(r, upTo(3280, 3400));
  r = then(r, upTo(3520, 3640));
  r = then(r, upTo(3760, 3880));
  r = then(r, upTo(4000, 4130));   // the mezzanine
  r = then(r, {stompOn(4, 1, 60)});
  r = then(r, upTo(4650, 4730));   // the coin's ledge
  r = then(r, {runTo(4900), settle(), stompOn(5, 1, 120), runTo(6300), settle()});
  r = then(r, {runTo(7000), stompOn(9, 1, 120), stompOn(10, 1, 120)});  // the hall, past the trigger
  r = then(r, upTo(10220, 10350));  // stage 3
  r = then(r, {stompOn(3, 1, 100), runTo(10960), settle(), stompOn(11, 1, 120), runTo(11900), waitFor(runOver(2000))});
  return r;
}

// Into enemy 6 twice: the first touch hurts, the next after the hurt window defeats.
Route failRun() {
  return {settle(), holdUntil(1, flag("cvisible", true, 6000)), waitMs(2500), runBy(-200), holdUntil(1, runOver(6000)),
          waitMs(2000)};
}

Route challengeClearRun() { return clearRun(); }

Route challengeFailRun() { return {settle(), holdUntil(1, runOver(6000)), waitMs(2000)}; }

}  // namespace mallp1_routes
