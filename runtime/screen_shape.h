#pragma once
#include <initializer_list>
#include <string_view>

namespace game {

// Screen classes by r = long side / short side in device pixels. The tests overlap and
// are strict; every layout table lists its own cases in its own order and the first that
// holds wins, so a table is an ordered list ending in ratioOther.
enum class ScreenShape { pixels1024x768, ratioUnder160, ratioUnder170, ratioOver172, ratioOver177, ratioOther };

struct PixelSize {
  int width = 0;   // either side; the long side is taken as the height
  int height = 0;
  int longSide() const { return width > height ? width : height; }
  int shortSide() const { return width > height ? height : width; }
  double ratio() const { return shortSide() > 0 ? static_cast<double>(longSide()) / shortSide() : 1.0; }
};

bool shapeHolds(ScreenShape shape, PixelSize px);

// The first case of the list that holds; ratioOther always holds.
ScreenShape firstMatchingShape(PixelSize px, std::initializer_list<ScreenShape> order);

std::string_view shapeName(ScreenShape shape);

// The row a layout table with a row of every case takes: the narrowest case that holds
// (exactly 1024 by 768, over 1.77, over 1.72, under 1.6, under 1.7, else ratioOther). Every
// table lists its cases in an order that agrees with this one, so a table lacking that row
// takes the next case of this order that holds and that it has.
ScreenShape layoutShape(PixelSize px);

// A layout table: one value per case, tested in the table's own order.
template <class T>
struct ShapeRow {
  ScreenShape shape;
  T value;
};

template <class T>
const T& pickByShape(PixelSize px, std::initializer_list<ShapeRow<T>> rows) {
  for (const auto& row : rows)
    if (shapeHolds(row.shape, px)) return row.value;
  return (rows.end() - 1)->value;  // tables end in ratioOther
}

}  // namespace game
