/*
 * Looks up an enemy's companion sprite afresh on every call and passes it to the shared sprite
 * helpers, so no handle is kept here. The free functions serve the enemy and defeat sequences,
 * while the feature class handles resume and teardown.
 */
#include "runtime/features/enemy_companion.h"

#include "engine/engine.h"
#include "runtime/level_scene.h"
#include "runtime/level_scene_parts.h"

namespace game {

using namespace parts;

namespace {

// Enemies count from 1 and the config array from 0, so enemy 1 reads entry 0. A number out of
// range gives an empty handle.
engine::Handle<engine::DocumentSprite> companionOf(const LevelScene& level, int k) {
  if (k < 1 || k > level.enemyCount()) return {};
  return level.companionList[level.config().enemies[static_cast<std::size_t>(k - 1)].companion];
}

class EnemyCompanion : public LevelFeature {
 public:
  void resume(LevelScene& level) override {
    for (int k = 1; k <= level.enemyCount(); ++k) {
      const auto c = companionOf(level, k);
      continueAnim(c);
      // The animation always goes on, but a path held by a running sequence must wait for that
      // sequence to release it.
      if (!level.state().sequenceFlag(k)) runPathOf(c);
    }
  }
  void teardown(LevelScene& level) override {
    for (int k = 1; k <= level.enemyCount(); ++k) removeSprite(companionOf(level, k));
  }
};

}  // namespace

namespace companion {

void holdPath(LevelScene& level, int k) { holdPathOf(companionOf(level, k)); }
void runPath(LevelScene& level, int k) { runPathOf(companionOf(level, k)); }
void remove(LevelScene& level, int k) {
  const auto c = companionOf(level, k);
  setVisible(c, false);
  removeSprite(c);
}
void freezeAll(LevelScene& level) {
  for (int k = 1; k <= level.enemyCount(); ++k) {
    holdPathOf(companionOf(level, k));
    holdAnim(companionOf(level, k));
  }
}

}  // namespace companion

FeatureSpec enemyCompanionFeature(std::string name) { return feature<EnemyCompanion>(std::move(name)); }

}  // namespace game
