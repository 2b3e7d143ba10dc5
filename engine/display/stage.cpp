#include "engine/display/stage.h"

#include <algorithm>

namespace engine {

Stage::Stage() : root_(std::make_shared<Group>()), scenes_(std::make_shared<Group>()) { root_->insert(scenes_); }

double Stage::contentScale() const {
  if (contentW_ <= 0 || contentH_ <= 0) return 1;
  return std::min(pixelW_ / contentW_, pixelH_ / contentH_);
}

}  // namespace engine
