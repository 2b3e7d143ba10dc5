/*
 * Autopilot routes: one waits for the lift, one reuses first_course_routes.
 */
#pragma once
#include "tests/support/autopilot.h"

namespace guideride_routes {

autopilot::Route clearRun();
autopilot::Route failRun();

}  // namespace guideride_routes
