#pragma once
// The final level's fight: one boss, stomped stage by stage, each stage but the last
// answered by an attack of its ball; the last stomp wins and enters the closing story.
#include <string>
#include <vector>

#include "runtime/level_config.h"
#include "runtime/level_feature.h"

namespace levels {

inline constexpr const char* kBossFight = "bossFight";

struct BossStages {
  bool challenge = false;
  double ballShowY = 111;
  // The boss's animation from its return after stomp K (index K - 1); one stomp more wins.
  std::vector<std::string> returnAnimations;
  int finalStage() const { return static_cast<int>(returnAnimations.size()) + 1; }
};

// The roles the build gives the boss (ENEMY 1) and its ball (ABALL 1).
game::RoleWriter bossRole();
game::RoleWriter bossBallRole();

game::FeatureSpec bossFightFeature(const BossStages& stages);

}  // namespace levels
