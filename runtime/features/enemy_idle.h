#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/level_feature.h"

namespace game {

// Enemy idle on player defeat: the enemy that defeats the player turns to its idle
// animation instead of freezing mid-stride. The fail check of the same contact event holds
// every enemy's animation, so it stands on the idle animation's first frame.
struct IdleEnemy {
  int enemy = 0;        // ENEMY position
  bool byBody = true;   // when its body strikes
  bool byBall = true;   // when its attack ball strikes
  std::string animation = "enemy1idle";
  // The ABALL position whose path is held as well; 0: the enemy's own ball.
  std::size_t heldBall = 0;
};

struct EnemyIdleSpec {
  std::vector<IdleEnemy> enemies;
};

// Enemies first..last, each by body and, where `byBall`, by ball.
std::vector<IdleEnemy> idleEnemies(int first, int last, bool byBall, const std::string& animation = "enemy1idle");

// No contact rule of its own: it takes part in LevelScene::playerDefeat.
FeatureSpec enemyIdleFeature(EnemyIdleSpec spec, std::string name = "enemyIdle");

}  // namespace game
