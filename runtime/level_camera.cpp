/*
 * Follows the player by moving the scrolling view on every frame event, then moves the parallax
 * layer by the distance the view has travelled since the last frame. Constructing the camera only
 * picks its offsets; registerOnFrame starts the following and unregister ends it. relayout shifts
 * the view, the layer and the remembered position together, so the next frame does not count that
 * shift again.
 */
#include "runtime/level_camera.h"

namespace game {

LevelCamera::LevelCamera(engine::EventBus& bus, CameraConfig config, PixelSize pixels, Inputs inputs)
    : bus_(bus), config_(std::move(config)), in_(std::move(inputs)), pixels_(pixels) {
  takeOffsets();
}

void LevelCamera::takeOffsets() {
  // The first fitting row wins; if none fits, the offsets stay as they were.
  for (const auto& row : config_.offsets)
    if (shapeHolds(row.shape, pixels_)) {
      ox_ = row.ox;
      oy_ = row.oy;
      break;
    }
}

void LevelCamera::relayout(PixelSize pixels, double contentW, double contentH) {
  const double oldX = ox_, oldY = oy_;
  // Taken before the sizes change, because the shift is the difference between the old and the new
  // placement.
  const CameraView before = view();
  pixels_ = pixels;
  in_.contentW = contentW;
  in_.contentH = contentH;
  takeOffsets();
  if (!in_.view) return;
  // Going from offsets 235, 195 to 270, 175 shifts the view by 35, -20.
  double dx = ox_ - oldX, dy = oy_ - oldY;
  const CameraPlace& place = override_ ? override_ : config_.place;
  if (place && in_.player && in_.player().lock()) {
    const ViewPoint was = place(before), now = place(view());
    dx = now.x - was.x;
    dy = now.y - was.y;
  }
  in_.view->setPosition(in_.view->x() + dx, in_.view->y() + dy);
  // Taken here, not by the next frame: a camera stopped for good or held takes no frame, and a
  // layer a pause holds stands where the new shape puts it under the menu.
  if (config_.moveParallax && in_.parallax && (dx != 0 || dy != 0)) in_.parallax->relayoutBy(dx, dy);
  rememberedX_ += dx;
  rememberedY_ += dy;
}

CameraView LevelCamera::view() const {
  auto player = in_.player ? in_.player().lock() : nullptr;
  return {player ? player->x() : 0, player ? player->y() : 0, in_.view ? in_.view->xScale() : 1,
          in_.view ? in_.view->yScale() : 1, in_.contentW, in_.contentH, pixels_};
}

LevelCamera::~LevelCamera() { unregister(); }

void LevelCamera::registerOnFrame() {
  // From zero, the first frame that moves the layer shifts it by the view's whole position.
  rememberedX_ = rememberedY_ = 0;
  registered_ = true;
  bus_.add("frame", kListenerName, [this](const engine::BusEvent&) { onFrame(); });
}

void LevelCamera::unregister() {
  // Without this test, a camera that is not registered could take off another's listener of the
  // same name.
  if (!registered_) return;
  registered_ = false;
  bus_.remove("frame", kListenerName);
}

void LevelCamera::onFrame() {
  auto player = in_.player ? in_.player().lock() : nullptr;
  if (!player) {
    unregister();
    return;
  }
  if (held_) return;
  const bool gate = in_.playEnabled() && config_.follow.contains(player->x(), player->y());
  if (gate && in_.view) {
    const CameraPlace& place = override_ ? override_ : config_.place;
    if (place) {
      const ViewPoint at = place(view());
      in_.view->setPosition(at.x, at.y);
    } else {
      // With ox_ 235 and the player at x 500 the view goes to -265, which at scale 1 shows the
      // player at 235.
      in_.view->setPosition(ox_ - player->x(), oy_ - player->y());
    }
  } else if (!gate && config_.stopRule) {
    unregister();
    return;
  }
  if (config_.moveParallax && in_.parallax && in_.view) {
    const double dx = in_.view->x() - rememberedX_, dy = in_.view->y() - rememberedY_;
    rememberedX_ = in_.view->x();
    rememberedY_ = in_.view->y();
    if (dx != 0 || dy != 0) in_.parallax->moveBy(dx, dy);
  }
}

std::vector<CameraOffsets> defaultCameraOffsets() {
  // Order matters, as takeOffsets stops at the first fit: the exact size stands first and the
  // catch-all last.
  return {{ScreenShape::pixels1024x768, 255, 215},
          {ScreenShape::ratioUnder160, 265, 215},
          {ScreenShape::ratioOver177, 270, 175},
          {ScreenShape::ratioUnder170, 270, 190},
          {ScreenShape::ratioOther, 235, 195}};
}

}  // namespace game
