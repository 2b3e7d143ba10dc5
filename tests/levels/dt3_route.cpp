#include "tests/levels/dt3_route.h"

namespace dt3_routes {

using namespace autopilot;

namespace {

const Patrol kPatrols[19] = {{0, 0},         {2050, 2450},   {3150, 3450},   {8600, 9050},   {4750, 5050},
                             {13150, 13650}, {1200, 1550},   {5500, 5900},   {9900, 10300},  {14000, 14350},
                             {14800, 15100}, {13900, 14200}, {13450, 13700}, {13000, 13200}, {-450, -100},
                             {7300, 7700},   {9300, 9550},   {8600, 9100},   {10900, 11400}};

Step stompOn(int k, int dir, double clear = 160) { return stomp(k, dir, kPatrols[k], clear); }

// Straight up through the board overhead, landing on it.
Route upThrough(double x) { return {runTo(x), settle(), jump(), waitFor(airborne(500)), waitMs(700), settle()}; }

// Up a step to the right: run to x, jump, hold right until over the next floor, land.
Route upTo(double x, double over) {
  return {jumpAt(x), holdUntil(1, playerPast(over, 1, 1500)), release(), waitMs(600), settle()};
}

// An escape's boards, each 130 right of the last, from the street or deck under the first.
Route escape(double firstBoardLeft, int boards) {
  Route r;
  for (int k = 0; k < boards; ++k) r = then(r, upThrough(firstBoardLeft + 65 + 130.0 * k));
  return r;
}

}  // namespace

Route clearRun() {
  Route r = {settle(), stompOn(6, 1)};
  r = then(r, upTo(1830, 1910));  // onto the first plinth
  r = then(r, {stompOn(1, 1, 300), runTo(2700), settle()});
  r = then(r, upTo(2950, 3010));  // the second plinth
  r = then(r, {stompOn(2, 1, 200), runTo(3560), settle()});
  r = then(r, {jumpPast(3700, 1), waitFor(airborne(500)), settle(), release()});  // over the pit and coin 1
  r = then(r, upTo(4530, 4610));  // the third plinth
  r = then(r, {stompOn(4, 1, 300), runTo(5300), settle(), stompOn(7, 1)});
  r = then(r, escape(6300, 13));
  r = then(r, upThrough(8055));  // the middle deck, the heart
  r = then(r, {runTo(8400), stompOn(3, 1, 300), stompOn(16, 1)});
  r = then(r, {runTo(9700), settle(), jump(), waitFor(airborne(500)), settle(), stompOn(8, 1, 150)});  // coin 2
  r = then(r, escape(10600, 15));
  r = then(r, upThrough(12615));  // the high deck, into the cloud
  r = then(r, {runTo(12900), stompOn(5, 1, 300), stompOn(9, 1, 100)});
  r = then(r, {runTo(14200), settle(), jump(), waitFor(airborne(500)), settle()});  // coin 3
  r = then(r, {stompOn(10, 1, 200)});
  return then(r, {
                     holdUntil(1, flag("crateslide", true, 5000)),  // off the deck's end, down the chute
                     release(),
                     waitFor(grounded(6000)),
                     waitFor(atRest(6000)),
                     settle(),
                     stompOn(11, -1),
                     stompOn(12, -1),
                     stompOn(13, -1),
                     runTo(12900),
                     waitFor(runOver(2000)),
                 });
}

// Into enemy 6 twice: the first touch hurts, the next after the hurt window defeats.
Route failRun() {
  return {settle(), holdUntil(1, flag("cvisible", true, 6000)), waitMs(2500), runBy(-200), holdUntil(1, runOver(6000)),
          waitMs(2000)};
}

// The gold coins lie where the silver ones do, so the twin's run is the same.
Route challengeClearRun() { return clearRun(); }

Route challengeFailRun() { return {settle(), holdUntil(1, runOver(6000)), waitMs(2000)}; }

}  // namespace dt3_routes
