/*
 * Turns a table of rows into a function that picks a row anew on each call and computes the view's
 * x and y from it.
 */
#include "runtime/camera_place.h"

namespace game {

CameraPlace placeByShape(std::vector<PlaceRow> rows) {
  return [rows = std::move(rows)](const CameraView& v) {
    // The last row stands in when no shape holds; an empty table leaves null, which gives the
    // point (0, 0).
    const PlaceRow* row = rows.empty() ? nullptr : &rows.back();
    for (const auto& r : rows)
      if (shapeHolds(r.shape, v.pixels)) {
        row = &r;
        break;
      }
    if (!row) return ViewPoint{};
    auto axis = [&](const AxisPlace& a, double player, double scale) {
      return (a.ofWidth * v.contentW + a.ofHeight * v.contentH + a.plus - player) * (a.scaled ? scale : 1);
    };
    return ViewPoint{axis(row->x, v.playerX, v.scaleX), axis(row->y, v.playerY, v.scaleY)};
  };
}

}  // namespace game
