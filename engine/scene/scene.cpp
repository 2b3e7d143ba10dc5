#include "engine/scene/scene.h"

#include "engine/engine.h"

namespace engine {

Scene::Scene(Engine& engine) : engine_(engine), timers_(engine.timers()) {}

void Scene::buildNextPart() {
  if (laterParts_.empty()) return;
  // Taken off first: a part may leave one more.
  auto part = std::move(laterParts_.front());
  laterParts_.pop_front();
  // Its timers and tweens count from the entry's frame, as a build run whole there would have.
  const std::int64_t late = engine_.clock().frame() - builtInFrame_;
  engine_.timers().setBackdate(late * kTicksPerFrame);
  engine_.tweens().setBackdate(Clock::usOfFrame(late));
  part();
  engine_.timers().setBackdate(0);
  engine_.tweens().setBackdate(0);
}

void Scene::finishBuild() {
  while (building()) buildNextPart();
}

Scene::~Scene() {
  if (view_) view_->removeSelf();
}

}  // namespace engine
