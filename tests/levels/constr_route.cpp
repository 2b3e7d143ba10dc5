#include "tests/levels/constr_route.h"

namespace constr_routes {

using namespace autopilot;

namespace {

const Patrol kPatrols[17] = {{0, 0},         {1150, 1520},  {2850, 3220},  {6450, 7000},  {8100, 8800},  {3550, 3900},
                             {300, 650},     {1850, 2200},  {5950, 6250},  {9100, 9550},  {8700, 9100},  {9500, 9900},
                             {10250, 10600}, {11100, 11400}, {11650, 12000}, {12200, 12550}, {4950, 5500}};

Step stompOn(int k, int dir, double clear = 160) { return stomp(k, dir, kPatrols[k], clear); }

}  // namespace

Route clearRun() {
  Route r = {settle(), stompOn(6, 1)};
  r = then(r, upTo(760, 830));  // onto the first plinth
  r = then(r, {stompOn(1, 1, 200), stompOn(7, 1)});
  r = then(r, upTo(2320, 2400));  // the ledge with coin 1
  r = then(r, {runTo(2660), settle(), stompOn(2, 1, 200), stompOn(5, 1)});
  r = then(r, upThrough(4200));  // the scaffold, board by board
  for (int k = 1; k <= 11; ++k) r = then(r, upThrough(4295 + 130.0 * (k - 1)));
  r = then(r, upThrough(5700));  // the high deck, into the wind
  r = then(r, {runTo(5800), stompOn(8, 1, 100), stompOn(3, 1, 60)});
  r = then(r, upThrough(7150));  // coin 2 on the way up to the first step
  r = then(r, upThrough(7330));
  r = then(r, upThrough(7500));  // the top deck
  r = then(r, {stompOn(4, 1, 200), stompOn(9, 1, 100), runTo(9960)});
  r = then(r, {
                  holdUntil(1, flag("crateslide", true, 4000)),  // off the deck's end, down the chute
                  release(),
                  waitFor(flag("slidecoll", false, 6000)),
                  settle(),
                  waitFor(atRest(3000)),
                  stompOn(10, 1),
                  stompOn(11, 1),
                  stompOn(12, 1),
                  runTo(10700),
                  settle(),
              });
  r = then(r, upTo(10740, 10840));  // the last plinth
  r = then(r, {stompOn(13, 1, 0), runTo(11200), settle(), jump(), waitFor(airborne(500)), settle()});  // coin 3
  return then(r, {stompOn(14, 1), stompOn(15, 1), runTo(13050), waitFor(runOver(2000))});
}

// Into enemy 6 twice: the first touch hurts, the next after the hurt window defeats.
Route failRun() {
  return {settle(),
          holdUntil(1, flag("cvisible", true, 6000)),
          waitMs(2500),
          runBy(-200),
          holdUntil(1, runOver(6000)),
          waitMs(2000)};
}

// The key lies on the top deck on the way, so the twin's run is the same.
Route challengeClearRun() { return clearRun(); }

Route challengeFailRun() { return {settle(), holdUntil(1, runOver(6000)), waitMs(2000)}; }

}  // namespace constr_routes
