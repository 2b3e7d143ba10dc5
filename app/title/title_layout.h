#pragma once
#include <optional>

#include "runtime/screen_shape.h"

namespace game::title {

// Positions are inside the title's view group, which the title camera keeps at (-897, 10):
// a point (x, y) here shows at (x - 897, y + 10) on the screen.

// A placement that changes only what it names; a single scale sets both axes.
struct Placement {
  std::optional<double> scale, x, y;
};

struct Scale2 {
  double x = 1, y = 1;
};

// The options panel: a small image stretched behind the option controls.
struct OptionsPanelLayout {
  Scale2 scale;
  double x = 0, y = 0;
};
OptionsPanelLayout optionsPanelLayout(PixelSize px);

// The first opening piece: where it appears and how far it grows.
struct OpeningPieceLayout {
  double startScale = 1, x = 0, y = 0;
  double endScale = 1;
};
OpeningPieceLayout openingPieceLayout(PixelSize px);

// Where the finished title puts its art and its two buttons, for the intro's own course and
// for the still title alike.
struct EndLayout {
  Placement picture;  // both title pictures
  Placement tagline;  // the art above the buttons
  Placement footer;   // the art along the bottom
  Placement play, options;
};
EndLayout endLayout(PixelSize px);

// Back, close and the pressed close share one spot; the info panel; the Erase progress row.
struct OptionControlsLayout {
  double backScale = 1, backX = 0, backY = 0;
  double infoPanelScale = 1, infoPanelX = 0, infoPanelY = 0;
  std::optional<double> eraseY;  // none: as the document has it
};
OptionControlsLayout optionControlsLayout(PixelSize px);

}  // namespace game::title
