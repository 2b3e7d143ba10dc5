#include "engine/render/soft_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::Modulation;
using engine::PixelRect;
using engine::PixelRows;

struct Picture {
  int w, h;
  std::vector<std::uint32_t> px;
  Picture(int w_, int h_, std::uint32_t fill = 0) : w(w_), h(h_), px(static_cast<std::size_t>(w_ * h_), fill) {}
  std::uint32_t& at(int x, int y) { return px[static_cast<std::size_t>(y * w + x)]; }
  std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
  PixelRows rows() { return {px.data(), w * 4, w, h}; }
  engine::TexelRows texels() const { return {px.data(), w * 4, w, h}; }
};

int channel(std::uint32_t p, int c) { return static_cast<int>((p >> (8 * c)) & 255); }  // 0 B, 1 G, 2 R, 3 A

// A texture with every channel varying, alpha included, and a sheet frame of its own in
// the middle whose neighbours are far apart from it.
Picture texture(int w, int h, bool opaque) {
  Picture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t a = opaque ? 255 : static_cast<std::uint32_t>((x * 97 + y * 31) % 256);
      t.at(x, y) = a << 24 | static_cast<std::uint32_t>((x * 40) % 256) << 16 |
                   static_cast<std::uint32_t>((y * 50) % 256) << 8 | static_cast<std::uint32_t>((x * y * 13) % 256);
    }
  return t;
}

// The filtered copy as a GPU's linear filter takes it, in doubles: the texel point under
// each pixel's centre, clamped to the rectangle's texel centres, the four texels round it
// weighted, modulated, then blended over the target with straight alpha.
std::uint32_t reference(Picture& src, const PixelRect& from, const PixelRect& to, int x, int y, Modulation mod,
                        std::uint32_t under) {
  auto along = [](int i, int n, int start, int texels, int& t0, int& t1, double& w) {
    const double u = std::clamp((i + 0.5) * texels / n - 0.5, 0.0, texels - 1.0);
    t0 = static_cast<int>(std::floor(u));
    t1 = std::min(t0 + 1, texels - 1);
    w = u - t0;
    t0 += start, t1 += start;
  };
  int x0, x1, y0, y1;
  double wx, wy;
  along(x - to.x, to.w, from.x, from.w, x0, x1, wx);
  along(y - to.y, to.h, from.y, from.h, y0, y1, wy);
  double c[4];
  for (int k = 0; k < 4; ++k)
    c[k] = (1 - wy) * ((1 - wx) * channel(src.at(x0, y0), k) + wx * channel(src.at(x1, y0), k)) +
           wy * ((1 - wx) * channel(src.at(x0, y1), k) + wx * channel(src.at(x1, y1), k));
  const double m[4] = {mod.b / 255.0, mod.g / 255.0, mod.r / 255.0, mod.a / 255.0};
  const double a = c[3] * m[3] / 255;
  std::uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const double s = k == 3 ? 255 * a : c[k] * m[k] * a;
    out |= static_cast<std::uint32_t>(std::lround(std::clamp(s + channel(under, k) * (1 - a), 0.0, 255.0))) << (8 * k);
  }
  return out;
}

struct Case {
  const char* name;
  int texW, texH;
  PixelRect from, to, clip;
  Modulation mod;
  bool opaque;
};

