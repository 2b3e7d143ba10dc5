/*
 * Contacts with the two named markers set the zoom flag, choose the camera's placement and start a
 * scale tween on the scrolling view. The placement is switched before the tween starts, and the
 * level's hook runs last.
 */
#include "runtime/features/zoom_trigger.h"

#include "runtime/contact_rules.h"
#include "runtime/level_scene.h"

namespace game {

namespace {

class ZoomTrigger : public LevelFeature {
 public:
  explicit ZoomTrigger(ZoomTriggerSpec spec) : spec_(std::move(spec)) {
    // With no rows zoomed_ stays default constructed, the same value the zoom-in branch hands to
    // usePlace.
    if (!spec_.zoomedPlace.empty()) zoomed_ = placeByShape(spec_.zoomedPlace);
  }

  void build(LevelScene& level) override { level.state().flags[spec_.flag] = false; }

  void contact(LevelScene& level, const engine::physics::ContactEvent& ev, std::string_view) override {
    const std::string other = ev.otherFields().str("myName");
    if (other == spec_.inName) {
      if (spec_.zoomsBack) {
        level.state().flags[spec_.flag] = false;
        if (auto* camera = level.camera()) camera->usePlace({});
        zoomTo(level, spec_.nearScale, spec_.inMs);
      }
      if (spec_.onZoomIn) spec_.onZoomIn(level);
    }
    // A separate test, not an else: if both names were equal, both branches would run and the flag
    // would end true.
    if (other == spec_.outName) {
      level.state().flags[spec_.flag] = true;
      if (auto* camera = level.camera()) camera->usePlace(zoomed_);
      zoomTo(level, spec_.farScale, spec_.outMs);
      if (spec_.onZoomOut) spec_.onZoomOut(level);
    }
  }

 private:
  static void zoomTo(LevelScene& level, double scale, double ms) {
    auto* view = level.sceneView();
    // Without a view only the tween is dropped; the flag is already set and the hook still runs.
    if (!view) return;
    engine::TweenSpec t;
    t.xScale = scale;
    t.yScale = scale;
    t.timeMs = ms;
    level.tween(view->shared_from_this(), std::move(t));
  }

  ZoomTriggerSpec spec_;
  CameraPlace zoomed_;
};

}  // namespace

FeatureSpec zoomTriggerFeature(ZoomTriggerSpec spec, std::string name) {
  return feature<ZoomTrigger>(std::move(name), std::move(spec));
}

ContactRule zoomTriggerRule(std::string name) { return featureRule(std::move(name)); }

}  // namespace game
