#include "levels/level_common.h"
#include "levels/levelJump6spc5/spc5_level.h"

namespace levels {

using game::CollectSpec;

namespace {

game::LevelConfig make() {
  // Everything the twin does not state differently is the normal level's.
  game::LevelConfig c = *spc5Config();
  setSceneAndTransits(c, "levelJump6spc5Chal");
  c.document = "spc5Challenge";

  c.lives = 1;
  c.heart2Hidden = true;
  c.collect = {{1, CollectSpec::Kind::outOfPlay, "cheart", ""}, {2, CollectSpec::Kind::outOfPlay, "cheart2", ""}};
  addThreeCoins(c, 21, "spc5", "gold");

  // The first harmful contact defeats: no enemy changes body, no window of sensors.
  c.hurtEnemyTurnsKinematic = false;
  c.enemycollMakesAllSensors = false;

  c.revealKey.clear();
  c.guardKey.clear();
  c.rules = spc5Rules(c);
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> spc5ChalConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