TEST(CopyLinear, MatchesAPlainFilterAndBlendAndWritesOnlyWhereItMay) {
  const PixelRect everywhere{-1000, -1000, 4000, 4000};
  const Case cases[] = {
      {"enlarged 1.69 times, opaque", 20, 12, {0, 0, 20, 12}, {3, 2, 34, 20}, everywhere, {}, true},
      {"enlarged, with alpha", 20, 12, {0, 0, 20, 12}, {3, 2, 34, 20}, everywhere, {}, false},
      {"shrunk", 20, 12, {0, 0, 20, 12}, {5, 4, 13, 7}, everywhere, {}, false},
      {"one texel stretched", 1, 1, {0, 0, 1, 1}, {2, 3, 9, 5}, everywhere, {}, false},
      {"a band stretched one way", 20, 1, {0, 0, 20, 1}, {0, 10, 47, 6}, everywhere, {}, true},
      {"a frame of a sheet, its neighbours kept out", 20, 12, {6, 3, 5, 4}, {10, 8, 17, 13}, everywhere, {}, false},
      {"tinted", 20, 12, {0, 0, 20, 12}, {3, 2, 33, 21}, everywhere, {200, 90, 30, 255}, true},
      {"faded", 20, 12, {0, 0, 20, 12}, {3, 2, 33, 21}, everywhere, {255, 255, 255, 100}, true},
      {"tinted and faded, with alpha", 20, 12, {0, 0, 20, 12}, {3, 2, 33, 21}, everywhere, {10, 250, 128, 77}, false},
      {"faded out", 20, 12, {0, 0, 20, 12}, {3, 2, 33, 21}, everywhere, {255, 255, 255, 0}, false},
      {"past the target's left and top", 20, 12, {0, 0, 20, 12}, {-9, -7, 35, 22}, everywhere, {}, false},
      {"past its right and bottom", 20, 12, {0, 0, 20, 12}, {30, 20, 35, 22}, everywhere, {}, true},
      {"wholly off it", 20, 12, {0, 0, 20, 12}, {50, 2, 30, 20}, everywhere, {}, false},
      {"clipped", 20, 12, {0, 0, 20, 12}, {3, 2, 34, 20}, {10, 5, 7, 9}, {}, false},
      {"an odd width, clipped to one column", 20, 12, {0, 0, 20, 12}, {3, 2, 33, 20}, {12, 0, 1, 40}, {}, true},
  };
  const std::uint32_t under = 0x80336699u;  // a target that is neither black nor opaque
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture src = texture(c.texW, c.texH, c.opaque);
    Picture dst(48, 32, under);
    engine::copyLinear(src.texels(), c.from, dst.rows(), c.to, c.clip, c.mod, c.opaque);
    int worst = 0, written = 0;
    for (int y = 0; y < dst.h; ++y)
      for (int x = 0; x < dst.w; ++x) {
        const bool inside = x >= c.to.x && x < c.to.x + c.to.w && y >= c.to.y && y < c.to.y + c.to.h &&
                            x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y && y < c.clip.y + c.clip.h;
        if (!inside) {
          ASSERT_EQ(dst.at(x, y), under) << "written outside at " << x << "," << y;
          continue;
        }
        ++written;
        const std::uint32_t want = reference(src, c.from, c.to, x, y, c.mod, under);
        for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(channel(dst.at(x, y), k) - channel(want, k)));
      }
    // Weights in 128ths and SDL's truncating blend: a few levels of 255 at most.
    EXPECT_LE(worst, 3);
    if (std::string(c.name) != "wholly off it") {
      EXPECT_GT(written, 0);
    }
  }
}

TEST(CopyLinear, ACopyAtTexelCentresGivesTheTexelsThemselves) {
  // At its own size every pixel's centre lies on a texel's.
  Picture src = texture(9, 7, false);
  Picture dst(9, 7, 0);
  engine::copyLinear(src.texels(), {0, 0, 9, 7}, dst.rows(), {0, 0, 9, 7}, {0, 0, 9, 7}, {255, 255, 255, 255}, false);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      const std::uint32_t s = src.at(x, y), a = s >> 24;
      // Over clear black: straight alpha times itself in colour, the alpha kept.
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(channel(dst.at(x, y), k), channel(s, k) * a / 255.0, 1.0);
      EXPECT_EQ(dst.at(x, y) >> 24, a);
    }
}

TEST(CopyLinear, ASourceRectangleOutsideTheTextureDrawsNothing) {
  Picture src = texture(4, 4, true);
  Picture dst(8, 8, 7);
  for (PixelRect from : {PixelRect{-1, 0, 4, 4}, PixelRect{0, 1, 4, 4}, PixelRect{2, 0, 3, 4}, PixelRect{0, 0, 0, 4}}) {
    engine::copyLinear(src.texels(), from, dst.rows(), {0, 0, 8, 8}, {0, 0, 8, 8}, {}, true);
    EXPECT_TRUE(std::all_of(dst.px.begin(), dst.px.end(), [](std::uint32_t p) { return p == 7; }));
  }
}

// A pixel is filtered alike whether it falls in a pair of the vector path or alone at a row's
// end: each column copied on its own, and each pair from an odd column, gives the very pixels
// the whole row gives, enlarged and shrunk, one row of texels or two, plain, with alpha and
// modulated.
TEST(CopyLinear, EveryColumnIsFilteredAlikeWhereverItFalls) {
  const struct {
    const char* name;
    int texH;
    PixelRect to;
    Modulation mod;
    bool opaque;
  } cases[] = {
      {"enlarged, opaque", 12, {0, 0, 37, 21}, {}, true},
      {"enlarged, with alpha", 12, {0, 0, 37, 21}, {}, false},
      {"shrunk, modulated", 12, {0, 0, 13, 7}, {200, 90, 30, 180}, false},
      {"one row of texels", 1, {0, 0, 37, 3}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture src = texture(20, c.texH, c.opaque);
    const PixelRect from{0, 0, 20, c.texH};
    const std::uint32_t under = 0xFF336699u;
    Picture whole(c.to.w, c.to.h, under);
    engine::copyLinear(src.texels(), from, whole.rows(), c.to, c.to, c.mod, c.opaque);
    for (const int span : {1, 2})
      for (int x = 0; x + span <= c.to.w; ++x) {
        Picture part(c.to.w, c.to.h, under);
        engine::copyLinear(src.texels(), from, part.rows(), c.to, {x, 0, span, c.to.h}, c.mod, c.opaque);
        for (int y = 0; y < c.to.h; ++y)
          for (int k = x; k < x + span; ++k)
            ASSERT_EQ(part.at(k, y), whole.at(k, y)) << "column " << k << " row " << y << ", copied " << span << " from " << x;
      }
  }
}

}  // namespace
