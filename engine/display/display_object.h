#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/tweens.h"
#include "engine/display/affine.h"
#include "engine/display/handle.h"
#include "engine/input/touch.h"

namespace engine {

class Group;

struct Color {
  double r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Free-form fields carried by an object: the custom properties of a level document and
// whatever role strings the game writes on a sprite after loading.
using FieldValue = std::variant<bool, double, std::string>;
class Fields {
 public:
  void set(const std::string& k, FieldValue v) { values_[k] = std::move(v); }
  bool has(const std::string& k) const { return values_.count(k) != 0; }
  void erase(const std::string& k) { values_.erase(k); }
  std::string str(const std::string& k, const std::string& fallback = "") const;
  double num(const std::string& k, double fallback = 0) const;
  bool flag(const std::string& k, bool fallback = false) const;
  const std::map<std::string, FieldValue>& all() const { return values_; }

 private:
  std::map<std::string, FieldValue> values_;
};

// What a physics body (or anything else bound to an object) needs to hear from it.
class ObjectLink {
 public:
  virtual ~ObjectLink() = default;
  virtual void objectMoved(class DisplayObject& obj) = 0;    // position or rotation set by code
  virtual void objectRemoved(class DisplayObject& obj) = 0;  // the object is going away
};

// Touch listeners return true when they handled the touch, which stops it there.
using TouchListener = std::function<bool(const TouchEvent&)>;
using ListenerId = std::uint64_t;

// A node of the display tree. Position is the anchor point in the parent's coordinates;
// the anchor is a fraction of the object's own width and height (0.5, 0.5 is the centre);
// scale and rotation (degrees, clockwise on screen) turn about the anchor. y grows downward.
class DisplayObject : public Tweenable, public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject() : bornInStep_(step_) {}
  ~DisplayObject() override;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  // --- transform -----------------------------------------------------------
  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double v) { setPosition(v, y_); }
  void setY(double v) { setPosition(x_, v); }
  void setPosition(double x, double y);
  // For the physics layer: follows the body without moving it back.
  void setPositionFromBody(double x, double y, double rotationDeg);
  double rotation() const { return rotation_; }
  void setRotation(double deg);
  double xScale() const { return xScale_; }
  double yScale() const { return yScale_; }
  void setScale(double sx, double sy) { xScale_ = sx; yScale_ = sy; }
  void setXScale(double s) { xScale_ = s; }
  void setYScale(double s) { yScale_ = s; }
  double anchorX() const { return anchorX_; }
  double anchorY() const { return anchorY_; }
  void setAnchor(double ax, double ay) { anchorX_ = ax; anchorY_ = ay; }

  // Own size in content units, before scale (0 for a group).
  double width() const { return width_; }
  double height() const { return height_; }
  void setSize(double w, double h) { width_ = w; height_ = h; }

