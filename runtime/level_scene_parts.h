#pragma once
// What the files of LevelScene share; not for rules, hooks or features.
#include "engine/document/level_document.h"
#include "engine/physics/physics.h"

namespace game::parts {

using engine::DocumentSprite;
using engine::Handle;
using engine::physics::BodyType;
using engine::physics::ContactEvent;
using engine::physics::ContactPhase;

// The player's listeners go through the bus under these names, so a return transit can
// take them off by name.
inline constexpr const char* kCrateMain = "crateMain";
inline constexpr const char* kCrate = "crate";
inline constexpr const char* kFeatureFrames = "levelFeatures";

template <class F>
void each(const engine::SpriteList& list, F&& f) {
  for (std::size_t i = 1; i <= list.size(); ++i)
    if (auto s = list.at(i)) f(*s, i);
}

// Each acts only if the sprite still exists.
inline void setVisible(const engine::Handle<engine::DocumentSprite>& h, bool on) {
  if (auto s = h.lock()) s->setVisible(on);
}
inline void holdAnim(const engine::Handle<engine::DocumentSprite>& h) {
  if (auto s = h.lock()) s->holdAnimation();
}
inline void continueAnim(const engine::Handle<engine::DocumentSprite>& h) {
  if (auto s = h.lock()) s->continueAnimation();
}
inline void holdPathOf(const engine::Handle<engine::DocumentSprite>& h) {
  if (auto s = h.lock()) s->holdPath();
}
inline void runPathOf(const engine::Handle<engine::DocumentSprite>& h) {
  if (auto s = h.lock()) s->runPath();
}
inline void removeSprite(const engine::Handle<engine::DocumentSprite>& h) {
  if (auto s = h.lock()) s->removeSelf();
}

}  // namespace game::parts
