/*
 * Builds a contact rule that trades a heart pickup for the second life, with its checks done
 * before anything changes.
 */
#include "runtime/features/extra_heart.h"

#include "engine/physics/physics.h"
#include "runtime/level_scene.h"

namespace game {

ContactRule heartRule(const CollectSpec& heart) {
  // The spec is captured by value, so the rule does not depend on the caller's copy.
  return {"heart:" + heart.myName, [heart](LevelScene& level, const engine::physics::ContactEvent& ev) {
            auto& st = level.state();
            if (ev.otherFields().str("myName") != heart.myName) return;
            // A defeated or fallen player gets no life back.
            if (!st.alive || st.hdefeat) return;
            auto h2 = st.heart2.lock();
            // With the second life still showing, the pickup stays in place for later.
            if (h2 && h2->visible()) return;
            auto pickup = level.collectList.at(heart.position);
            if (!pickup || !pickup->fields().flag("active")) return;
            if (h2) h2->setVisible(true);
            pickup->setVisible(false);
            pickup->fields().set("active", false);
            pickup->removeSelf();
            st.clife = 2;
            level.playSound("heart.wav");
          }};
}

}  // namespace game
