#include "tests/levels/swr1_route.h"

namespace swr1_routes {

using namespace autopilot;

namespace {

const Patrol kPatrols[16] = {{0, 0},         {9700, 10200},  {1580, 2020},  {3330, 3770},  {5080, 5520},  {5980, 6420},
                             {450, 800},     {2700, 3050},   {4000, 4350},  {6650, 6950},  {10500, 10850}, {11000, 11300},
                             {14900, 15100}, {15350, 15550}, {15800, 16000}, {16200, 16380}};

Step stompOn(int k, int dir, double clear = 160) { return stomp(k, dir, kPatrols[k], clear); }

}  // namespace

Route clearRun() {
  Route r = {settle(), stompOn(6, 1), runTo(1300)};  // the white key and the heart
  r = then(r, upTo(1400, 1530));
  r = then(r, {stompOn(2, 1, 200), stompOn(7, 1)});
  r = then(r, upTo(3150, 3280));
  r = then(r, {stompOn(3, 1, 200), jumpAt(3550), stompOn(8, 1), runTo(4600)});  // a coin, the green key
  r = then(r, upTo(4900, 5030));
  r = then(r, {stompOn(4, 1, 200), runTo(5720), settle()});
  r = then(r, upTo(5780, 5930));
  r = then(r, {stompOn(5, 1, 200), stompOn(9, 1)});
  for (int k = 1; k <= 20; ++k) r = then(r, upThrough(7215 + 100.0 * (k - 1)));
  r = then(r, upThrough(9215));  // the walkway, into the wind
  r = then(r, {stompOn(1, 1, 200), jumpAt(10350), stompOn(10, 1), stompOn(11, 1), runTo(11500)});
  r = then(r, {
                  holdUntil(1, flag("crateslide", true, 4000)),  // down the ramp
                  release(),
                  waitFor(flag("crateslide", false, 8000)),
                  settle(),
                  waitFor(atRest(4000)),  // the flooded floor drags the slide's speed away
                  stompOn(12, 1),
                  stompOn(13, 1),
                  jumpAt(15675),
                  stompOn(14, 1),
                  stompOn(15, 1),
                  runTo(16624),
                  waitFor(runOver(2000)),
              });
  return r;
}

// Into enemy 6 twice: the first touch hurts, the next after the hurt window defeats.
Route failRun() {
  return {settle(), holdUntil(1, flag("cvisible", true, 6000)), waitMs(2500), runBy(-200), holdUntil(1, runOver(6000)), waitMs(2000)};
}

Route challengeClearRun() { return clearRun(); }

Route challengeFailRun() { return {settle(), holdUntil(1, runOver(6000)), waitMs(2000)}; }

}  // namespace swr1_routes
