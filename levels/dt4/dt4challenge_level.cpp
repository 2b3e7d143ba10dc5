#include "levels/dt4/dt4challenge_level.h"

#include <algorithm>

#include "levels/dt4/dt4_level.h"
#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "transit/transit_table.h"

namespace levels {

using game::CollectSpec;

namespace {

game::LevelConfig make() {
  // Everything the twin does not state differently is the normal level's.
  game::LevelConfig c = *dt4Config();
  setSceneAndTransits(c, "dt4challenge");
  c.document = "dt4bChallenge";

  c.lives = 1;
  c.heart2Hidden = true;
  c.collect = {{1, CollectSpec::Kind::outOfPlay, "cheart", ""},
               {2, CollectSpec::Kind::outOfPlay, "cheart2", ""},
               {3, CollectSpec::Kind::outOfPlay, "cheart3", ""}};
  addCoins(c, "gold");

  // The enemy that hurt the player stays static, and the others stay solid meanwhile.
  c.hurtEnemyTurnsKinematic = false;
  c.enemycollMakesAllSensors = false;
  c.revealKey.clear();
  c.guardKey.clear();

  // A defeat stills the twinkles' document and the loops at once, not at the failed screen.
  c.failBlockPauses = {true, {3, 8, 10}};

  // The gold coins are tested after the wind markers.
  c.rules.erase(std::remove_if(c.rules.begin(), c.rules.end(), [](const game::ContactRule& r) { return r.name.rfind("coin", 0) == 0; }),
                c.rules.end());
  const auto wind = std::find_if(c.rules.begin(), c.rules.end(), [](const game::ContactRule& r) { return r.name == "windZone"; });
  std::vector<game::ContactRule> coins;
  addCoinRules(coins, c.collect);
  c.rules.insert(wind + 1, coins.begin(), coins.end());
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> dt4challengeConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
