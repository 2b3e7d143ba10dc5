#include "engine/display/stage.h"

#include <algorithm>

namespace engine {

Stage::Stage() : root_(std::make_shared<Group>()), scenes_(std::make_shared<Group>()) { root_->insert(scenes_); }

double Stage::contentScale() const {
  if (contentW_ <= 0 || contentH_ <= 0) return 1;
  return std::min(pixelHeight() / contentW_, pixelWidth() / contentH_);
}

Stage::Area Stage::shownArea() const {
  const int pixelsAcross = pixelHeight(), pixelsHigh = pixelWidth();
  const Letterbox lb = Letterbox::fit(contentW_, contentH_, pixelsAcross, pixelsHigh);
  const double across = std::min<double>(pixelsAcross, pixelsHigh * kWidestShown);
  const double left = (pixelsAcross - across) / 2;
  return {(left - lb.offsetX) / lb.scale, -lb.offsetY / lb.scale, (left + across - lb.offsetX) / lb.scale,
          (pixelsHigh - lb.offsetY) / lb.scale};
}

double Stage::sideReach() const {
  const Area area = shownArea();
  return std::max(0.0, ((area.right - area.left) - 16.0 / 9.0 * (area.bottom - area.top)) / 2);
}

void coverShownArea(DisplayObject& obj, const Stage& stage, double x, double y, double xScale) {
  const double w = stage.contentWidth(), h = stage.contentHeight();
  const Stage::Area shown = stage.shownArea();
  const double left = std::min(x, shown.left), right = std::max(x + w * xScale, shown.right);
  const double top = std::min(y, shown.top), bottom = std::max(y + h, shown.bottom);
  obj.setAnchor(0, 0);
  obj.setPosition(left, top);
  obj.setScale((right - left) / w, (bottom - top) / h);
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
