#include "tests/levels/guideride_route.h"

#include "tests/levels/first_course_route.h"

namespace guideride_routes {

using namespace autopilot;

// The first course's routes: write the level's own here once its course changes.
Route clearRun() {
  return {settle(), stomp(1, 1, {700, 1100}), runTo(1200),
          waitFor(spriteAt("MOVEP", 1, 307, -1, 3, 12000)), runTo(1300), settle(),
          waitFor(spriteAt("MOVEP", 1, 57, -1, 7, 12000)), runTo(1500), settle(),
          runTo(3300), waitFor(runOver(2000))};
}
Route failRun() { return first_course_routes::failRun(); }

}  // namespace guideride_routes
