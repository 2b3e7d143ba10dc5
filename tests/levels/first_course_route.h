#pragma once
// The routes of the first course (tools/leveldoc/levels/first_course.h): the guide's level's,
// and those a level that tools/newlevel writes starts with.
#include "tests/support/autopilot.h"

namespace first_course_routes {

autopilot::Route clearRun();  // over the enemy's head and the pit to the goal, with the coins
autopilot::Route failRun();   // into the enemy, then on into the pit

}  // namespace first_course_routes
