#include "tests/levels/spc4_route.h"

#include <string>

namespace spc4_routes {

using namespace autopilot;

namespace {

const Patrol kPatrols[16] = {{0, 0},         {2950, 3300},   {4200, 4450},   {5450, 5800},   {12700, 13000}, {14000, 14300},
                             {13350, 13700}, {150, 450},     {4750, 4950},   {6000, 6150},   {8150, 8350},   {13350, 13600},
                             {14550, 14750}, {12600, 12850}, {1000, 1300},   {8600, 8800}};

Step stompOn(int k, int dir, double clear = 160) { return stomp(k, dir, kPatrols[k], clear); }

// A hop from the platform underfoot to the one whose centre is x: straight up first, so the
// next one, higher, is cleared from above, then across and down onto it.
Route hopTo(double x, double upMs) {
  return {jump(), waitMs(upMs), holdUntil(1, playerPast(x, 1, 1500)), release(), settle()};
}

// Straight up a ladder of `boards` boards at x, then over onto the deck to the right.
Route ladder(double x, int boards, double deckEdge) {
  Route r;
  for (int k = 1; k <= boards; ++k) r = then(r, upThrough(x));
  return then(r, upTo(x + 35, deckEdge + 30));
}

}  // namespace

Route clearRun() {
  Route r = {settle(), stompOn(7, 1), stompOn(14, 1), runTo(1760), settle()};  // the wind, the heart and the first coin
  r = then(r, hopTo(1980, 0));                                                  // the slow platforms
  r = then(r, hopTo(2380, 0));
  r = then(r, hopTo(2780, 300));
  // Enemy 1 twice: its attack waited out clear of its ball, then the second stomp from behind.
  r = then(r, {stompOn(1, 1, 200), runTo(3600), waitMs(4500), stompOn(1, -1, 200)});
  r = then(r, ladder(3895, 6, 4100));
  r = then(r, {stompOn(2, 1, 200), stompOn(8, 1), runTo(5200), settle()});  // the second coin, then down
  r = then(r, {stompOn(3, 1, 200), stompOn(9, 1)});
  // The switch sinks the bridge: the pit is jumped.
  r = then(r, {runTo(6300), jumpAt(6370), holdUntil(1, playerPast(7080, 1, 2000)), release(), settle()});
  r = then(r, overRoller("DEFAULTOVER", 1, 7100, 7830));
  r = then(r, {stompOn(10, 1), stompOn(15, 1), runTo(8970), settle()});
  for (int i = 1; i <= 15; ++i) r = then(r, hopTo(9110 + 210.0 * (i - 1), 450));  // the stair
  r = then(r, hopTo(12420, 450));
  r = then(r, {stompOn(4, 1, 200), stompOn(11, 1, 80)});
  r = then(r, upTo(13690, 13790));
  r = then(r, {stompOn(5, 1, 200), stompOn(12, 1)});
  r = then(r, {holdUntil(1, flag("crateslide", true, 4000)), release(),  // the third coin, into the shaft
               waitFor(flag("slidecoll", false, 10000)), settle(), waitFor(atRest(3000))});
  r = then(r, {stompOn(6, -1, 200), stompOn(13, -1), runTo(12440), waitFor(runOver(2000))});
  return r;
}

Route failRun() { return intoTheFirstEnemy(2); }

Route challengeClearRun() { return clearRun(); }

Route challengeFailRun() { return intoTheFirstEnemy(1); }

}  // namespace spc4_routes
