#include "engine/display/stage.h"

#include <algorithm>

namespace engine {

Stage::Stage() : root_(std::make_shared<Group>()), scenes_(std::make_shared<Group>()) { root_->insert(scenes_); }

double Stage::contentScale() const {
  if (contentW_ <= 0 || contentH_ <= 0) return 1;
  return std::min(pixelHeight() / contentW_, pixelWidth() / contentH_);
}

Stage::Layout Stage::layoutFor(int pixelsAcross, int pixelsHigh, double contentW, double contentH) {
  if (pixelsHigh > pixelsAcross && pixelsAcross > 0) {
    // The game lies across the long side: an upright output (a desktop window made tall)
    // shows the picture of its sideways shape scaled down to its width, between bars.
    Layout l = layoutFor(pixelsHigh, pixelsAcross, contentW, contentH);
    const double s = static_cast<double>(pixelsAcross) / pixelsHigh, dy = (pixelsHigh - pixelsAcross * s) / 2;
    l.pictureX *= s;
    l.pictureY = l.pictureY * s + dy;
    l.pictureWidth *= s;
    l.pictureHeight *= s;
    l.content.scale *= s;
    l.content.offsetX *= s;
    l.content.offsetY = l.content.offsetY * s + dy;
    return l;
  }
  Layout l;
  const double across = std::max(0, pixelsAcross), high = std::max(0, pixelsHigh);
  l.pictureWidth = std::min(across, high * kWidestShown);
  l.pictureX = (across - l.pictureWidth) / 2;
  l.pictureHeight = high;
  l.content = Letterbox::fit(contentW, contentH, static_cast<int>(across), static_cast<int>(high));
  const Letterbox& lb = l.content;
  l.shown = {(l.pictureX - lb.offsetX) / lb.scale, -lb.offsetY / lb.scale,
             (l.pictureX + l.pictureWidth - lb.offsetX) / lb.scale, (high - lb.offsetY) / lb.scale};
  return l;
}

Stage::Area Stage::shownArea() const { return layoutFor(pixelHeight(), pixelWidth(), contentW_, contentH_).shown; }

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
