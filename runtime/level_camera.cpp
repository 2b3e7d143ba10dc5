#include "runtime/level_camera.h"

namespace game {

LevelCamera::LevelCamera(engine::EventBus& bus, CameraConfig config, PixelSize pixels, Inputs inputs)
    : bus_(bus), config_(std::move(config)), in_(std::move(inputs)), pixels_(pixels) {
  for (const auto& row : config_.offsets)
    if (shapeHolds(row.shape, pixels)) {
      ox_ = row.ox;
      oy_ = row.oy;
      break;
    }
}

LevelCamera::~LevelCamera() { unregister(); }

void LevelCamera::registerOnFrame() {
  rememberedX_ = rememberedY_ = 0;
  registered_ = true;
  bus_.add("frame", kListenerName, [this](const engine::BusEvent&) { onFrame(); });
}

void LevelCamera::unregister() {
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
      const ViewPoint at = place({player->x(), player->y(), in_.view->xScale(), in_.view->yScale(), in_.contentW, in_.contentH,
                                  pixels_});
      in_.view->setPosition(at.x, at.y);
    } else {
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
  return {{ScreenShape::pixels1024x768, 255, 215},
          {ScreenShape::ratioUnder160, 265, 215},
          {ScreenShape::ratioOver177, 270, 175},
          {ScreenShape::ratioUnder170, 270, 190},
          {ScreenShape::ratioOther, 235, 195}};
}

}  // namespace game