  // --- look ------------------------------------------------------------------
  double alpha() const { return alpha_; }
  void setAlpha(double a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  const Color& tint() const { return tint_; }
  void setTint(Color c) { tint_ = c; }
  // A menu's part: while a menu holds a fade, the fade darkens what lies under the menu and
  // the menu stands above it, so a game brought back mid-fade shows what holds it.
  bool overHeldFade() const { return overHeldFade_; }
  void setOverHeldFade(bool on) { overHeldFade_ = on; }

  // --- tree ------------------------------------------------------------------
  Group* parent() const { return parent_; }
  bool removed() const { return removed_; }
  // Takes the object (and its children) out of the tree for good: handles read empty,
  // listeners and links are dropped. Removing twice does nothing.
  void removeSelf();
  void toFront();
  void toBack();
  // Local -> stage (content) coordinates, through every parent.
  Affine localTransform() const;
  Affine worldTransform() const;
  // The transform the picture is drawn with: between the object's place at the start of the
  // simulation's last step and its place now, by the share set for the drawing (see below).
  Affine drawnTransform() const;
  // The picture of a shown frame falls between the last two steps, so that motion shows
  // evenly at any display rate. Each step begins with beginStep(); what moves in it keeps
  // where it was. setDrawBlend(1), the default, draws every object where it is; cutBlend()
  // draws each where it is until it moves again (after a relayout, back from away).
  static void beginStep() { ++step_; }
  static void cutBlend() { ++step_; }
  static void setDrawBlend(double share) { blend_ = share; }
  // Drawn as if made in this step, with every child: a tree made off the stage earlier
  // (a document built ahead) and put on it now has no place before.
  void markMadeNow();
  // Visible here and in every ancestor.
  bool visibleInTree() const;
  double alphaInTree() const;
  Handle<DisplayObject> handle() { return Handle<DisplayObject>(shared_from_this()); }

  // --- fields and names ---------------------------------------------------------
  Fields& fields() { return fields_; }
  const Fields& fields() const { return fields_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  // --- touch -----------------------------------------------------------------
  ListenerId addTouchListener(TouchListener fn);
  void removeTouchListener(ListenerId id);
  void removeAllTouchListeners() { touchListeners_.clear(); }
  bool hasTouchListeners() const { return !touchListeners_.empty(); }
  // Runs the listeners in registration order (a copy, so they may change the list);
  // returns true when one handled the touch.
  bool dispatchTouch(const TouchEvent& ev);
  // Hit test in stage coordinates against the object's own box.
  virtual bool hitTest(double stageX, double stageY) const;

  // --- links -----------------------------------------------------------------
  void setLink(ObjectLink* link) { link_ = link; }
  ObjectLink* link() const { return link_; }

  // --- Tweenable ------------------------------------------------------------------
  double tweenGet(TweenProperty p) const override;
  void tweenSet(TweenProperty p, double v) override;
  bool tweenAlive() const override { return !removed_; }

  virtual bool isGroup() const { return false; }

 protected:
  virtual void onRemoved() {}
  friend class Group;
  Group* parent_ = nullptr;

 private:
  void markRemoved();
  Affine transformAt(double x, double y, double rotation) const;
  void keepStepStart() {
    if (movedInStep_ == step_) return;
    movedInStep_ = step_;
    fromX_ = x_;
    fromY_ = y_;
    fromRotation_ = rotation_;
  }
  static inline unsigned long long step_ = 1;
  static inline double blend_ = 1;
  unsigned long long bornInStep_, movedInStep_ = 0;
  double fromX_ = 0, fromY_ = 0, fromRotation_ = 0;
  double x_ = 0, y_ = 0, rotation_ = 0, xScale_ = 1, yScale_ = 1, anchorX_ = 0.5, anchorY_ = 0.5;
  double width_ = 0, height_ = 0, alpha_ = 1;
  bool visible_ = true, removed_ = false, overHeldFade_ = false;
  Color tint_;
  Fields fields_;
  std::string name_;
  std::vector<std::pair<ListenerId, TouchListener>> touchListeners_;
  ListenerId nextListener_ = 1;
  ObjectLink* link_ = nullptr;
};

// A group draws its children in order, first at the back. Its anchor is its origin.
class Group : public DisplayObject {
 public:
  Group() { setAnchor(0, 0); }
  bool isGroup() const override { return true; }
  // Inserts at the top (or at index); an object in another group moves here and keeps
  // its own x and y.
  void insert(const std::shared_ptr<DisplayObject>& obj);
  void insertAt(std::size_t index, const std::shared_ptr<DisplayObject>& obj);
  template <class T, class... A>
  std::shared_ptr<T> make(A&&... args) {
    auto obj = std::make_shared<T>(std::forward<A>(args)...);
    insert(obj);
    return obj;
  }
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
  std::size_t numChildren() const { return children_.size(); }
  std::ptrdiff_t indexOf(const DisplayObject* obj) const;
  bool hitTest(double, double) const override { return false; }

 protected:
  void onRemoved() override;

 private:
  friend class DisplayObject;
  void detach(DisplayObject* obj);
  std::vector<std::shared_ptr<DisplayObject>> children_;
};

// A filled rectangle, anchored like any object.
class RectShape : public DisplayObject {
 public:
  RectShape(double w, double h, Color fill) : fill_(fill) { setSize(w, h); }
  const Color& fill() const { return fill_; }
  void setFill(Color c) { fill_ = c; }

 private:
  Color fill_;
};

// An image file drawn to the object's box, optionally a sub-rectangle of the file
// (a frame of a sheet). The file name is relative to the assets' image folders.
class Image : public DisplayObject {
 public:
  Image(std::string file, double w, double h) : file_(std::move(file)) { setSize(w, h); }
  const std::string& file() const { return file_; }
  void setFile(std::string f) { file_ = std::move(f); }
  struct Source {
    int x = 0, y = 0, w = 0, h = 0;  // pixels of the plain (not "-hd") file; w == 0: whole file
  };
  const Source& source() const { return source_; }
  void setSource(Source s) { source_ = s; }

 private:
  std::string file_;
  Source source_;
};

}  // namespace engine
