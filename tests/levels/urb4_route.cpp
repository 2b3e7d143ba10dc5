#include "tests/levels/urb4_route.h"

namespace urb4_routes {

using namespace autopilot;

namespace {

const Patrol kPatrols[13] = {{0, 0},       {3100, 3500}, {12700, 13100}, {7300, 7650},   {5250, 5650},   {7850, 8200}, {150, 550},
                             {1350, 1750}, {4600, 4950}, {8950, 9250},   {10150, 10500}, {11330, 11570}, {14000, 14300}};

Step stompOn(int k, double clear = 120) { return stomp(k, 1, kPatrols[k], clear); }

// Up a floor: run to x, jump, hold right until over the next floor, let go and land.
Route upTo(double x, double over) {
  return {jumpAt(x), holdUntil(1, playerPast(over, 1, 1500)), release(), waitMs(600), settle()};
}

// Off a roof's end onto its ramp, down the locked slide and out to rest in the yard.
Route slideDown() {
  return {holdUntil(1, flag("slidecoll", true, 4000)), release(), waitFor(flag("slidecoll", false, 6000)), settle(),
          waitFor(atRest(4000))};
}

// Down into an alley and up the far side.
Route acrossAlley(double floorX, double jumpX, double over) {
  Route r = {runTo(floorX), settle()};
  return then(r, upTo(jumpX, over));
}

Route upTheSteps() {
  Route r = {settle()};
  r = then(r, upTo(-390, -290));
  return then(r, upTo(-210, -110));
}

}  // namespace

Route clearRun() {
  Route r = upTheSteps();
  r = then(r, {stompOn(6)});
  r = then(r, upTo(620, 740));    // ledge A1
  r = then(r, upTo(810, 930));    // A2
  r = then(r, upTo(1000, 1120));  // roof A
  r = then(r, {stompOn(7)});
  r = then(r, slideDown());
  r = then(r, upTo(2820, 2930));  // over the kerb: silver 1
  r = then(r, {stompOn(1, 220)});  // past before its ball shows
  r = then(r, upTo(3770, 3890));  // past the pigeons' marker, ledge B1
  r = then(r, upTo(3960, 4080));
  r = then(r, upTo(4150, 4270));
  r = then(r, upTo(4340, 4460));  // roof B
  r = then(r, {stompOn(8)});
  r = then(r, upTo(5030, 5150));  // roof B2
  r = then(r, {stompOn(4, 100), jumpAt(5760), waitMs(900), settle()});  // silver 2 over the roof's end
  r = then(r, slideDown());
  r = then(r, upTo(7020, 7140));  // over the kerb
  r = then(r, {stompOn(3, 220), stompOn(5, 220)});
  r = then(r, upTo(8330, 8450));  // ledge C1
  r = then(r, upTo(8520, 8640));
  r = then(r, upTo(8710, 8830));  // roof 1
  r = then(r, {stompOn(9)});
  r = then(r, acrossAlley(9500, 9570, 9690));
  r = then(r, upTo(9930, 10050));  // roof 2b
  r = then(r, {stompOn(10)});
  r = then(r, acrossAlley(10800, 10870, 10990));  // roof 3, in the wind
  r = then(r, upTo(11180, 11300));
  r = then(r, {stompOn(11, 100)});
  r = then(r, upTo(11590, 11700));
  r = then(r, acrossAlley(12100, 12170, 12290));  // roof 4, in the cloud
  r = then(r, upTo(12480, 12600));
  r = then(r, {stompOn(2, 220)});
  r = then(r, {jumpAt(13170), waitMs(900), settle()});  // silver 3, then down the alley
  r = then(r, acrossAlley(13400, 13470, 13590));
  r = then(r, upTo(13780, 13900));  // roof 5b
  r = then(r, {stompOn(12)});
  r = then(r, acrossAlley(14600, 14670, 14790));  // roof 6
  r = then(r, {holdUntil(1, runOver(8000)), waitMs(2000)});
  return r;
}

// Into enemy 6 twice: the first touch hurts, the next after the hurt window defeats.
Route failRun() {
  return then(upTheSteps(),
              {holdUntil(1, flag("cvisible", true, 6000)), waitMs(2500), runBy(-200), holdUntil(1, runOver(6000)), waitMs(2000)});
}

Route challengeClearRun() { return clearRun(); }

Route challengeFailRun() { return then(upTheSteps(), {holdUntil(1, runOver(6000)), waitMs(2000)}); }

}  // namespace urb4_routes
