#include "tests/levels/urb1_route.h"

namespace urb1_routes {

using namespace autopilot;

namespace {

// Where each enemy's centre walks; the standing ones at a point.
const Patrol kPatrols[8] = {{0, 0},       {3050, 3050}, {6300, 6300}, {5250, 5250},
                            {4420, 4720}, {6580, 6920}, {7020, 7360}, {5900, 5900}};

Step stompOn(int k, int dir, double clear = 160) { return stomp(k, dir, kPatrols[k], clear); }

// Up a floor: run to x, jump, hold right until over the next floor, let go and land. The
// foot sensor meets a one-way floor on the way up too, so the landing waits for the fall.
Route upTo(double x, double over) {
  return {jumpAt(x), holdUntil(1, playerPast(over, 1, 1500)), release(), waitMs(600), settle()};
}

// The whole street; `gold` adds the twin's coins off the way.
Route streetRun(bool gold) {
  Route r = {
      settle(),
      runTo(2440),  // past the demonstration and the crowd, to car 1
      jump(),
      holdUntil(1, playerPast(2600, 1, 1500)),  // onto its roof, with silver 1
      release(),
      settle(),
      stompOn(1, 1, 200),
      runTo(3440),
  };
  r = then(r, upTo(3440, 3500));  // balcony 1
  r = then(r, upTo(3620, 3760));  // balcony 2
  if (gold) r = then(r, {runTo(3800), jump(), waitFor(airborne(500)), settle()});  // gold 1 over it
  r = then(r, upTo(3870, 4010));  // balcony 3
  r = then(r, upTo(4120, 4240));  // the roof, with the heart
  r = then(r, {
                  stompOn(4, 1, 120),
                  runTo(4740),
              });
  r = then(r, upTo(4740, 4800));  // the coin ledge: silver 2
  r = then(r, {
                  runTo(4960),
                  settle(),
                  stompOn(3, 1, 150),
                  runTo(5500),  // off the roof's end onto car 2
                  settle(),
                  stompOn(7, 1, 100),
                  runTo(6000),
              });
  r = then(r, upTo(6000, 6060));  // the low ledge, the extra heart
  r = then(r, upTo(6150, 6390));  // the high ledge over enemy 2: silver 3
  return then(r, {
                     runTo(6540),
                     settle(),
                     stompOn(5, 1, 150),
                     stompOn(6, 1, 150),
                     runTo(7500),
                     waitFor(runOver(2000)),
                 });
}

}  // namespace

Route clearRun() { return streetRun(false); }

// Over car 1 and into enemy 1: the first touch hurts, the next after the hurt window defeats.
Route failRun() {
  return {settle(),
          runTo(2440),
          jump(),
          holdUntil(1, playerPast(2560, 1, 1500)),
          release(),
          settle(),
          holdUntil(1, flag("cvisible", true, 4000)),
          waitMs(2500),
          runTo(2900),  // back off, and in again
          holdUntil(1, runOver(4000)),
          waitMs(2000)};
}

Route challengeClearRun() { return streetRun(true); }

// One life: the first touch of enemy 1 defeats.
Route challengeFailRun() {
  return {settle(),
          runTo(2440),
          jump(),
          holdUntil(1, playerPast(2560, 1, 1500)),
          release(),
          settle(),
          holdUntil(1, runOver(4000)),
          waitMs(2000)};
}

}  // namespace urb1_routes
