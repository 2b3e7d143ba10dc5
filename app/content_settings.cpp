/*
 * Picks the display settings for a screen's pixel size from a fixed table; the first row whose
 * shape holds wins, so the row order matters.
 */
#include "app/content_settings.h"

namespace game {

ContentSettings contentSettingsFor(PixelSize px) {
  const ContentSettings table[] = {
      {ScreenShape::ratioUnder160, 362, 478, false, {{"-hd", 1.5}}},
      {ScreenShape::ratioOver177, 320, 490, true, {{"-hd", 2.0}, {"", 1.5}}},
      {ScreenShape::ratioUnder170, 350, 485, true, {{"-hd", 1.5}}},
      {ScreenShape::ratioOther, 362, 478, true, {{"-hd", 2.0}, {"", 1.5}}},
  };
  for (const auto& row : table)
    if (shapeHolds(row.shape, px)) return row;
  return table[3];
}

}  // namespace game
