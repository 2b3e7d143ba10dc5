#pragma once
#include <string>

#include "runtime/level_feature.h"

namespace game {

class LevelScene;

// Enemy companions: a sprite of the companion list (KeptList::companion) that walks its own
// document path beside enemy K (EnemySpec::companion, its position in the list). It has no
// state of its own: the enemy's sequences hold its path at either stomp, run it again at
// the attack's 5100 ms step and remove it 1850 ms into the defeat (under the enemy's main
// handle, so a pause holds that step); the player's defeat by enemy K or its ball holds its
// path; every enemy freeze freezes it. Each call does nothing for an enemy without one or
// once its slot is empty.
namespace companion {
void holdPath(LevelScene& level, int enemy);
void runPath(LevelScene& level, int enemy);
void remove(LevelScene& level, int enemy);
void freezeAll(LevelScene& level);
}  // namespace companion

// Resume thaws every companion (its path only while its enemy's sequence is not running);
// the teardown removes them. No contact rule.
FeatureSpec enemyCompanionFeature(std::string name = "enemyCompanion");

}  // namespace game
