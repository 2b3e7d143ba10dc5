#include "tests/levels/urb2_route.h"

namespace urb2_routes {

using namespace autopilot;

namespace {

const Patrol kPatrols[12] = {{0, 0},         {1790, 2250},  {7340, 7640}, {8800, 9240}, {10240, 10640}, {11220, 11640},
                             {150, 550},     {3700, 4100},  {4800, 5150}, {8100, 8290}, {9700, 9900},   {12080, 12250}};

Step stompOn(int k, int dir, double clear = 160) { return stomp(k, dir, kPatrols[k], clear); }

// Up a floor: run to x, jump, hold right until over the next floor, let go and land. The
// foot sensor meets a one-way floor on the way up too, so the landing waits for the fall.
Route upTo(double x, double over) {
  return {jumpAt(x), holdUntil(1, playerPast(over, 1, 1500)), release(), waitMs(600), settle()};
}

// The whole course; `gold` adds the twin's coins off the way.
Route courseRun(bool gold) {
  Route r = {settle(), stompOn(6, 1, 120)};
  r = then(r, upTo(700, 850));    // onto car 1: silver 1
  r = then(r, upTo(900, 1200));   // the first ledge
  r = then(r, upTo(1290, 1380));
  r = then(r, upTo(1480, 1570));
  r = then(r, upTo(1670, 1760));  // block 1
  r = then(r, {stompOn(1, 1, 60)});
  r = then(r, upTo(2300, 2390));  // the ledge, then the chute roof with the heart
  r = then(r, upTo(2490, 2580));
  r = then(r, {runTo(3000)});
  r = then(r, upTo(3020, 3100));  // silver 2
  r = then(r, {
                  holdUntil(1, flag("crateslide", true, 4000)),  // off the roof's end, down the slide
                  release(),
                  waitFor(flag("slidecoll", false, 4000)),
                  settle(),
                  waitFor(atRest(3000)),
                  stompOn(7, 1, 120),
                  runTo(4700),  // over bridge 1 before it gives way
                  settle(),
                  stompOn(8, 1, 120),
              });
  if (gold) {
    r = then(r, upTo(5230, 5320));  // onto bridge 2's first piece
    r = then(r, upTo(5420, 5720));  // from its second onto the ledge: gold 2
  }
  r = then(r, {runTo(5900)});
  for (int i = 0; i < 7; ++i) r = then(r, upTo(5920 + 180.0 * i, 5980 + 180.0 * i));  // the stairs
  r = then(r, upTo(7170, 7240));  // roof 1
  r = then(r, {stompOn(2, 1, 60), runTo(8000), settle(), stompOn(9, 1, 40)});
  r = then(r, upTo(8300, 8370));
  r = then(r, upTo(8470, 8560));
  r = then(r, {runTo(8600)});     // silver 3
  r = then(r, upTo(8660, 8740));  // roof 3, in the wind
  r = then(r, {stompOn(3, 1, 60), runTo(9620), settle(), stompOn(10, 1, 60)});
  r = then(r, upTo(9900, 9960));   // the ledge over roof 4
  r = then(r, upTo(10070, 10150));  // roof 5
  r = then(r, {stompOn(4, 1, 60), runTo(11050), settle()});
  r = then(r, upTo(11060, 11130));  // roof 6
  r = then(r, {stompOn(5, 1, 60), runTo(12000), settle(), stompOn(11, 1, 60)});
  if (gold) r = then(r, then({runTo(12620), settle()}, upTo(12650, 12740)));  // the ledge by the goal: gold 3
  return then(r, {runTo(13100), waitFor(runOver(2000))});
}

}  // namespace

Route clearRun() { return courseRun(false); }

// Into enemy 6 twice: the first touch hurts, the next after the hurt window defeats.
Route failRun() {
  return {settle(),
          holdUntil(1, flag("cvisible", true, 6000)),
          waitMs(2500),
          runBy(-200),
          holdUntil(1, runOver(6000)),
          waitMs(2000)};
}

Route challengeClearRun() { return courseRun(true); }

Route challengeFailRun() { return {settle(), holdUntil(1, runOver(6000)), waitMs(2000)}; }

}  // namespace urb2_routes
