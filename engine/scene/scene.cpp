#include "engine/scene/scene.h"

#include "engine/engine.h"

namespace engine {

Scene::Scene(Engine& engine) : engine_(engine), timers_(engine.timers()) {}

Scene::~Scene() {
  if (view_) view_->removeSelf();
}

}  // namespace engine
