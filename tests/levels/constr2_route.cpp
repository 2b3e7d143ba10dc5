#include "tests/levels/constr2_route.h"

namespace constr2_routes {

using namespace autopilot;

namespace {

// The slabs' left ends and each scaffold's first board and board count, as the document lays
// them: boards 120 apart, the first one 150 before the end of the floor under it.
constexpr double kSlab[7] = {0, 3680, 6270, 8500, 10730, 12960, 15360};
constexpr double kScaffold[6] = {0, 2000, 4830, 7420, 9650, 11880};
constexpr int kBoards[6] = {0, 13, 11, 8, 8, 8};

// Enemy K's walk: 1 to 5 on the far half of slab K, 8 to 12 on its near half.
Patrol patrol(int k) {
  if (k >= 1 && k <= 5) return {kSlab[k] + 750, kSlab[k] + 1000};
  if (k >= 8 && k <= 12) return {kSlab[k - 7] + 300, kSlab[k - 7] + 600};
  switch (k) {
    case 6: return {400, 700};
    case 7: return {1250, 1550};
    case 13: return {kSlab[6] + 250, kSlab[6] + 450};
    default: return {kSlab[6] + 700, kSlab[6] + 1000};
  }
}

Step stompOn(int k, double clear = 160) { return stomp(k, 1, patrol(k), clear); }

// Straight up through the one-way board overhead, landing on it (the foot meets the board on
// the way up too, so the landing waits past the top of the jump).
Route upThrough(double x) { return {runTo(x), settle(), jump(), waitFor(airborne(500)), waitMs(700), settle()}; }

// Up a scaffold board by board, then onto the slab its last board meets.
Route climb(int s) {
  Route r;
  for (int k = 1; k <= kBoards[s]; ++k) r = then(r, upThrough(kScaffold[s] + 120.0 * (k - 1) + 60));
  return then(r, {runTo(kSlab[s] + 120), settle()});
}

// Across a gap to the right: jump at x, hold right until over the far floor, land.
Route across(double x, double over) {
  return {jumpAt(x), holdUntil(1, playerPast(over, 1, 2500)), release(), waitMs(400), settle()};
}

}  // namespace

Route clearRun() {
  Route r = {settle(), stompOn(6)};
  r = then(r, across(930, 1040));  // onto the ledge with coin 1, past the heart
  r = then(r, {runTo(1200), settle(), stompOn(7), runTo(1950)});  // through the haze's markers
  r = then(r, climb(1));
  r = then(r, {stompOn(8), stompOn(1, 200)});
  r = then(r, climb(2));
  r = then(r, {stompOn(9), runTo(kSlab[2] + 650), settle(), jump(), waitFor(airborne(500)), settle(), stompOn(2, 200)});  // coin 2
  r = then(r, climb(3));
  r = then(r, {runTo(kSlab[3] + 220), stompOn(10), stompOn(3, 200)});  // over the twin's red key first
  r = then(r, climb(4));
  r = then(r, {stompOn(11), stompOn(4, 200)});  // the second heart between them
  r = then(r, climb(5));
  r = then(r, {stompOn(12), stompOn(5, 120), runTo(kSlab[5] + 1240), settle()});  // the white key
  r = then(r, across(kSlab[5] + 1250, kSlab[5] + 1650));  // onto the bridge
  r = then(r, across(kSlab[5] + 2050, kSlab[6] + 100));   // onto the last slab
  // Coin 3 lies between enemies 13 and 14: down from the first stomp and over it on foot.
  return then(r, {stompOn(13), settle(), runTo(kSlab[6] + 500), stompOn(14), runTo(kSlab[6] + 1150),
                  waitFor(runOver(2000))});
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

// The red key lies at the start of slab 3, on the way, so the twin's run is the same.
Route challengeClearRun() { return clearRun(); }

Route challengeFailRun() { return {settle(), holdUntil(1, runOver(6000)), waitMs(2000)}; }

}  // namespace constr2_routes
