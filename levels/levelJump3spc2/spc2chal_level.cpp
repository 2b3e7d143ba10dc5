#include "levels/level_common.h"
#include "levels/levelJump3spc2/spc2_level.h"

namespace levels {

using game::CollectSpec;

namespace {

game::LevelConfig make() {
  // Everything the twin does not state differently is the normal level's: keys, doors,
  // balls and enemies among it.
  game::LevelConfig c = *spc2Config();
  setSceneAndTransits(c, "levelJump3spc2Chal");
  c.document = "spc2bChallenge";

  c.lives = 1;
  c.heart2Hidden = true;
  c.collect.clear();
  for (int k = 1; k <= 5; ++k)
    c.collect.push_back({static_cast<std::size_t>(k), CollectSpec::Kind::outOfPlay, k == 1 ? "cheart" : "cheart" + std::to_string(k), ""});
  addThreeCoins(c, 18, "spc2", "gold", 6);

  // The first harmful contact defeats: no enemy changes body, no window of sensors.
  c.hurtEnemyTurnsKinematic = false;
  c.enemycollMakesAllSensors = false;

  c.revealKey.clear();
  c.guardKey.clear();
  c.storyHook = {};

  c.rules = spc2Rules(c);
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> spc2ChalConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
