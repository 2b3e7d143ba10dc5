#include "tests/levels/spc6_route.h"

namespace spc6_routes {

using namespace autopilot;

namespace {

constexpr double kStairs = 2240, kStep = 150;

// Up one step of the staircase: straight up from just before its face, across near the top.
Route stepUp(double face) { return {jumpAt(face - 40), waitMs(450), holdUntil(1, playerPast(face + 40, 1, 2000)), settle()}; }

}  // namespace

Route clearRun() {
  // The low bridges crumble behind a player who never stops on one.
  Route r = {settle(), holdUntil(1, playerPast(kStairs + 60, 1, 10000))};
  for (int j = 1; j <= 7; ++j) r = then(r, stepUp(kStairs + kStep * j));
  r = then(r, {holdUntil(1, playerPast(6600, 1, 10000)), settle()});
  r = then(r, {jumpAt(6650), waitMs(1000), settle()});  // the gold coin, straight up
  // Onto the ramp; the slide ignores the directions until its end marker, so the run to the
  // goal is a fresh press after it.
  return then(r, {runTo(7000), waitFor(flag("slidecoll", false, 8000)), runTo(9800), waitFor(runOver(4000))});
}

// Up onto the shelf behind the start, into enemy 2.
Route failRun() { return {settle(), jumpAt(-620), waitMs(400), holdUntil(-1, runOver(8000)), waitMs(2500)}; }

}  // namespace spc6_routes
