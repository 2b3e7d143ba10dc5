#pragma once
// Level 7's routes for the autopilot, and what the tests of its course need to know of it.
#include "tests/support/autopilot.h"

namespace dt2_routes {

// Patrol spans of the document's enemies (their centre's walk), by enemy number.
extern const autopilot::Patrol kPatrols[13];

constexpr double kChallengeGateX = 6230;

// A clearing run, storey by storey, up to the right end of the first top floor.
autopilot::Route toTheLastPit();
// From the right end of the first top floor straight up onto the challenge twin's key ledge,
// over the key and back to the ledge's right end.
autopilot::Route climbToTheKey();
// From the right end of the first top floor over the last pit to the goal.
autopilot::Route overTheLastPit();

autopilot::Route clearRun();           // dt2: to the goal
autopilot::Route failRun();            // dt2: into the first enemy twice
autopilot::Route challengeClearRun();  // dt2chall: by the key, through the gate, to the goal
autopilot::Route challengeFailRun();   // dt2chall: into the first enemy, with one life

}  // namespace dt2_routes
