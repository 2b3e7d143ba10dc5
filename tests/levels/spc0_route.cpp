#include "tests/levels/spc0_route.h"

namespace spc0_routes {

using namespace autopilot;

const Patrol kPatrols[7] = {{0, 0},         {3590, 3820},   {6050, 6280}, {8510, 8740},
                            {9450, 9580},   {10890, 11120}, {14930, 15230}};

namespace {

Step stompOn(int k, double clear = 160) { return stomp(k, 1, kPatrols[k], clear); }

// A jump across a gap to the right: from x, held right until past `over`, then down. The
// floors of a run step down, so the player may reach x in a drop: it lands first.
Route leap(double x, double over) {
  return {runTo(x), settle(), jump(), holdUntil(1, playerPast(over, 1, 2000)), settle()};
}

// The slow floors 36 to 46: 180 wide, 130 apart.
double slowLeft(int k) { return 11370 + 310.0 * (k - 36); }

Route toTheLastIsland() {
  Route r = {settle()};
  r = then(r, leap(1440, 1700));   // onto floors 1 to 5
  r = then(r, leap(2340, 2600));   // floors 6 to 10, the first coin
  r = then(r, leap(3260, 3520));   // the first island
  r = then(r, {stompOn(1, 60)});
  r = then(r, leap(3880, 4120));   // floors 11 to 15
  r = then(r, leap(4780, 5040));   // floors 16 to 20
  r = then(r, leap(5700, 5980));   // the second island, through the reveal's trigger
  r = then(r, {stompOn(2, 60)});
  r = then(r, leap(6340, 6580));   // floors 21 to 25, the second coin
  r = then(r, leap(7240, 7500));   // floors 26 to 30
  r = then(r, leap(8160, 8440));   // the third island
  r = then(r, {stompOn(3, 60)});
  // Down the ramp: the slide carries the player onto the fourth island.
  r = then(r, {holdUntil(1, playerPast(8900, 1, 2000)), waitFor(grounded(3000)), waitMs(300), settle()});
  r = then(r, {stompOn(4, 40)});
  r = then(r, leap(9640, 9880));   // floors 31 to 35, the third coin
  r = then(r, leap(10540, 10800));  // the fifth island
  r = then(r, {stompOn(5, 60)});
  r = then(r, leap(11190, slowLeft(36) + 50));
  for (int k = 36; k < 46; ++k) r = then(r, leap(slowLeft(k) + 140, slowLeft(k + 1) + 50));
  r = then(r, leap(slowLeft(46) + 140, 14840));  // the last island
  return then(r, {stompOn(6, 60)});
}

}  // namespace

Route clearRun() { return then(toTheLastIsland(), {runTo(15420), waitFor(runOver(3000))}); }

Route challengeClearRun() {
  // Onto the rising floor, up with it until the ledge is a short hop, and across to the goal.
  Route r = then(toTheLastIsland(), {runTo(15560), settle(), waitFor(spriteAt("CAR", 176, 300, -1, 12, 6000))});
  r = then(r, leap(15560, 15760));
  return then(r, {runTo(16030), waitFor(runOver(3000))});
}

Route failRun(int lives) {
  Route r = {settle()};
  r = then(r, leap(1440, 1700));
  r = then(r, leap(2340, 2600));
  r = then(r, leap(3260, 3520));
  return then(r, intoTheFirstEnemy(lives));
}

}  // namespace spc0_routes
