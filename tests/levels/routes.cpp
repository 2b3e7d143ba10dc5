/*
 * Gathers the routes built by the per-level route headers into one table and answers lookups in it
 * by scene and run. The table is a static local of the lookup function, so it is built once, on
 * the first call, and later calls read the same entries. A caller such as recordLevels passes a
 * level's scene with "clear" or "fail" and gets back a pointer into the table, which it plays
 * without owning. A new level joins by including its header here and adding an entry for each of
 * its runs.
 */
#include "tests/levels/routes.h"

#include <map>
#include <utility>

#include "tests/levels/constr2_route.h"
#include "tests/levels/constr_route.h"
#include "tests/levels/dt1_route.h"
#include "tests/levels/dt2_route.h"
#include "tests/levels/dt3_route.h"
#include "tests/levels/dt4_route.h"
#include "tests/levels/guide_route.h"
#include "tests/levels/guideride_route.h"
#include "tests/levels/mallp1_route.h"
#include "tests/levels/mallp2_route.h"
#include "tests/levels/sky2_route.h"
#include "tests/levels/spc1_route.h"
#include "tests/levels/spc5_route.h"
#include "tests/levels/sky1_route.h"
#include "tests/levels/spc0_route.h"
#include "tests/levels/spc3_route.h"
#include "tests/levels/spc4_route.h"
#include "tests/levels/spc6_route.h"
#include "tests/levels/spc2_route.h"
#include "tests/levels/spc7f_route.h"
#include "tests/levels/swr1_route.h"
#include "tests/levels/swr2_route.h"
#include "tests/levels/urb1_route.h"
#include "tests/levels/urb2_route.h"
#include "tests/levels/urb4_route.h"
#include "tests/levels/urb3_route.h"

