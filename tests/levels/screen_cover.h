#pragma once
// Whether a screen-fixed sprite (the high water, its band) covers the screen below its top
// edge: the check the levels with high water share, on every screen shape from 4:3 to 21:9.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/content_settings.h"
#include "engine/display/content.h"
#include "engine/engine.h"

namespace level_testing {

// The visible screen in content units: wider or taller than the content area where the
// letterbox leaves margins.
struct ScreenInContent {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// How far the screen below a sprite's top edge reaches out of the sprite's box, in content
// units: 0 when the box shows no side, bottom or corner on the screen.
inline double uncoveredBelowTop(const engine::DisplayObject& s, const ScreenInContent& on) {
  const engine::Affine toLocal = s.worldTransform().inverse();
  std::vector<std::pair<double, double>> screen;
  for (const auto& [x, y] : {std::pair{on.left, on.top}, {on.right, on.top}, {on.right, on.bottom}, {on.left, on.bottom}}) {
    double lx = 0, ly = 0;
    toLocal.apply(x, y, lx, ly);
    screen.push_back({lx, ly});
  }
  // The screen in the sprite's own frame, cut along the top edge (y 0), where its box begins.
  std::vector<std::pair<double, double>> below;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    const auto a = screen[i], b = screen[(i + 1) % screen.size()];
    if (a.second >= 0) below.push_back(a);
    if ((a.second >= 0) != (b.second >= 0))
      below.push_back({a.first + a.second / (a.second - b.second) * (b.first - a.first), 0});
  }
  double out = 0;
  for (const auto& [x, y] : below)
    out = std::max({out, -x * std::abs(s.xScale()), (x - s.width()) * std::abs(s.xScale()),
                    (y - s.height()) * std::abs(s.yScale())});
  return out;
}

// Sets the stage to each screen shape from 4:3 to 21:9 in turn, with the content size the
// game gives it, and hands `check` the visible screen.
inline void onEveryScreenShape(engine::Engine& eng, const std::function<void(const ScreenInContent&)>& check) {
  struct Pixels {
    int w, h;
  };
  for (const Pixels px : {Pixels{1024, 768}, Pixels{2048, 1536}, Pixels{1280, 800}, Pixels{1280, 740}, Pixels{1136, 640},
                          Pixels{2340, 1080}, Pixels{2400, 1080}, Pixels{2520, 1080}}) {
    SCOPED_TRACE(std::to_string(px.w) + "x" + std::to_string(px.h));
    const game::ContentSettings content = game::contentSettingsFor({px.w, px.h});
    const double cw = content.contentHeight, ch = content.contentWidth;  // across the long side
    eng.stage().setPixelSize(px.w, px.h);
    eng.stage().setContentSize(cw, ch);
    const auto lb = engine::Letterbox::fit(cw, ch, px.w, px.h);
    check({-lb.offsetX / lb.scale, -lb.offsetY / lb.scale, (px.w - lb.offsetX) / lb.scale, (px.h - lb.offsetY) / lb.scale});
  }
}

}  // namespace level_testing
