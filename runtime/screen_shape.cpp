/*
 * Sorts a screen's pixel size into a named shape by testing cases in a given order and taking the
 * first that holds. The order decides the result because several cases can hold at once.
 */
#include "runtime/screen_shape.h"

namespace game {

bool shapeHolds(ScreenShape shape, PixelSize px) {
  const double r = px.ratio();
  switch (shape) {
    case ScreenShape::pixels1024x768: return px.longSide() == 1024 && px.shortSide() == 768;
    // The bounds are strict: exactly 1.6 fails here but passes the 1.7 case.
    case ScreenShape::ratioUnder160: return r < 1.6;
    case ScreenShape::ratioUnder170: return r < 1.7;
    case ScreenShape::ratioOver172: return r > 1.72;
    case ScreenShape::ratioOver177: return r > 1.77;
    case ScreenShape::ratioOther: return true;
  }
  return false;
}

ScreenShape firstMatchingShape(PixelSize px, std::initializer_list<ScreenShape> order) {
  for (ScreenShape s : order)
    if (shapeHolds(s, px)) return s;
  return ScreenShape::ratioOther;
}

ScreenShape layoutShape(PixelSize px) {
  using S = ScreenShape;
  // 1920 by 1080 is about 1.778 and passes both upper cases, so 1.77 must precede 1.72. Likewise
  // 1024 by 768, about 1.333, would otherwise land in ratioUnder160.
  return firstMatchingShape(px, {S::pixels1024x768, S::ratioOver177, S::ratioOver172, S::ratioUnder160, S::ratioUnder170,
                                 S::ratioOther});
}

std::string_view shapeName(ScreenShape shape) {
  switch (shape) {
    case ScreenShape::pixels1024x768: return "pixels1024x768";
    case ScreenShape::ratioUnder160: return "ratioUnder160";
    case ScreenShape::ratioUnder170: return "ratioUnder170";
    case ScreenShape::ratioOver172: return "ratioOver172";
    case ScreenShape::ratioOver177: return "ratioOver177";
    case ScreenShape::ratioOther: return "ratioOther";
  }
  return "?";
}

}  // namespace game
