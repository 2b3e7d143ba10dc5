#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/display/content.h"
#include "engine/display/display_object.h"

namespace engine {

// How far in from each edge of the screen the platform keeps its notches, rounded corners and
// gesture strip, in device pixels of the screen as it is held (across the long side).
struct Insets {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The root of the display tree. Scene views live in one layer near the back; objects a
// scene creates on the stage itself go above that layer (or behind it, with toBack), so
// a backdrop can sit behind the scenes and an overlay in front, as the game expects.
class Stage {
 public:
  Stage();
  Group& root() { return *root_; }
  std::shared_ptr<Group> rootPtr() { return root_; }
  Group& scenesLayer() { return *scenes_; }
  std::shared_ptr<Group> scenesLayerPtr() { return scenes_; }

  // Content area in content units across (width) and high (height).
  double contentWidth() const { return contentW_; }
  double contentHeight() const { return contentH_; }
  void setContentSize(double w, double h) { contentW_ = w; contentH_ = h; }
  // Size and image-suffix table together, as chosen once at start-up.
  void applyContentSettings(const ContentSettings& s);
  const std::vector<ImageSuffix>& imageSuffixes() const { return suffixes_; }
  void setImageSuffixes(std::vector<ImageSuffix> s) { suffixes_ = std::move(s); }

  // The screen's pixel size, given either way round. As the screen-shape tests read it,
  // the pixel height is the long side and the pixel width the short side.
  void setPixelSize(int w, int h) { pixelW_ = w; pixelH_ = h; }
  int pixelWidth() const { return std::min(pixelW_, pixelH_); }
  int pixelHeight() const { return std::max(pixelW_, pixelH_); }
  // Device pixels per content unit under letterbox scaling, the content area lying
  // across the long side.
  double contentScale() const;
  // The part of content space the screen shows, margins included. A screen wider than
  // kWidestShown shows only that much of its width, centred; black bars fill the rest, so
  // every scene's pictures need reach no further (layouts placed at the edges use this).
  struct Area {
    double left = 0, top = 0, right = 0, bottom = 0;
  };
  static constexpr double kWidestShown = 3440.0 / 1440.0;  // the widest of the "21:9" screens
  Area shownArea() const;
  // How a screen of this many pixels across and high shows content of this size: the
  // picture (the screen less the bars past kWidestShown, in pixels), the content's letterbox
  // in it and the shown area. The stage's and the renderer's one source, so the two agree
  // at every size the screen takes. An upright size (more pixels high than across) shows
  // its sideways shape's picture scaled to its width, centred between bars above and below.
  struct Layout {
    double pictureX = 0, pictureY = 0, pictureWidth = 0, pictureHeight = 0;
    Letterbox content;
    Area shown;
  };
  static Layout layoutFor(int pixelsAcross, int pixelsHigh, double contentW, double contentH);
  // How much further than on a 16:9 screen each side edge of the shown area lies, in content
  // units (0 on a screen no wider): a control at a side follows its edge by it, so thumbs
  // find it where they do on a 16:9 phone.
  double sideReach() const;
  // The platform's insets (0 on a desktop). Whatever stands on the screen takes its place
  // from safeArea() or controlArea(), so a change shows at the next layout.
  void setSafeArea(Insets insets) { insets_ = insets; }
  Insets safeAreaInsets() const { return insets_; }
  // The part of the shown area the insets leave free, in content units: every control,
  // banner and menu stands inside it.
  Area safeArea() const;
  // Where a thumb can take a control without brushing a rounded corner or the gesture strip:
  // inside the safe area and at least kThumbMargin screen heights in from every edge of the
  // shown area.
  static constexpr double kThumbMargin = 0.04;
  Area controlArea() const;
  // Where the activity indicator turns, in content units: at the foot of the screen, in the
  // gap between the left controls and the menus' column and below where the player stands,
  // so in no scene does it cover the player, a control or a banner.
  struct Ring {
    double x = 0, y = 0, radius = 0;
  };
  Ring indicatorRing() const;

  template <class T, class... A>
  std::shared_ptr<T> make(A&&... args) {
    return root_->make<T>(std::forward<A>(args)...);
  }

 private:
  std::shared_ptr<Group> root_;
  std::shared_ptr<Group> scenes_;
  double contentW_ = 480, contentH_ = 320;
  int pixelW_ = 1136, pixelH_ = 640;
  Insets insets_;
  std::vector<ImageSuffix> suffixes_;
};

// Places a screen-wide picture of content size at (x, y) with the horizontal scale its screen
// shape gives it, reaching out to the shown area's edges where the screen shows more than
// that place covers. The one placement of every backdrop and pause image.
void coverShownArea(DisplayObject& obj, const Stage& stage, double x, double y, double xScale);

// The box an object draws, in content units, through every parent's transform.
Stage::Area drawnBox(const DisplayObject& obj);
// The least shift, in content units, that brings the box around the objects inside `area`;
// on an axis where they are larger than the area, the one that centres them on it. Null
// entries are passed over.
struct Shift {
  double x = 0, y = 0;
};
Shift shiftInside(const std::vector<DisplayObject*>& objs, const Stage::Area& area);
void moveBy(const std::vector<DisplayObject*>& objs, Shift shift);
// Both: the objects move by one shift, so the parts of a panel stay together; on an axis where
// they are larger than the area, each comes inside on its own (a tall menu closes up). Returns
// the shift they took together (0 on such an axis).
Shift keepInside(const std::vector<DisplayObject*>& objs, const Stage::Area& area);

}  // namespace engine
