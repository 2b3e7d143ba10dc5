#include "engine/display/stage.h"

#include <algorithm>
#include <utility>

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

Stage::Area Stage::safeArea() const {
  const Area shown = shownArea();
  const int pixelsAcross = pixelHeight(), pixelsHigh = pixelWidth();
  const Letterbox lb = Letterbox::fit(contentW_, contentH_, pixelsAcross, pixelsHigh);
  auto at = [&](double px, double offset) { return (px - offset) / lb.scale; };
  // Insets that meet or cross leave a line, never a negative area.
  Area a{std::max(shown.left, at(insets_.left, lb.offsetX)), std::max(shown.top, at(insets_.top, lb.offsetY)),
         std::min(shown.right, at(pixelsAcross - insets_.right, lb.offsetX)),
         std::min(shown.bottom, at(pixelsHigh - insets_.bottom, lb.offsetY))};
  if (a.right < a.left) a.left = a.right = (a.left + a.right) / 2;
  if (a.bottom < a.top) a.top = a.bottom = (a.top + a.bottom) / 2;
  return a;
}

Stage::Area Stage::controlArea() const {
  const Area shown = shownArea(), safe = safeArea();
  const double m = kThumbMargin * (shown.bottom - shown.top);
  return {std::max(safe.left, shown.left + m), std::max(safe.top, shown.top + m),
          std::min(safe.right, shown.right - m), std::min(safe.bottom, shown.bottom - m)};
}

Stage::Area drawnBox(const DisplayObject& obj) {
  const Affine t = obj.worldTransform();
  Stage::Area box{1e300, 1e300, -1e300, -1e300};
  const std::pair<double, double> corners[] = {{0, 0}, {obj.width(), 0}, {0, obj.height()}, {obj.width(), obj.height()}};
  for (const auto& [cx, cy] : corners) {
    double x = 0, y = 0;
    t.apply(cx, cy, x, y);
    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
  }
  return box;
}

namespace {

// The least move of [lo, hi] into [from, to]; centred when it cannot fit.
double shiftInto(double lo, double hi, double from, double to) {
  if (hi - lo > to - from) return (from + to) / 2 - (lo + hi) / 2;
  if (lo < from) return from - lo;
  if (hi > to) return to - hi;
  return 0;
}

}  // namespace

Shift shiftInside(const std::vector<DisplayObject*>& objs, const Stage::Area& area) {
  Stage::Area box{1e300, 1e300, -1e300, -1e300};
  for (const DisplayObject* o : objs) {
    if (!o) continue;
    const Stage::Area b = drawnBox(*o);
    box = {std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
           std::max(box.bottom, b.bottom)};
  }
  if (box.left > box.right) return {};
  return {shiftInto(box.left, box.right, area.left, area.right), shiftInto(box.top, box.bottom, area.top, area.bottom)};
}

void moveBy(const std::vector<DisplayObject*>& objs, Shift shift) {
  if (shift.x == 0 && shift.y == 0) return;
  for (DisplayObject* o : objs) {
    if (!o) continue;
    // The shift is in content units; a parent's own scale would stretch it.
    double px = shift.x, py = shift.y;
    if (const Group* parent = o->parent()) {
      const Affine inv = parent->worldTransform().inverse();
      px = inv.a * shift.x + inv.c * shift.y;
      py = inv.b * shift.x + inv.d * shift.y;
    }
    o->setPosition(o->x() + px, o->y() + py);
  }
}

Shift keepInside(const std::vector<DisplayObject*>& objs, const Stage::Area& area) {
  Shift shift = shiftInside(objs, area);
  Stage::Area box = {1e300, 1e300, -1e300, -1e300};
  for (const DisplayObject* o : objs)
    if (o) {
      const Stage::Area b = drawnBox(*o);
      box = {std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
             std::max(box.bottom, b.bottom)};
    }
  // A column taller than the area (a menu on a short screen) cannot move in whole: each part
  // then comes in on its own on that axis, which closes the column up rather than push its
  // ends past the edges.
  const bool wholeAcross = box.right - box.left <= area.right - area.left;
  const bool wholeDown = box.bottom - box.top <= area.bottom - area.top;
  if (wholeAcross && wholeDown) {
    moveBy(objs, shift);
    return shift;
  }
  for (DisplayObject* o : objs) {
    if (!o) continue;
    const Shift own = shiftInside({o}, area);
    moveBy({o}, {wholeAcross ? shift.x : own.x, wholeDown ? shift.y : own.y});
  }
  if (!wholeAcross) shift.x = 0;
  if (!wholeDown) shift.y = 0;
  return shift;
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
