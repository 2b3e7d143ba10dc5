#include "tests/levels/routes.h"

#include <map>
#include <utility>

#include "tests/levels/constr_route.h"
#include "tests/levels/dt2_route.h"
#include "tests/levels/dt3_route.h"
#include "tests/levels/mallp1_route.h"
#include "tests/levels/mallp2_route.h"
#include "tests/levels/urb1_route.h"
#include "tests/levels/urb2_route.h"

namespace level_routes {

const autopilot::Route* routeFor(const std::string& scene, const std::string& run) {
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
      {{"dt2", "clear"}, dt2_routes::clearRun()},
      {{"dt2", "fail"}, dt2_routes::failRun()},
      {{"dt2chall", "clear"}, dt2_routes::challengeClearRun()},
      {{"dt2chall", "fail"}, dt2_routes::challengeFailRun()},
      {{"constr", "clear"}, constr_routes::clearRun()},
      {{"constr", "fail"}, constr_routes::failRun()},
      {{"constr1Challenge", "clear"}, constr_routes::challengeClearRun()},
      {{"constr1Challenge", "fail"}, constr_routes::challengeFailRun()},
      {{"dt3", "clear"}, dt3_routes::clearRun()},
      {{"dt3", "fail"}, dt3_routes::failRun()},
      {{"dt3challenge", "clear"}, dt3_routes::challengeClearRun()},
      {{"dt3challenge", "fail"}, dt3_routes::challengeFailRun()},
  };
  auto it = routes.find({scene, run});
  return it == routes.end() ? nullptr : &it->second;
}

}  // namespace level_routes
