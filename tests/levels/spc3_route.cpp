#include "tests/levels/spc3_route.h"

namespace spc3_routes {

using namespace autopilot;

namespace {

const Patrol kPatrols[16] = {{0, 0},         {850, 1200},    {1650, 2000},   {9900, 10300},  {3000, 3400},  {5000, 5400},
                             {6800, 7200},   {100, 400},     {3750, 4050},   {5750, 6050},   {7550, 7750},  {9000, 9300},
                             {11400, 11600}, {12150, 12400}, {12700, 12950}, {13300, 13450}};

Step stompOn(int k, int dir, double clear = 160) { return stomp(k, dir, kPatrols[k], clear); }

// Straight up a tower of `boards` boards at x, then over onto the deck to the right.
Route tower(double x, int boards, double deckEdge) {
  Route r;
  for (int k = 1; k <= boards; ++k) r = then(r, upThrough(x));
  return then(r, upTo(x + 35, deckEdge + 30));
}

}  // namespace

Route clearRun() {
  Route r = {settle(), stompOn(7, 1)};
  r = then(r, upTo(700, 830));
  r = then(r, {stompOn(1, 1, 200), runTo(1425), settle()});
  r = then(r, upTo(1500, 1630));
  r = then(r, {stompOn(2, 1, 200), settle()});
  r = then(r, tower(2495, 9, 2700));
  r = then(r, {stompOn(4, 1, 200), stompOn(8, 1)});
  r = then(r, tower(4465, 15, 4650));
  r = then(r, {stompOn(5, 1, 200), stompOn(9, 1)});
  r = then(r, tower(6365, 7, 6550));
  r = then(r, {stompOn(6, 1, 200), stompOn(10, 1)});
  r = then(r, {
                  holdUntil(1, flag("crateslide", true, 8000)),  // past the key and the gate, onto the ramp
                  release(),
                  waitFor(playerPast(9500, 1, 20000)),   // down the first ramp
                  waitFor(playerPast(8800, -1, 20000)),  // and back down the second
                  waitFor(grounded(10000)),              // on the shaft's floor
                  settle(),
              });
  r = then(r, {stompOn(11, 1), stompOn(3, 1, 200), runTo(11100), settle(), runTo(11300), settle()});
  r = then(r, {stompOn(12, 1), runTo(11800), settle(), stompOn(13, 1), stompOn(14, 1), stompOn(15, 1), runTo(13650), waitFor(runOver(2000))});
  return r;
}

Route failRun() { return intoTheFirstEnemy(2); }

Route challengeClearRun() { return clearRun(); }

Route challengeFailRun() { return intoTheFirstEnemy(1); }

}  // namespace spc3_routes