namespace level_routes {

// Both strings must match a key exactly, case included, as there is no fallback from a challenge
// scene to its base level. The scene is the one in the level's config, and the spellings differ
// between levels: "urb2Chal" and "urb4Chall" are keys, so asking for "urb4Chal" with "clear" gives
// null. recordLevels counts each null as a failure and goes on, so a scene renamed in its config
// but not here costs two failures, one for each run. The returned route belongs to the table:
// callers must not delete it, and may keep the pointer while the program runs.
const autopilot::Route* routeFor(const std::string& scene, const std::string& run) {
  // The first call runs every route builder in the list, whichever route was asked for, and copies
  // the results into the map. Static storage is what lets the function hand out addresses: a plain
  // local map would leave them dangling on return. Being const, the map never changes after that,
  // so the pointers stay good. The order of entries has no effect on lookups, but a key listed
  // twice keeps its first route and drops the second silently. Some scenes share a builder and
  // differ by its argument, as sky2 and sky2Chal do with failRun(2) and failRun(1), so changing
  // such a builder changes both levels' runs.
  static const std::map<std::pair<std::string, std::string>, autopilot::Route> routes = {
      {{"urb1", "clear"}, urb1_routes::clearRun()},
      {{"urb1", "fail"}, urb1_routes::failRun()},
      {{"urb1Chal", "clear"}, urb1_routes::challengeClearRun()},
      {{"urb1Chal", "fail"}, urb1_routes::challengeFailRun()},
      {{"urb2", "clear"}, urb2_routes::clearRun()},
      {{"urb2", "fail"}, urb2_routes::failRun()},
      {{"urb2Chal", "clear"}, urb2_routes::challengeClearRun()},
      {{"urb2Chal", "fail"}, urb2_routes::challengeFailRun()},
      {{"mallp1", "clear"}, mallp1_routes::clearRun()},
      {{"mallp1", "fail"}, mallp1_routes::failRun()},
      {{"mallp1Chal", "clear"}, mallp1_routes::challengeClearRun()},
      {{"mallp1Chal", "fail"}, mallp1_routes::challengeFailRun()},
      {{"mallp2", "clear"}, mallp2_routes::clearRun()},
      {{"mallp2", "fail"}, mallp2_routes::failRun()},
      {{"mallp2Chal", "clear"}, mallp2_routes::challengeClearRun()},
      {{"mallp2Chal", "fail"}, mallp2_routes::challengeFailRun()},
      {{"urb4", "clear"}, urb4_routes::clearRun()},
      {{"urb4", "fail"}, urb4_routes::failRun()},
      {{"urb4Chall", "clear"}, urb4_routes::challengeClearRun()},
      {{"urb4Chall", "fail"}, urb4_routes::challengeFailRun()},
      {{"urb3", "clear"}, urb3_routes::clearRun()},
      {{"urb3", "fail"}, urb3_routes::failRun()},
      {{"urb3Chal", "clear"}, urb3_routes::challengeClearRun()},
      {{"urb3Chal", "fail"}, urb3_routes::challengeFailRun()},
      {{"dt1", "clear"}, dt1_routes::clearRun()},
      {{"dt1", "fail"}, dt1_routes::failRun()},
      {{"dt1challenge", "clear"}, dt1_routes::challengeClearRun()},
      {{"dt1challenge", "fail"}, dt1_routes::challengeFailRun()},
      {{"dt2", "clear"}, dt2_routes::clearRun()},
      {{"dt2", "fail"}, dt2_routes::failRun()},
      {{"dt2chall", "clear"}, dt2_routes::challengeClearRun()},
      {{"dt2chall", "fail"}, dt2_routes::challengeFailRun()},
      {{"constr", "clear"}, constr_routes::clearRun()},
      {{"constr", "fail"}, constr_routes::failRun()},
      {{"constr1Challenge", "clear"}, constr_routes::challengeClearRun()},
      {{"constr1Challenge", "fail"}, constr_routes::challengeFailRun()},
      {{"constr2", "clear"}, constr2_routes::clearRun()},
      {{"constr2", "fail"}, constr2_routes::failRun()},
      {{"constr2Chal", "clear"}, constr2_routes::challengeClearRun()},
      {{"constr2Chal", "fail"}, constr2_routes::challengeFailRun()},
      {{"levelJump1swrFx", "clear"}, swr1_routes::clearRun()},
      {{"levelJump1swrFx", "fail"}, swr1_routes::failRun()},
      {{"levelJump1swrFxChal", "clear"}, swr1_routes::challengeClearRun()},
      {{"levelJump1swrFxChal", "fail"}, swr1_routes::challengeFailRun()},
      {{"levelJump2l2", "clear"}, swr2_routes::clearRun()},
      {{"levelJump2l2", "fail"}, swr2_routes::failRun()},
      {{"levelJump2l2Chal", "clear"}, swr2_routes::challengeClearRun()},
      {{"levelJump2l2Chal", "fail"}, swr2_routes::challengeFailRun()},
      {{"dt3", "clear"}, dt3_routes::clearRun()},
      {{"dt3", "fail"}, dt3_routes::failRun()},
      {{"dt3challenge", "clear"}, dt3_routes::challengeClearRun()},
      {{"dt3challenge", "fail"}, dt3_routes::challengeFailRun()},
      {{"dt4", "clear"}, dt4_routes::clearRun()},
      {{"dt4", "fail"}, dt4_routes::failRun()},
      {{"dt4challenge", "clear"}, dt4_routes::challengeClearRun()},
      {{"dt4challenge", "fail"}, dt4_routes::challengeFailRun()},
      {{"sky2", "clear"}, sky2_routes::clearRun()},
      {{"sky2", "fail"}, sky2_routes::failRun(2)},
      {{"sky2Chal", "clear"}, sky2_routes::clearRun()},
      {{"sky2Chal", "fail"}, sky2_routes::failRun(1)},
      {{"levelJump2spc1fx", "clear"}, spc1_routes::clearRun()},
      {{"levelJump2spc1fx", "fail"}, spc1_routes::failRun()},
      {{"levelJump2spc1fxChal", "clear"}, spc1_routes::challengeClearRun()},
      {{"levelJump2spc1fxChal", "fail"}, spc1_routes::challengeFailRun()},
      {{"sky1", "clear"}, sky1_routes::clearRun()},
      {{"sky1", "fail"}, sky1_routes::failRun()},
      {{"sky1Chal", "clear"}, sky1_routes::challengeClearRun()},
      {{"sky1Chal", "fail"}, sky1_routes::challengeFailRun()},
      {{"levelJump7spc0con", "clear"}, spc0_routes::clearRun()},
      {{"levelJump7spc0con", "fail"}, spc0_routes::failRun(2)},
      {{"levelJump7spc0conChal", "clear"}, spc0_routes::challengeClearRun()},
      {{"levelJump7spc0conChal", "fail"}, spc0_routes::failRun(1)},
      {{"levelJump6spc5", "clear"}, spc5_routes::clearRun()},
      {{"levelJump6spc5", "fail"}, spc5_routes::failRun()},
      {{"levelJump6spc5Chal", "clear"}, spc5_routes::challengeClearRun()},
      {{"levelJump6spc5Chal", "fail"}, spc5_routes::challengeFailRun()},
      {{"levelJump4spc3ao1", "clear"}, spc3_routes::clearRun()},
      {{"levelJump4spc3ao1", "fail"}, spc3_routes::failRun()},
      {{"levelJump4spc3ao1Chal", "clear"}, spc3_routes::challengeClearRun()},
      {{"levelJump4spc3ao1Chal", "fail"}, spc3_routes::challengeFailRun()},
      {{"levelJump5spc4", "clear"}, spc4_routes::clearRun()},
      {{"levelJump5spc4", "fail"}, spc4_routes::failRun()},
      {{"levelJump5spc4Challenge", "clear"}, spc4_routes::challengeClearRun()},
      {{"levelJump5spc4Challenge", "fail"}, spc4_routes::challengeFailRun()},
      {{"spc6spc", "clear"}, spc6_routes::clearRun()},
      {{"spc6spc", "fail"}, spc6_routes::failRun()},
      {{"levelJump3spc2", "clear"}, spc2_routes::clearIntoTheStoryRun()},
      {{"levelJump3spc2", "fail"}, spc2_routes::failRun(2)},
      {{"levelJump3spc2Chal", "clear"}, spc2_routes::clearRun()},
      {{"levelJump3spc2Chal", "fail"}, spc2_routes::failRun(1)},
      {{"spc7f", "clear"}, spc7f_routes::clearRun(5)},
      {{"spc7f", "fail"}, spc7f_routes::failRun(2)},
      {{"spc7f2", "clear"}, spc7f_routes::clearRun(9)},
      {{"spc7f2", "fail"}, spc7f_routes::failRun(1)},
      // The guide's level, which lives in the tests (tests/levels/guide_level.h).
      {{"guide", "clear"}, guide_routes::clearRun()},
      {{"guide", "fail"}, guide_routes::failRun()},
      {{"guideride", "clear"}, guideride_routes::clearRun()},
      {{"guideride", "fail"}, guideride_routes::failRun()},
  };
  // The braces build a temporary pair of strings in the key's own order, scene first and then run.
  // Swapping the two would still compile, since both are strings, and every lookup would miss.
  auto it = routes.find({scene, run});
  // A miss is an ordinary answer here, not an error: find leaves the table as it was and the
  // caller decides what a missing route means. On a hit the address is that of the stored route
  // itself, not of a copy.
  return it == routes.end() ? nullptr : &it->second;
}

}  // namespace level_routes
