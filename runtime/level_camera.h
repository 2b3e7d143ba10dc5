#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event_bus.h"
#include "engine/display/display_object.h"
#include "engine/document/level_document.h"
#include "runtime/level_config.h"

namespace game {

// Scrolls a level: each frame it puts the view so that the player stands at the screen
// shape's offset point (or where the configuration's placement puts it), while play is
// enabled and the player is inside the follow rectangle, and moves the parallax layer by
// the view's change unless the configuration holds it in place. With the stop rule it leaves the frame event for good the first time
// that gate fails. A placement reads the view's current scale every frame, so the camera
// and the parallax follow a zoom tween as it runs.
class LevelCamera {
 public:
  struct Inputs {
    std::function<engine::Handle<engine::DisplayObject>()> player;
    std::function<bool()> playEnabled;
    engine::Group* view = nullptr;
    std::shared_ptr<engine::ParallaxLayer> parallax;
    double contentW = 0, contentH = 0;
  };
  LevelCamera(engine::EventBus& bus, CameraConfig config, PixelSize pixels, Inputs inputs);
  ~LevelCamera();

  static constexpr const char* kListenerName = "levelCamera";
  void registerOnFrame();
  void unregister();
  bool registered() const { return registered_; }
  void onFrame();
  // The screen changed size: the offsets are those of its new shape, and a view that stood at
  // the old ones is moved by the difference, so the player stands where the new shape puts
  // it at once, held or not; the parallax layer takes that move as it takes a scroll, since it
  // stands at its factor of where the view stands, which is where a launch at the new size
  // puts it, at once even while a pause holds it.
  void relayout(PixelSize pixels, double contentW, double contentH);
  // Held, it takes no step, so the view stands where it stood; the stop rule waits too.
  void setHeld(bool held) { held_ = held; }
  // A placement in place of the configuration's until called again; empty: the configuration's.
  void usePlace(CameraPlace place) { override_ = std::move(place); }

  double ox() const { return ox_; }
  double oy() const { return oy_; }

 private:
  void takeOffsets();
  CameraView view() const;

  engine::EventBus& bus_;
  CameraConfig config_;
  Inputs in_;
  PixelSize pixels_;
  CameraPlace override_;
  double ox_ = 0, oy_ = 0;
  double rememberedX_ = 0, rememberedY_ = 0;
  bool registered_ = false;
  bool held_ = false;
};

// Level 7's offsets, in their test order.
std::vector<CameraOffsets> defaultCameraOffsets();

}  // namespace game
