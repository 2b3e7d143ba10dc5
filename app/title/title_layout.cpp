/*
 * Holds the title's positions and scales as tables, one row for each screen shape, from which
 * pickByShape takes the row for the given pixel size. The functions keep no state, so the title
 * can ask again whenever the screen changes. Rows are filled by position, so their numbers must
 * follow the field order of the structs.
 */
#include "app/title/title_layout.h"

namespace game::title {

using S = ScreenShape;

OptionsPanelLayout optionsPanelLayout(PixelSize px) {
  return pickByShape<OptionsPanelLayout>(px, {{S::pixels1024x768, {{78, 55}, 1136, 170}},
                                              {S::ratioOver177, {{100, 55}, 1136, 170}},
                                              {S::ratioUnder160, {{88, 55}, 1136, 170}},
                                              {S::ratioOther, {{90, 48}, 1137, 150}}});
}

// A row reads start scale, x, y, end scale: the first appears at (1133, 155) at 0.7 and grows to
// 0.8.
OpeningPieceLayout openingPieceLayout(PixelSize px) {
  return pickByShape<OpeningPieceLayout>(px, {{S::pixels1024x768, {0.7, 1133, 155, 0.8}},
                                              {S::ratioOver177, {0.9, 1131, 155, 1}},
                                              {S::ratioUnder160, {0.8, 1133, 153, 0.9}},
                                              {S::ratioOther, {0.9, 1133, 155, 1}}});
}

EndLayout endLayout(PixelSize px) {
  const Placement playAt{{}, 1258, 117}, optionsAt{{}, 1258, 235};
  // These set only the height, so the buttons keep their own x, where playAt and optionsAt move
  // them to 1258.
  const Placement playRow{{}, {}, 117}, optionsRow{{}, {}, 235};
  return pickByShape<EndLayout>(
      px, {{S::pixels1024x768, {{{}, 1021, 170}, {0.78, 1215, 30}, {{}, 1131, 330}, playAt, optionsAt}},
           {S::ratioOver177, {{1, 990, {}}, {0.9, 1235, {}}, {1.01, 1131, 290}, playAt, optionsAt}},
           {S::ratioUnder160, {{{}, 1010, 169}, {0.8, 1215, {}}, {1.05, 1133, 330}, playRow, optionsRow}},
           {S::ratioUnder170, {{1.1, 990, 169}, {0.9, 1235, {}}, {1.05, 1133, 320}, playRow, optionsRow}},
           {S::ratioOther, {{1.1, 990, 169}, {0.95, 1245, {}}, {1.05, 1133, 330}, playRow, optionsRow}}});
}

// An empty last field leaves the Erase progress row at its document height.
OptionControlsLayout optionControlsLayout(PixelSize px) {
  return pickByShape<OptionControlsLayout>(px, {{S::pixels1024x768, {0.9, 1335, 310, 0.88, 1135, 130, 210}},
                                                {S::ratioOver177, {0.9, 1382, 270, 1, 1135, 130, 210}},
                                                {S::ratioUnder160, {0.8, 1340, 310, 0.9, 1135, 130, 230}},
                                                {S::ratioUnder170, {0.9, 1375, 300, 1, 1135, 130, 230}},
                                                {S::ratioOther, {1, 1380, 270, 1, 1135, 130, {}}}});
}

}  // namespace game::title
