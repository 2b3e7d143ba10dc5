#include "tests/levels/swr2_route.h"

namespace swr2_routes {

using namespace autopilot;

namespace {

const Patrol kPatrols[15] = {{0, 0},         {-2450, -1750}, {2700, 3200},   {3300, 3800},   {2200, 2700},
                             {-3600, -3300}, {3500, 3800},   {3950, 4250},   {1700, 2000},   {1200, 1450},
                             {-1750, -1450}, {-2450, -2100}, {-3000, -2750}, {-3750, -3400}, {-4600, -4250}};

Step stompOn(int k, int dir, double clear = 160) { return stomp(k, dir, kPatrols[k], clear); }

// A slide or a drop: into it, then wait, with nothing held, until its end frees the buttons
// and the player stands again.
Route slideDown(int dir) {
  return {holdUntil(dir, flag("slidecoll", true, 6000)), release(), waitFor(flag("slidecoll", false, 12000)), settle(),
          waitFor(atRest(12000))};
}

}  // namespace

Route clearRun() {
  Route r = {settle(), stompOn(5, 1), jumpPast(-3230, 1), settle()};  // over the pit
  r = then(r, {stompOn(1, 1, 200), runTo(-1250)});
  r = then(r, slideDown(1));  // the right ramp, in the first wind
  r = then(r, {jumpPast(2200, 1), settle(), stompOn(2, 1, 200), stompOn(6, 1), stompOn(7, 1)});
  r = then(r, slideDown(1));  // the shaft
  r = then(r, {stompOn(3, -1, 200), stompOn(4, -1, 200), stompOn(8, -1), stompOn(9, -1)});
  r = then(r, slideDown(-1));  // the left ramp
  r = then(r, {runTo(-1000), jumpPast(-1040, -1), settle(), stompOn(10, -1), stompOn(11, -1)});
  r = then(r, slideDown(-1));  // the first drop
  r = then(r, {stompOn(12, -1), stompOn(13, -1)});
  r = then(r, slideDown(-1));  // the second drop
  r = then(r, {stompOn(14, -1), runTo(-4776), waitFor(runOver(2000))});
  return r;
}

// Hurt by enemy 5, then on through it, a sensor for a while, into the pit.
Route failRun() {
  return {settle(), holdUntil(1, flag("cvisible", true, 6000)), waitMs(500), holdUntil(1, runOver(6000)), waitMs(2000)};
}

Route challengeClearRun() { return clearRun(); }

// The one life into enemy 5.
Route challengeFailRun() { return {settle(), holdUntil(1, runOver(6000)), waitMs(2000)}; }

}  // namespace swr2_routes
