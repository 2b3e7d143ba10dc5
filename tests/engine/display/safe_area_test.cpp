// The stage's safe area (the shown area less the platform's insets), the controls' area (less a
// thumb's margin besides), and the one shift that keeps a panel inside an area.
#include <gtest/gtest.h>

#include "engine/display/stage.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace {

using engine::Color;
using engine::Insets;
using engine::RectShape;
using engine::Stage;

struct AreaCase {
  const char* name;
  int w, h;
  Insets insets;
  Stage::Area safe, controls;
};

// Content 480x320 throughout.
const AreaCase kAreas[] = {
    // No margins, scale 2: insets halve into content units; the margin is 0.04 x 320.
    {"3:2, no insets", 960, 640, {}, {0, 0, 480, 320}, {12.8, 12.8, 467.2, 307.2}},
    {"3:2, insets", 960, 640, {20, 0, 40, 60}, {10, 0, 460, 290}, {12.8, 12.8, 460, 290}},
    // 2:1: 80 units of margin each side; an inset reaches into them from the screen's edge.
    {"2:1, a notch's band", 1280, 640, {100, 0, 100, 0}, {-30, 0, 510, 320}, {-30, 12.8, 510, 307.2}},
    // 32:9 shows 43:18 between bars (scale 2.25, shown from -142.2 to 622.2): an inset that
    // ends inside a bar changes nothing.
    {"32:9, inset within the bar", 2560, 720, {100, 0, 0, 0}, {-142.2222, 0, 622.2222, 320},
     {-129.4222, 12.8, 609.4222, 307.2}},
    // Insets that cross leave a line in the middle, never a negative area.
    {"insets crossing", 960, 640, {600, 400, 600, 400}, {240, 160, 240, 160}, {240, 160, 240, 160}},
};

TEST(SafeArea, IsTheShownAreaLessTheInsetsAndTheControlsAreaLessAThumbsMarginToo) {
  for (const AreaCase& c : kAreas) {
    SCOPED_TRACE(c.name);
    Stage stage;
    stage.setContentSize(480, 320);
    stage.setPixelSize(c.h, c.w);  // given either way round
    stage.setSafeArea(c.insets);
    const Stage::Area safe = stage.safeArea(), controls = stage.controlArea();
    for (auto [got, want] : {std::pair{safe.left, c.safe.left}, {safe.top, c.safe.top}, {safe.right, c.safe.right},
                             {safe.bottom, c.safe.bottom}, {controls.left, c.controls.left},
                             {controls.top, c.controls.top}, {controls.right, c.controls.right},
                             {controls.bottom, c.controls.bottom}})
      EXPECT_NEAR(got, want, 1e-3);
  }
}

struct ShiftCase {
  const char* name;
  double ax, ay, bx, by;          // two 20x10 boxes' centres
  double wantAx, wantAy, wantBx, wantBy;
};

// Inside the area 0..100 x 0..50.
const ShiftCase kShifts[] = {
    {"inside already", 30, 20, 60, 20, 30, 20, 60, 20},
    {"past the right: the least move left, both alike", 70, 20, 100, 20, 60, 20, 90, 20},
    {"past the top and the left", 5, 0, 40, 30, 10, 5, 45, 35},
    // Wider together than the area: each comes in on its own across, both alike down.
    {"wider than the area", -20, 0, 110, 20, 10, 5, 90, 25},
};

TEST(SafeArea, KeepInsideMovesAPanelsPartsTogetherByTheLeastShift) {
  const Stage::Area area{0, 0, 100, 50};
  for (const ShiftCase& c : kShifts) {
    SCOPED_TRACE(c.name);
    Stage stage;
    auto a = stage.make<RectShape>(20, 10, Color{});
    auto b = stage.make<RectShape>(20, 10, Color{});
    a->setPosition(c.ax, c.ay);
    b->setPosition(c.bx, c.by);
    engine::keepInside({a.get(), nullptr, b.get()}, area);
    EXPECT_NEAR(a->x(), c.wantAx, 1e-9);
    EXPECT_NEAR(a->y(), c.wantAy, 1e-9);
    EXPECT_NEAR(b->x(), c.wantBx, 1e-9);
    EXPECT_NEAR(b->y(), c.wantBy, 1e-9);
  }
}

TEST(SafeArea, KeepInsideMeasuresTheDrawnBoxThroughAScaledParent) {
  Stage stage;
  auto group = stage.make<engine::Group>();
  group->setScale(2, 2);
  auto box = group->make<RectShape>(10, 10, Color{});
  box->setScale(1, -1);  // a flip leaves the box where it was
  box->setPosition(48, 10);  // drawn from 86 to 106 across
  engine::keepInside({box.get()}, {0, 0, 100, 100});
  const Stage::Area drawn = engine::drawnBox(*box);
  EXPECT_NEAR(drawn.right, 100, 1e-9);
  EXPECT_NEAR(drawn.left, 80, 1e-9);
  EXPECT_NEAR(drawn.top, 10, 1e-9);
}


// A scene that counts its relayouts and keeps a control at the controls' area's left edge.
struct EdgeScene : engine::Scene {
  using engine::Scene::Scene;
  int relayouts = 0;
  double controlLeft = 0;
  void build(engine::Group&) override { place(); }
  void relayout() override {
    ++relayouts;
    place();
  }
  void place() { controlLeft = engine().stage().controlArea().left; }
};

// A phone that turns moves its notch to the other edge without changing its size: the engine
// lays the scene out again for the new insets, and not for insets it has already.
TEST(SafeArea, NewInsetsLayTheSceneOutAgainAndTheSameOnesDoNot) {
  engine::Engine e;
  e.useScreen(2400, 1080);
  e.scenes().registerScene("edge", [](engine::Engine& en) { return std::make_unique<EdgeScene>(en); });
  e.scenes().gotoScene("edge");
  e.endOfEvent();
  auto* scene = dynamic_cast<EdgeScene*>(e.scenes().find("edge"));
  ASSERT_TRUE(scene);
  const double before = scene->controlLeft;
  e.setSafeArea({300, 0, 0, 0});
  EXPECT_EQ(scene->relayouts, 1);
  EXPECT_GT(scene->controlLeft, before);
  e.setSafeArea({300, 0, 0, 0});
  EXPECT_EQ(scene->relayouts, 1);
  e.setSafeArea({});
  EXPECT_EQ(scene->relayouts, 2);
  EXPECT_DOUBLE_EQ(scene->controlLeft, before);
}

}  // namespace
