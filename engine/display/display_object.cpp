/*
 * Implements the tree of display objects: their placement, drawing order, touch listeners and
 * removal. A group owns its children through shared pointers, while each child points back with a
 * plain parent_ that insertAt() sets and detach() clears. Transforms and visibility are worked out
 * by walking up those parents. Moves and removal are reported to the linked ObjectLink, if there
 * is one. Removal is final: a removed object takes no new listeners and cannot be inserted again.
 */
#include "engine/display/display_object.h"

#include <algorithm>
#include <cmath>

namespace engine {

const char* touchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::began: return "began";
    case TouchPhase::moved: return "moved";
    case TouchPhase::ended: return "ended";
    case TouchPhase::cancelled: return "cancelled";
  }
  return "?";
}

std::string Fields::str(const std::string& k, const std::string& fallback) const {
  auto it = values_.find(k);
  if (it == values_.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

double Fields::num(const std::string& k, double fallback) const {
  auto it = values_.find(k);
  if (it == values_.end()) return fallback;
  if (auto* d = std::get_if<double>(&it->second)) return *d;
  // A stored bool reads as 1 or 0, and flag() converts the other way; a string gives the fallback.
  if (auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
  return fallback;
}

bool Fields::flag(const std::string& k, bool fallback) const {
  auto it = values_.find(k);
  if (it == values_.end()) return fallback;
  if (auto* b = std::get_if<bool>(&it->second)) return *b;
  if (auto* d = std::get_if<double>(&it->second)) return *d != 0;
  return fallback;
}

DisplayObject::~DisplayObject() {
  // markRemoved() has already told the link if it ran, so the link hears of the removal once.
  if (link_ && !removed_) link_->objectRemoved(*this);
}

void DisplayObject::setPosition(double x, double y) {
  keepStepStart();
  x_ = x;
  y_ = y;
  if (link_ && !removed_) link_->objectMoved(*this);
}

// Unlike setPosition(), this does not call objectMoved(), so a position that came from the body is
// not reported back to the link.
void DisplayObject::setPositionFromBody(double x, double y, double rotationDeg) {
  keepStepStart();
  x_ = x;
  y_ = y;
  rotation_ = rotationDeg;
}

void DisplayObject::setRotation(double deg) {
  keepStepStart();
  rotation_ = deg;
  if (link_ && !removed_) link_->objectMoved(*this);
}

void DisplayObject::markRemoved() {
  if (removed_) return;
  // Set before any callback, so a removal started again from objectRemoved() or onRemoved()
  // returns at once.
  removed_ = true;
  touchListeners_.clear();
  if (link_) {
    ObjectLink* l = link_;
    link_ = nullptr;
    l->objectRemoved(*this);
  }
  onRemoved();
}

void DisplayObject::removeSelf() {
  if (removed_) return;
  // The parent may hold the last reference; without this one, detach() could destroy the object
  // while its own method is running.
  auto keep = shared_from_this();
  markRemoved();
  if (parent_) parent_->detach(this);
}

void DisplayObject::toFront() {
  if (!parent_ || removed_) return;
  auto keep = shared_from_this();
  // detach() clears parent_, so the group is remembered here for the insert.
  Group* p = parent_;
  p->detach(this);
  p->insert(keep);
}

void DisplayObject::toBack() {
  if (!parent_ || removed_) return;
  auto keep = shared_from_this();
  Group* p = parent_;
  p->detach(this);
  p->insertAt(0, keep);
}

Affine DisplayObject::localTransform() const { return transformAt(x_, y_, rotation_); }

Affine DisplayObject::transformAt(double x, double y, double rotation) const {
  // Translate to position, rotate, scale, then shift so the anchor sits at the origin.
  Affine m = Affine::translate(x, y) * Affine::rotateDeg(rotation) * Affine::scale(xScale_, yScale_);
  // With width 40 and anchor 0.5 the content shifts by -20, so the object turns and scales about
  // its middle. Groups have no such shift and use their own origin.
  if (!isGroup()) m = m * Affine::translate(-anchorX_ * width_, -anchorY_ * height_);
  return m;
}

// Stamps the whole subtree with the current step, so drawnTransform() does not blend these objects
// from an earlier place during it.
void DisplayObject::markMadeNow() {
  bornInStep_ = step_;
  if (isGroup())
    for (const auto& child : static_cast<Group*>(this)->children()) child->markMadeNow();
}

Affine DisplayObject::drawnTransform() const {
  // Made this step, it has no place before it; still since, it stands where it is.
  if (blend_ >= 1 || movedInStep_ != step_ || bornInStep_ == step_) return localTransform();
  const double b = std::max(0.0, blend_);
  // A turn the short way round (359 to 1 degrees passes 0, not 180).
  const double turn = std::remainder(rotation_ - fromRotation_, 360.0);
  // Goes back from the end angle: from 350 to 10 degrees the turn is 20, so halfway the angle is
  // 10 - 20 * 0.5 = 0.
  return transformAt(fromX_ + (x_ - fromX_) * b, fromY_ + (y_ - fromY_) * b, rotation_ - turn * (1 - b));
}

Affine DisplayObject::worldTransform() const {
  Affine m = localTransform();
  // Each parent multiplies from the left, because the child's own transform must act on the point
  // first.
  for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

bool DisplayObject::visibleInTree() const {
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (!o->visible_ || o->removed_) return false;
  return true;
}

double DisplayObject::alphaInTree() const {
  double a = 1;
  for (const DisplayObject* o = this; o; o = o->parent_) a *= o->alpha_;
  return a;
}

ListenerId DisplayObject::addTouchListener(TouchListener fn) {
  // A removed object has had its listeners cleared; the function is dropped and 0 returned.
  if (removed_) return 0;
  ListenerId id = nextListener_++;
  touchListeners_.emplace_back(id, std::move(fn));
  return id;
}

void DisplayObject::removeTouchListener(ListenerId id) {
  touchListeners_.erase(std::remove_if(touchListeners_.begin(), touchListeners_.end(),
                                       [&](const auto& p) { return p.first == id; }),
                        touchListeners_.end());
}

bool DisplayObject::dispatchTouch(const TouchEvent& ev) {
  auto keep = shared_from_this();
  // Listeners may add or remove others while they run, so the loop walks a copy; one added now
  // waits for the next touch.
  auto copy = touchListeners_;
  for (auto& entry : copy) {
    if (removed_) break;
    const ListenerId id = entry.first;
    // A listener removed by an earlier one in this dispatch no longer runs.
    bool still = std::any_of(touchListeners_.begin(), touchListeners_.end(), [&](const auto& p) { return p.first == id; });
    if (!still) continue;
    TouchEvent e = ev;
    e.target = this;
    // The first listener to return true ends the dispatch, and the rest are not called.
    if (entry.second(e)) return true;
  }
  return false;
}

bool DisplayObject::hitTest(double sx, double sy) const {
  Affine inv = worldTransform();
  // An object scaled to zero on either axis covers no area, so it cannot be hit.
  if (!inv.invertible()) return false;
  inv = inv.inverse();
  double lx, ly;
  inv.apply(sx, sy, lx, ly);
  // The anchor shift is part of the transform, so local bounds start at 0. An unrotated object 40
  // wide at x 100 with anchor 0.5 has local x 10 for a point at 90. Edges count as inside.
  return lx >= 0 && ly >= 0 && lx <= width_ && ly <= height_;
}

double DisplayObject::tweenGet(TweenProperty p) const {
  switch (p) {
    case TweenProperty::x: return x_;
    case TweenProperty::y: return y_;
    case TweenProperty::xScale: return xScale_;
    case TweenProperty::yScale: return yScale_;
    case TweenProperty::alpha: return alpha_;
    case TweenProperty::rotation: return rotation_;
  }
  return 0;
}

void DisplayObject::tweenSet(TweenProperty p, double v) {
  switch (p) {
    case TweenProperty::x: setX(v); break;
    case TweenProperty::y: setY(v); break;
    case TweenProperty::xScale: xScale_ = v; break;
    case TweenProperty::yScale: yScale_ = v; break;
    case TweenProperty::alpha: setAlpha(v); break;
    // Goes through the setter so that the link hears of the turn; the scales above are written
    // directly.
    case TweenProperty::rotation: setRotation(v); break;
  }
}

void Group::insert(const std::shared_ptr<DisplayObject>& obj) { insertAt(children_.size(), obj); }

void Group::insertAt(std::size_t index, const std::shared_ptr<DisplayObject>& obj) {
  if (!obj || obj.get() == this || obj->removed() || removed()) return;
  // A group cannot go inside its own subtree.
  for (const Group* p = this; p; p = p->parent_)
    if (p == obj.get()) return;
  // obj may refer to the very pointer stored in the old parent's list, which detach() erases; this
  // copy keeps the object alive.
  auto keep = obj;
  if (obj->parent_) obj->parent_->detach(obj.get());
  // Clamped after the detach, which shortens the list when the object was already in this group:
  // with three children, moving the first to index 3 ends at index 2, the last place.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->parent_ = this;
}

std::ptrdiff_t Group::indexOf(const DisplayObject* obj) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == obj) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

void Group::detach(DisplayObject* obj) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == obj; });
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  // May release the last reference, so callers that still need the object hold their own.
  // Detaching does not mark it removed, so it can be inserted elsewhere.
  children_.erase(it);
}

void Group::onRemoved() {
  // Callbacks run by markRemoved() may alter children_, so a copy is walked. It also keeps the
  // children alive until their parent_ is cleared, and those held elsewhere are left with no
  // pointer to this group.
  auto kids = children_;
  for (auto& c : kids) c->markRemoved();
  for (auto& c : kids) c->parent_ = nullptr;
  children_.clear();
}

}  // namespace engine
