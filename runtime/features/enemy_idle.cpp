/*
 * Picks the list entries that match the defeating enemy and the way it struck, holds the path of a
 * ball and starts the idle animation.
 */
#include "runtime/features/enemy_idle.h"

#include "runtime/level_scene.h"

namespace game {

// Both ends are included: 2 to 4 gives three entries, and a first above last gives none.
std::vector<IdleEnemy> idleEnemies(int first, int last, bool byBall, const std::string& animation) {
  std::vector<IdleEnemy> list;
  for (int k = first; k <= last; ++k) list.push_back({k, true, byBall, animation, 0});
  return list;
}

namespace {

class EnemyIdle : public LevelFeature {
 public:
  explicit EnemyIdle(EnemyIdleSpec spec) : spec_(std::move(spec)) {}

  void playerDefeated(LevelScene& level, int k, bool byBall) override {
    for (const auto& e : spec_.enemies) {
      if (e.enemy != k || !(byBall ? e.byBall : e.byBody)) continue;
      std::size_t ball = e.heldBall;
      // Without a ball of its own, the entry takes the one from the enemy's config; the range
      // check guards that array access.
      if (ball == 0 && k >= 1 && k <= level.enemyCount()) ball = level.config().enemies[static_cast<std::size_t>(k - 1)].ball;
      if (auto b = level.ball(static_cast<int>(ball)).lock()) b->holdPath();
      if (auto s = level.enemy(k).lock()) s->runAnimation(e.animation);
    }
  }

 private:
  EnemyIdleSpec spec_;
};

}  // namespace

FeatureSpec enemyIdleFeature(EnemyIdleSpec spec, std::string name) { return feature<EnemyIdle>(std::move(name), std::move(spec)); }

}  // namespace game
