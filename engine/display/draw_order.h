#pragma once
#include "engine/display/affine.h"
#include "engine/display/display_object.h"

namespace engine {

// A picture of the tree (an image or a rectangle) at its turn in the drawing order.
struct DrawTurn {
  const DisplayObject& object;
  // Drawn now: neither it nor a group above it is hidden or wholly see-through. One that is
  // not keeps its turn and draws nothing; transform and alpha then mean nothing.
  bool shown;
  const Affine& transform;  // its own frame to the output's
  double alpha;             // multiplied down the tree
};

// The tree from `obj` down in the order the renderer draws it, first at the back: children
// in order, each picture once. The renderer draws what this walk gives it, so whoever asks
// what lies in front of what gets the renderer's own answer.
template <class Visit>
void walkDrawOrder(const DisplayObject& obj, const Affine& parent, double parentAlpha, Visit&& visit,
                   bool shown = true) {
  if (obj.removed()) return;
  const double alpha = parentAlpha * obj.alpha();
  shown = shown && obj.visible() && alpha > 0;
  // What is not shown needs no transform, down to its last child.
  const Affine m = shown ? parent * obj.drawnTransform() : parent;
  if (obj.isGroup()) {
    for (const auto& c : static_cast<const Group&>(obj).children()) walkDrawOrder(*c, m, alpha, visit, shown);
    return;
  }
  visit(DrawTurn{obj, shown, m, alpha});
}

}  // namespace engine
