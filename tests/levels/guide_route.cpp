/*
 * Hands out the first course's routes unchanged, so an edit there changes both.
 */
#include "tests/levels/guide_route.h"

#include "tests/levels/first_course_route.h"

namespace guide_routes {

autopilot::Route clearRun() { return first_course_routes::clearRun(); }
autopilot::Route failRun() { return first_course_routes::failRun(); }

}  // namespace guide_routes
