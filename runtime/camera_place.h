#pragma once
#include <functional>
#include <vector>

#include "runtime/screen_shape.h"

namespace game {

// What a placement of the view reads each frame.
struct CameraView {
  double playerX = 0, playerY = 0;
  double scaleX = 1, scaleY = 1;  // the view's current scale, mid-tween too
  double contentW = 0, contentH = 0;
  PixelSize pixels;  // for the shape tests, in the placement's own order
};
struct ViewPoint {
  double x = 0, y = 0;
};
using CameraPlace = std::function<ViewPoint(const CameraView&)>;

// One axis of a placement: (ofWidth * W + ofHeight * H + plus - player) times the view's
// scale on that axis when `scaled`.
struct AxisPlace {
  double ofWidth = 0, ofHeight = 0, plus = 0;
  bool scaled = true;
};
struct PlaceRow {
  ScreenShape shape;
  AxisPlace x, y;
};
// The first row whose shape holds places the view; rows end in ratioOther.
CameraPlace placeByShape(std::vector<PlaceRow> rows);

}  // namespace game
