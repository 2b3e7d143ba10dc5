#include "runtime/level_scene.h"

namespace game {

KeyTargets LevelScene::keyTargets() {
  const auto& st = state_;
  KeyTargets t;
  t.left = st.leftBtn.lock();
  t.right = st.rightBtn.lock();
  t.jump = st.jumpBtn.lock();
  t.pause = st.pause2sBtn.lock();
  if (st.menuUp) {
    t.menu = {st.resumeBtn.lock(), st.restartBtn.lock(), st.quitBtn.lock()};
    auto resume = st.resumeBtn.lock();
    t.back = resume && resume->visibleInTree() ? resume : st.quitBtn.lock();
    // Cleared, the player goes on; a restart there is the rarer wish.
    if (st.phase == LevelPhase::phaseCleared) t.first = st.quitBtn.lock();
  }
  return t;
}

}  // namespace game
