#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/display/display_object.h"

namespace {

using engine::DisplayObject;

// Where the drawing puts an object's anchor for a blend of the last two steps.
struct Drawn {
  double x, y;
};
Drawn drawnAt(const DisplayObject& o, double blend) {
  DisplayObject::setDrawBlend(blend);
  const engine::Affine m = o.drawnTransform();
  DisplayObject::setDrawBlend(1);
  // The box is 0 by 0 and the anchor its middle, so the translation is the anchor's place.
  return {m.tx, m.ty};
}

// The picture of a shown frame lies between the last two steps: what moved in the last step is
// drawn part way from where that step began, what did not (or was made in it, or stood through
// a relayout) where it is, and a blend of 1 (every drawing but the window's) is where it is.
TEST(DrawnBetweenSteps, WhatMovedInTheLastStepIsDrawnPartWay) {
  const struct {
    const char* name;
    void (*steps)(engine::RectShape&);
    double blend;
    double x;
  } cases[] = {
      {"moved in the last step", [](engine::RectShape& r) {
         DisplayObject::beginStep();
         r.setPosition(110, 20);
       }, 0.25, 102.5},
      {"moved twice in it: from where it began", [](engine::RectShape& r) {
         DisplayObject::beginStep();
         r.setPosition(105, 20);
         r.setPosition(110, 20);
       }, 0.5, 105},
      {"at a blend of 1", [](engine::RectShape& r) {
         DisplayObject::beginStep();
         r.setPosition(110, 20);
       }, 1, 110},
      {"moved a step before the last", [](engine::RectShape& r) {
         DisplayObject::beginStep();
         r.setPosition(110, 20);
         DisplayObject::beginStep();
       }, 0.5, 110},
      {"moved, then a relayout", [](engine::RectShape& r) {
         DisplayObject::beginStep();
         r.setPosition(110, 20);
         DisplayObject::cutBlend();
       }, 0.5, 110},
      {"followed a body", [](engine::RectShape& r) {
         DisplayObject::beginStep();
         r.setPositionFromBody(120, 20, 0);
       }, 0.5, 110},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::RectShape r(0, 0, engine::Color{});
    r.setPosition(100, 20);
    DisplayObject::beginStep();  // made in an earlier step
    c.steps(r);
    EXPECT_DOUBLE_EQ(drawnAt(r, c.blend).x, c.x);
    EXPECT_DOUBLE_EQ(drawnAt(r, c.blend).y, 20);
    EXPECT_DOUBLE_EQ(r.localTransform().tx, r.x());  // touches and layout see where it is
  }
}

TEST(DrawnBetweenSteps, WhatWasMadeInTheLastStepIsDrawnWhereItIs) {
  DisplayObject::beginStep();
  engine::RectShape r(0, 0, engine::Color{});
  r.setPosition(300, 40);
  EXPECT_DOUBLE_EQ(drawnAt(r, 0.5).x, 300);
}

// A tree made off the stage in an earlier step (a document built ahead) and put on it now
// has no place before: moved in this step or not, every object of it is drawn where it is.
TEST(DrawnBetweenSteps, ATreeMarkedMadeNowIsDrawnWhereItIs) {
  auto group = std::make_shared<engine::Group>();
  auto child = group->make<engine::RectShape>(0, 0, engine::Color{});
  child->setPosition(100, 20);
  DisplayObject::beginStep();
  child->setPosition(110, 20);
  EXPECT_DOUBLE_EQ(drawnAt(*child, 0.5).x, 105) << "unmarked, blended from where the step began";
  group->markMadeNow();
  EXPECT_DOUBLE_EQ(drawnAt(*child, 0.5).x, 110);
  DisplayObject::beginStep();
  child->setPosition(120, 20);
  EXPECT_DOUBLE_EQ(drawnAt(*child, 0.5).x, 115) << "a later step's move is blended as ever";
}

// A turn across 0 degrees is blended the short way round.
TEST(DrawnBetweenSteps, ATurnIsBlendedTheShortWayRound) {
  engine::RectShape r(10, 0, engine::Color{});
  r.setAnchor(0, 0);
  r.setRotation(350);
  DisplayObject::beginStep();
  DisplayObject::beginStep();
  r.setRotation(10);
  DisplayObject::setDrawBlend(0.5);
  const engine::Affine m = r.drawnTransform();
  DisplayObject::setDrawBlend(1);
  // Unturned, the box's far corner lies straight along x.
  EXPECT_NEAR(m.a, 1, 1e-9);
  EXPECT_NEAR(m.b, 0, 1e-9);
}

}  // namespace
