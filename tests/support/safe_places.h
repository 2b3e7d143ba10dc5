#pragma once
// Where a control is drawn, measured in the screen's own pixels: from every edge of the part of
// the screen the picture shows and of the part the platform's insets leave free. Worked out
// here from the letterbox alone, so a layout that measures its own edges wrongly shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/display/content.h"
#include "tests/support/screen_edges.h"

namespace safe_places {

struct Screen {
  int w, h;  // held across: w is the long side
  engine::Insets insets{};
};

inline std::string named(const Screen& s) {
  std::string n = std::to_string(s.w) + "x" + std::to_string(s.h);
  const auto& i = s.insets;
  if (i.left || i.top || i.right || i.bottom)
    n += " inset " + std::to_string(i.left) + "," + std::to_string(i.top) + "," + std::to_string(i.right) + "," +
         std::to_string(i.bottom);
  return n;
}

// Every shape from 4:3 to the widest shown, and phones whose notch, corners and gesture strip
// take a band of each side and of the foot.
inline const std::vector<Screen>& screens() {
  static const std::vector<Screen> all = {
      {1024, 768}, {1136, 640}, {1920, 1080}, {2400, 1080}, {2520, 1080}, {3440, 1440},
      {1024, 768, {0, 20, 0, 20}}, {1136, 640, {44, 0, 44, 21}}, {2400, 1080, {90, 0, 90, 60}},
      {2520, 1080, {132, 0, 132, 63}}, {3440, 1440, {0, 0, 0, 80}},
  };
  return all;
}

inline game::GameHarness::Options optionsFor(const Screen& s) {
  game::GameHarness::Options o;
  o.screenWidth = s.w;
  o.screenHeight = s.h;
  o.safeArea = s.insets;
  return o;
}

// The thumb's margin from every edge of the shown picture, in screen heights.
constexpr double kMargin = 0.04;

// What is wrong with where `obj` is drawn: each edge of the shown picture it stands nearer than
// the margin, each edge of the safe area it crosses. Empty when it stands well.
inline std::vector<std::string> misplaced(const std::string& name, const engine::DisplayObject& obj,
                                          game::GameHarness& h, const Screen& s) {
  const auto lb = engine::Letterbox::fit(h.contentWidth(), h.contentHeight(), s.w, s.h);
  const screen_edges::Box b = screen_edges::boxOnScreen(obj);
  double l = 0, t = 0, r = 0, btm = 0;
  lb.toPixels(b.left, b.top, l, t);
  lb.toPixels(b.right, b.bottom, r, btm);
  // Past 43:18 the picture stands between black bars.
  const double shownW = std::min<double>(s.w, s.h * 43.0 / 18.0), shownL = (s.w - shownW) / 2;
  const double margin = kMargin * s.h, slack = 0.5;  // half a pixel of rounding
  std::vector<std::string> out;
  auto check = [&](const char* edge, double gap, double least) {
    if (gap < least - slack) {
      char line[160];
      std::snprintf(line, sizeof line, "%s: %.1f px from the %s (least %.1f)", name.c_str(), gap, edge, least);
      out.emplace_back(line);
    }
  };
  check("left edge", l - shownL, margin);
  check("right edge", shownL + shownW - r, margin);
  check("top edge", t, margin);
  check("bottom edge", s.h - btm, margin);
  check("safe area's left", l - s.insets.left, 0);
  check("safe area's right", s.w - s.insets.right - r, 0);
  check("safe area's top", t - s.insets.top, 0);
  check("safe area's bottom", s.h - s.insets.bottom - btm, 0);
  return out;
}

// Where a tap lands on the object's drawn middle, in content units.
inline game::GameHarness::Point middleOf(const engine::DisplayObject& obj) {
  const screen_edges::Box b = screen_edges::boxOnScreen(obj);
  return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

}  // namespace safe_places

namespace safe_places {

// Whether an object stands at its table's place on one axis (`got` against `want`), or at that
// place brought in by the least move into the stage's controls' area: its drawn box's edge
// then lies on the area's edge it would have crossed.
inline ::testing::AssertionResult atOrBroughtIn(const char* axis, double got, double want, double boxLo, double boxHi,
                                                double areaLo, double areaHi) {
  constexpr double eps = 1e-6;
  if (std::abs(got - want) < eps) return ::testing::AssertionSuccess();
  if (got > want && std::abs(boxLo - areaLo) < eps) return ::testing::AssertionSuccess();
  if (got < want && std::abs(boxHi - areaHi) < eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << axis << " " << got << " is neither the table's " << want
                                       << " nor that brought in to the area (box " << boxLo << ".." << boxHi
                                       << ", area " << areaLo << ".." << areaHi << ")";
}

inline ::testing::AssertionResult atOrBroughtIn(const engine::DisplayObject& obj, double wantX, double wantY,
                                                const engine::Stage& stage) {
  const engine::Stage::Area a = stage.controlArea(), b = engine::drawnBox(obj);
  if (auto r = atOrBroughtIn("x", obj.x(), wantX, b.left, b.right, a.left, a.right); !r) return r;
  return atOrBroughtIn("y", obj.y(), wantY, b.top, b.bottom, a.top, a.bottom);
}

}  // namespace safe_places
