#include "tests/levels/mallp2_route.h"

namespace mallp2_routes {

using namespace autopilot;

namespace {

// Over a display car standing on the floor: jump from x and hold on past `over`.
Route hop(double x, double over) { return {jumpAt(x), holdUntil(1, playerPast(over, 1, 1500)), release(), settle()}; }

// Up onto a higher floor: as a hop, with a pause for the fall onto a one-way ledge.
Route upTo(double x, double over) {
  return {jumpAt(x), holdUntil(1, playerPast(over, 1, 1500)), release(), waitMs(600), settle()};
}

// A collapsing run: right held from its landing to past the next "notrunner", no stop.
Step run(double to) { return runTo(to); }

}  // namespace

Route clearRun() {
  Route r = {settle()};
  r = then(r, hop(-1150, -890));               // car 1
  r = then(r, {run(1060)});                     // run A onto landing 1
  r = then(r, hop(1060, 1290));                 // car 8
  r = then(r, {stomp(1, 1, {1400, 1750}, 120)});
  r = then(r, upTo(1860, 2110));                // the ledges up to landing 2
  r = then(r, upTo(2220, 2450));
  r = then(r, upTo(2560, 2790));
  r = then(r, overRoller("ABALL", 1, 2980, 3600));
  r = then(r, upTo(3640, 3720));                // car 2, then its coin's ledge
  r = then(r, upTo(3740, 3780));
  r = then(r, {runTo(4060), settle()});
  r = then(r, {run(5450)});                     // run B onto landing 3
  r = then(r, hop(5500, 5740));                 // car 3
  r = then(r, upTo(5880, 6090));
  r = then(r, upTo(6200, 6410));
  r = then(r, upTo(6520, 6730));
  // Run C onto landing 4; back over the "notrunner" marker once more, in case the floor
  // falling behind has touched the player since.
  r = then(r, {run(8222), settle(), waitMs(1500), runBy(-60), runTo(8222)});
  r = then(r, hop(8222, 8420));                 // car 4
  // The running enemy: let it finish its run, then stomp it where it stands.
  r = then(r, {runTo(8560), waitMs(7300), stomp(2, 1, {9750, 9750}, 120)});
  r = then(r, overRoller("ABALL", 2, 9950, 10450));
  r = then(r, {run(11960)});                    // run D onto landing 5
  r = then(r, upTo(12030, 12120));              // car 5, then its coin's ledge
  r = then(r, upTo(12150, 12190));
  r = then(r, {holdUntil(1, flag("crateslide", true, 4000)), release(), waitFor(flag("slidecoll", false, 4000)), settle(),
               waitFor(atRest(3000))});
  r = then(r, {run(15060)});                    // the atrium, zoomed out, and run E
  r = then(r, hop(15140, 15400));               // car 6
  r = then(r, overRoller("ABALL", 3, 15420, 15840));
  r = then(r, {runTo(16000), waitFor(runOver(2000))});
  return r;
}

// Into the first roller twice: the first touch hurts, the next after the safe time defeats.
Route failRun() {
  Route r = {settle()};
  r = then(r, hop(-1150, -890));
  r = then(r, {run(1060)});
  r = then(r, hop(1060, 1290));
  r = then(r, {stomp(1, 1, {1400, 1750}, 120)});
  r = then(r, upTo(1860, 2110));
  r = then(r, upTo(2220, 2450));
  r = then(r, upTo(2560, 2790));
  r = then(r, {holdUntil(1, flag("cvisible", true, 8000)), waitMs(2600), holdUntil(1, runOver(8000)), waitMs(2000)});
  return r;
}

Route challengeClearRun() { return clearRun(); }

Route challengeFailRun() {
  Route r = {settle()};
  r = then(r, hop(-1150, -890));
  r = then(r, {run(1060)});
  r = then(r, hop(1060, 1290));
  r = then(r, {holdUntil(1, runOver(8000)), waitMs(2000)});  // into enemy 1
  return r;
}

}  // namespace mallp2_routes
