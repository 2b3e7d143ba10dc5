#include "tests/levels/dt4_route.h"

namespace dt4_routes {

using namespace autopilot;

namespace {

const Patrol kPatrols[18] = {{0, 0},         {3300, 4000},   {5200, 5900},   {13900, 14600}, {12200, 12800},
                             {19900, 20400}, {1300, 1700},   {6400, 6900},   {8300, 8700},   {9300, 9700},
                             {13050, 13400}, {15000, 15400}, {20900, 21300}, {-250, 100},    {4200, 4450},
                             {21700, 22100}, {23500, 23900}, {24400, 24900}};

Step stompOn(int k, int dir, double clear = 160) { return stomp(k, dir, kPatrols[k], clear); }

// Straight up through the board overhead, landing on it.
Route upThrough(double x) { return {runTo(x), settle(), jump(), waitFor(airborne(500)), waitMs(700), settle()}; }

// Across to the right: run to x, jump, hold right until past `over`, land.
Route across(double x, double over) {
  return {jumpAt(x), holdUntil(1, playerPast(over, 1, 2000)), release(), waitFor(grounded(4000)), settle()};
}

}  // namespace

Route clearRun() {
  Route r = {settle(), stompOn(6, 1)};
  r = then(r, across(2450, 2660));  // the pit ledge and coin 1
  r = then(r, across(2720, 2960));  // down into the hall
  r = then(r, {stompOn(1, 1, 300), stompOn(14, 1)});
  r = then(r, across(4520, 4760));  // up onto the roof
  r = then(r, {stompOn(2, 1, 300), stompOn(7, 1)});
  r = then(r, across(7380, 7860));  // over the gap into the gallery and the wind
  r = then(r, {stompOn(8, 1, 200)});
  r = then(r, upThrough(9030));  // coin 2
  r = then(r, {runTo(9180), settle(), stompOn(9, 1)});
  r = then(r, {holdUntil(1, flag("crateslide", true, 5000)), release(), waitFor(grounded(6000)), waitFor(atRest(6000)),
               settle()});
  r = then(r, {runTo(11900), settle(), stompOn(4, 1, 300), stompOn(10, 1)});
  r = then(r, {runTo(13600), settle(), stompOn(3, 1, 300), stompOn(11, 1)});
  for (int k = 0; k < 24; ++k) r = then(r, upThrough(16000 + 65 + 130.0 * k));
  // Up from the last board onto the roof garden beside it, rising clear of its edge first.
  r = then(r, {runTo(19100), settle(), jump(), waitMs(450), holdUntil(1, playerPast(19330, 1, 2000)), release(),
               waitFor(grounded(3000)), settle()});
  r = then(r, {stompOn(5, 1, 200)});
  r = then(r, upThrough(20630));  // coin 3
  r = then(r, {runTo(20760), settle(), stompOn(12, 1), stompOn(15, 1)});
  r = then(r, across(22350, 22950));  // over the last gap
  return then(r, {stompOn(16, 1), stompOn(17, 1), runTo(25500), waitFor(runOver(3000))});
}

// Into enemy 6, which costs a life, then on through it while it is passable and off the
// street into the first pit, under the ledge.
Route failRun() {
  return {settle(), holdUntil(1, flag("cvisible", true, 6000)), release(), waitMs(800), holdUntil(1, runOver(8000)),
          waitMs(2000)};
}

// The gold coins lie where the silver ones do, so the twin's run is the same.
Route challengeClearRun() { return clearRun(); }

// On its one life the first touch of enemy 6 ends the run.
Route challengeFailRun() { return {settle(), holdUntil(1, runOver(8000)), waitMs(2000)}; }

}  // namespace dt4_routes
