#include "tests/levels/sky2_route.h"

namespace sky2_routes {

using namespace autopilot;

const Patrol kPatrols[14] = {{0, 0},        {-4300, -3950}, {-2750, -2400}, {-1250, -950}, {300, 650},
                             {-3750, -3500}, {-2150, -1900}, {-700, -500},  {850, 1050},   {3880, 4040},
                             {5450, 5650},   {5850, 6050},   {6300, 6500},  {6700, 6880}};

namespace {

Step stompOn(int k, double clear = 160) { return stomp(k, 1, kPatrols[k], clear); }

// A jump across a gap to the right: from x, held right until past `over`, then down.
Route leap(double x, double over) { return {jumpAt(x), holdUntil(1, playerPast(over, 1, 2000)), settle()}; }

// Up a step as high as a jump allows: straight up, and across once near the top.
Route stepUp(double x, double over) { return {jumpAt(x), waitMs(450), holdUntil(1, playerPast(over, 1, 2000)), settle()}; }

// The lifts are MOVEP 1 and 2.
Route lift(std::size_t n, double from, double to, double boardX, double exitX) { return ride("MOVEP", n, from, to, boardX, exitX); }

}  // namespace

Route clearRun() {
  Route r = {settle()};
  r = then(r, leap(-5430, -5020));  // floor 1 to floor 2, over the first pit
  r = then(r, leap(-4880, -4480));  // onto enemy 1's cloud, by the heart
  r = then(r, {stompOn(1, 250), stompOn(5, 200), runTo(-3165)});
  r = then(r, lift(1, 115, -890, -3080, -2950));
  r = then(r, {settle(), stompOn(2, 250), stompOn(6, 200), runTo(-1660)});  // the first coin
  r = then(r, lift(2, -890, -1530, -1560, -1430));
  r = then(r, {settle(), stompOn(3, 250), stompOn(7, 150)});
  r = then(r, stepUp(-330, -160));  // the step, with the second coin
  r = then(r, stepUp(-60, 110));
  r = then(r, {stompOn(4, 250), stompOn(8, 60)});
  // The run zone: floors 3 to 11 crumble behind the player, who never stops on one.
  r = then(r, {holdUntil(1, playerPast(3660, 1, 10000)), settle()});
  r = then(r, {runTo(3770), stompOn(9, 80)});  // the third coin
  r = then(r, leap(4300, 4700));  // floor 12 to floor 13
  r = then(r, leap(4840, 5240));  // onto the last cloud
  return then(r, {stompOn(10, 150), stompOn(11, 150), stompOn(12, 150), stompOn(13, 80), runTo(7075),
                  waitFor(runOver(3000))});
}

Route failRun(int lives) {
  Route r = {settle()};
  r = then(r, leap(-5430, -5020));
  r = then(r, leap(-4880, -4480));
  return then(r, intoTheFirstEnemy(lives));
}

}  // namespace sky2_routes
