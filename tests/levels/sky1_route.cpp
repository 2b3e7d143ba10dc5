#include "tests/levels/sky1_route.h"

namespace sky1_routes {

using namespace autopilot;

namespace {

const Patrol kPatrols[8] = {{0, 0},         {9850, 10200}, {6550, 6950}, {14100, 14450},
                            {8350, 8650},   {420, 620},    {11200, 11500}, {14750, 15050}};

Step stompOn(int k, double clear = 120) { return stomp(k, 1, kPatrols[k], clear); }

// A hop to the floor ahead in `dir`: run to x, jump, hold until past `over`, land.
Route hop(double x, double over, int dir = 1) {
  return {jumpAt(x), holdUntil(dir, playerPast(over, dir, 1500)), release(), waitMs(500), settle()};
}

// A coin over the floor: a jump on the spot under it.
Route jumpFor(double x) { return {runTo(x), jump(), waitMs(600), settle()}; }

}  // namespace

Route clearRun() {
  Route r = {settle(), stompOn(5)};
  // The rafts, three platforms abreast (silver 1 over the eighth).
  r = then(r, hop(660, 840));
  for (int i = 0; i < 11; ++i) {
    const double right = 800 + 400.0 * i + 288;
    if (i == 7) r = then(r, jumpFor(right - 144));
    r = then(r, hop(right - 40, right + 152));
  }
  // The three single platforms and enemy 2's island.
  r = then(r, hop(5448, 5670));
  r = then(r, hop(5700, 5910));
  r = then(r, hop(5940, 6150));
  r = then(r, hop(6180, 6390));
  r = then(r, {stompOn(2)});
  // Over the sofas without a stop, then enemy 4.
  r = then(r, {runTo(8250), settle(), stompOn(4)});
  // The zigzag stair to enemy 1's island (silver 2 on its top).
  r = then(r, hop(8860, 9040));
  for (int j = 0; j < 12; ++j) r = then(r, j % 2 ? hop(9390, 9150, -1) : hop(9150, 9390));
  r = then(r, {runTo(9096)});
  r = then(r, hop(9150, 9660));
  // Enemy 1, then the bridge at a run.
  r = then(r, {stompOn(1), runTo(10960), settle(), stompOn(6)});
  // The zigzag of single stones and the blocks (silver 3 over the fourth).
  r = then(r, hop(11660, 11880));
  for (int k = 0; k < 22; ++k) r = then(r, k % 2 ? hop(12126, 11916, -1) : hop(11920, 12130));
  r = then(r, hop(11920, 12380));
  for (int i = 0; i < 6; ++i) {
    const double left = 12350 + 220.0 * i;
    if (i == 3) r = then(r, jumpFor(left + 48));
    r = then(r, hop(left + 80, left + 250));
  }
  r = then(r, hop(13730, 13930));
  r = then(r, {stompOn(3), stompOn(7), runTo(15400), waitFor(runOver(3000))});
  return r;
}

Route failRun() { return intoTheFirstEnemy(2); }

Route challengeClearRun() { return clearRun(); }

Route challengeFailRun() { return intoTheFirstEnemy(1); }

}  // namespace sky1_routes
