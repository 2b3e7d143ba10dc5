#include "engine/display/stage.h"

#include <algorithm>

namespace engine {

Stage::Stage() : root_(std::make_shared<Group>()), scenes_(std::make_shared<Group>()) { root_->insert(scenes_); }

double Stage::contentScale() const {
  if (contentW_ <= 0 || contentH_ <= 0) return 1;
  return std::min(pixelHeight() / contentW_, pixelWidth() / contentH_);
}

void Stage::applyContentSettings(const ContentSettings& s) {
  setContentSize(s.width, s.height);
  suffixes_ = s.imageSuffixes;
}

}  // namespace engine
