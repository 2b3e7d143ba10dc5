/*
 * Builds the autopilot's runs through this level as lists of steps that then() joins end to end.
 * The steps wait on the player's place or the game's state, not on a fixed total time. Each one
 * starts where the last left the player, so their order is that of the course, left to right, and
 * a step moved or dropped upsets those after it.
 */
#include "tests/levels/spc1_route.h"

namespace spc1_routes {

using namespace autopilot;

namespace {

// Entry 0 is a filler, so that an enemy's number is its index: stompOn(7, 1) reads {350, 650}.
const Patrol kPatrols[18] = {{0, 0},         {1020, 1380},   {3600, 4000},   {9950, 10350},  {5350, 5750},  {11300, 11700},
                             {6300, 6700},   {350, 650},     {4250, 4400},   {5850, 6050},   {6850, 7050},  {10550, 10800},
                             {12350, 12600}, {14050, 14300}, {14500, 14750}, {1650, 1950},   {14900, 15050}, {7350, 7650}};

Step stompOn(int k, int dir, double clear = 160) { return stomp(k, dir, kPatrols[k], clear); }

// Over a roller or the pit on the bottom: a running jump, let go once past.
Route over(double from, double past) { return {jumpPast(from, 1), holdUntil(1, playerPast(past, 1, 2000)), release(), settle()}; }

// The corridor's rollers teleport up to 2355 as the beacons go dark.
Until rollersUp() { return spriteAt("DEFAULTOVER", 5, 2355, -1, 10, 6000); }

}  // namespace

Route clearRun() {
  Route r = {settle(), stompOn(7, 1)};
  r = then(r, upTo(880, 990));
  r = then(r, {stompOn(1, 1, 200), runTo(1520), settle(), stompOn(15, 1)});
  // Nine climbs 100 apart, from 2365 to 3165.
  for (int k = 1; k <= 9; ++k) r = then(r, upThrough(2365 + 100.0 * (k - 1)));
  r = then(r, upTo(3280, 3400));
  r = then(r, {runTo(3520), jump(), settle(), stompOn(2, 1, 200), stompOn(8, 1)});
  for (int k = 1; k <= 5; ++k) r = then(r, upThrough(4565 + 100.0 * (k - 1)));
  r = then(r, upTo(5080, 5200));
  r = then(r, {stompOn(4, 1, 200), stompOn(9, 1)});
  r = then(r, upTo(6060, 6170));
  r = then(r, {stompOn(6, 1, 200), stompOn(10, 1), stompOn(17, 1)});
  r = then(r, {
                  holdUntil(1, flag("crateslide", true, 6000)),  // into the shaft's hole
                  release(),
                  waitFor(playerPast(8450, 1, 30000)),  // four slides down, out through the door
                  waitFor(atRest(6000)),                // against the bumper
              });
  r = then(r, upTo(8570, 8700));
  // The rollers are waited for twice, once before each stretch of the corridor.
  r = then(r, {waitFor(rollersUp()), runTo(9250), waitFor(rollersUp()), runTo(9860), stompOn(3, 1, 200), stompOn(11, 1),
               runTo(11080), settle()});
  r = then(r, {stompOn(5, 1, 200)});
  r = then(r, over(11880, 12120));
  r = then(r, {stompOn(12, 1)});
  r = then(r, over(12830, 13080));
  r = then(r, over(13540, 13960));
  r = then(r, {stompOn(13, 1), stompOn(14, 1), stompOn(16, 1), runTo(15250), waitFor(runOver(2000))});
  return r;
}

Route failRun() { return intoTheFirstEnemy(2); }

Route challengeClearRun() { return clearRun(); }

// One life to lose here, where failRun() has two.
Route challengeFailRun() { return intoTheFirstEnemy(1); }

}  // namespace spc1_routes
