#pragma once
#include <string>
#include <vector>

#include "runtime/level_config.h"

namespace game {

// The runtime's contact rules. A level lists the ones it uses, in its own order; each is
// a small function of the event and the running level.

// Coin at a COLLECT position: hidden, inactive, its key committed, "coins2.wav".
ContactRule coinRule(const CollectSpec& coin);
// Attack balls, enemy bodies and stomps, enemy by enemy in the level's table order.
ContactRule hazardsRule();
// While the player is defeated or has fallen out: the enemy freeze; controls hidden.
ContactRule failCheckRule();
// "goal": the clear flow, while the player is still in the run.
ContactRule goalRule();
// "asdf" on began: the slide, pushing at (slideVx, slideVy) and facing the way slideVx points.
ContactRule slideRule();
// Any "ended" contact: the slide ends and left and right come back.
ContactRule slideEndedRule();
// After every other rule: the defeat's freeze, the hurt's window (directions hidden, its
// sound, the enemies made sensors), the defeat lock, and the pose (LevelScene::pose).
ContactRule animationChoiceRule();

// Feature `feature`'s contact step under `rule` (LevelFeature::contact); nothing while the
// scene has no feature of that name.
ContactRule featureRule(std::string feature, std::string rule = "");

// Level 7's handler: its coins, the hazards, the fall-out zone, fail check, goal, slide,
// the heart pickups of its collect table and the animation choice.
std::vector<ContactRule> standardRules(const std::vector<CollectSpec>& collect);

}  // namespace game
