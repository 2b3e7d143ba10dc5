#include "engine/display/stage.h"

#include <algorithm>

namespace engine {

Stage::Stage() : root_(std::make_shared<Group>()), scenes_(std::make_shared<Group>()) { root_->insert(scenes_); }

double Stage::contentScale() const {
  if (contentW_ <= 0 || contentH_ <= 0) return 1;
  return std::min(pixelHeight() / contentW_, pixelWidth() / contentH_);
}

Stage::Area Stage::shownArea() const {
  const Letterbox lb = Letterbox::fit(contentW_, contentH_, pixelHeight(), pixelWidth());
  return {-lb.offsetX / lb.scale, -lb.offsetY / lb.scale, (pixelHeight() - lb.offsetX) / lb.scale,
          (pixelWidth() - lb.offsetY) / lb.scale};
}

Stage::Ring Stage::indicatorRing() const {
  // The dots stay at least a pixel across on the smallest screens.
  const double unit = std::max(1.0, 1 / std::max(contentScale(), 1e-9));
  return {0.48 * contentW_, contentH_ - 14 * unit, 11.5 * unit};
}

void Stage::applyContentSettings(const ContentSettings& s) {
  setContentSize(s.width, s.height);
  suffixes_ = s.imageSuffixes;
}

}  // namespace engine
