#include "engine/render/resample.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A source with every channel varying, alpha included, in a byte order other than the copy's.
SDL_Surface* source(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;  // R G B A in memory
      p[0] = static_cast<std::uint8_t>((x * 40) % 256);
      p[1] = static_cast<std::uint8_t>((y * 50) % 256);
      p[2] = static_cast<std::uint8_t>((x * y * 13) % 256);
      p[3] = static_cast<std::uint8_t>((x * 97 + y * 31) % 256);
    }
  return s;
}

// A GPU's linear filter in doubles: the texel point under the pixel's centre, clamped to the
// texel centres, the four texels round it weighted. Channel 0 R, 1 G, 2 B, 3 A.
double reference(SDL_Surface* s, int width, int height, int x, int y, int c) {
  auto along = [](int i, int n, int texels, int& t0, int& t1, double& w) {
    const double u = std::clamp((i + 0.5) * texels / n - 0.5, 0.0, texels - 1.0);
    t0 = static_cast<int>(std::floor(u));
    t1 = std::min(t0 + 1, texels - 1);
    w = u - t0;
  };
  int x0, x1, y0, y1;
  double wx, wy;
  along(x, width, s->w, x0, x1, wx);
  along(y, height, s->h, y0, y1, wy);
  auto at = [&](int tx, int ty) { return static_cast<const std::uint8_t*>(s->pixels)[ty * s->pitch + tx * 4 + c]; };
  return (1 - wy) * ((1 - wx) * at(x0, y0) + wx * at(x1, y0)) + wy * ((1 - wx) * at(x0, y1) + wx * at(x1, y1));
}

struct Case {
  int fromW, fromH, toW, toH;
};

// Sizes whose rows end part way through a run of the vector code, a single texel, a single
// column, and shrinking.
TEST(ResampleLinear, EveryChannelOfEveryPixelIsTheLinearFilterWithinOneStep) {
  const Case cases[] = {{2, 2, 19, 3}, {5, 3, 37, 23}, {1, 1, 9, 4}, {7, 1, 1, 6}, {16, 9, 16, 9}, {40, 30, 13, 11}};
  for (const Case& k : cases) {
    SDL_Surface* in = source(k.fromW, k.fromH);
    // Rows farther apart than the copy's width, as a texture's may be; the gap stays as it was.
    const int pitch = k.toW * 4 + 12;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(pitch) * k.toH, 0xAB);
    ASSERT_TRUE(engine::resampleLinear(in, k.toW, k.toH, out.data(), pitch));
    int worst = 0, gaps = 0;
    for (int y = 0; y < k.toH; ++y) {
      const std::uint8_t* row = out.data() + static_cast<std::ptrdiff_t>(y) * pitch;
      for (int x = 0; x < k.toW; ++x) {
        std::uint32_t p;
        std::memcpy(&p, row + x * 4, 4);
        const int got[4] = {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255), int(p >> 24)};  // ARGB8888
        for (int c = 0; c < 4; ++c)
          worst = std::max(worst, int(std::lround(std::abs(got[c] - reference(in, k.toW, k.toH, x, y, c)))));
      }
      gaps += static_cast<int>(std::count_if(row + k.toW * 4, row + pitch, [](std::uint8_t b) { return b != 0xAB; }));
    }
    EXPECT_LE(worst, 1) << k.fromW << "x" << k.fromH << " to " << k.toW << "x" << k.toH;
    EXPECT_EQ(gaps, 0) << "bytes written between rows, " << k.toW << "x" << k.toH;
    SDL_FreeSurface(in);
  }
}

TEST(ResampleLinear, RefusesWhatItCannotMake) {
  SDL_Surface* in = source(2, 2);
  std::vector<std::uint8_t> out(64);
  EXPECT_FALSE(engine::resampleLinear(nullptr, 2, 2, out.data(), 8));
  EXPECT_FALSE(engine::resampleLinear(in, 0, 2, out.data(), 8));
  EXPECT_FALSE(engine::resampleLinear(in, 2, 2, nullptr, 8));
  SDL_FreeSurface(in);
}

// A clear texel beside art takes the art's colour (weighted by alpha when two colours meet),
// and stays clear; clear texels away from it, and the art itself, keep what they were.
TEST(SpreadIntoClear, GivesTheClearTexelsBesideArtItsColourAndNothingElse) {
  // 5 by 3, ARGB: an opaque red at (1, 1), a half-clear blue at (3, 1), the rest clear black.
  constexpr std::uint32_t kRed = 0xFFFF0000u, kBlue = 0x800000FFu;
  std::vector<std::uint32_t> px(15, 0);
  px[1 * 5 + 1] = kRed;
  px[1 * 5 + 3] = kBlue;
  engine::spreadIntoClear(px.data(), 5 * 4, 5, 3);
  auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * 5 + x)]; };
  EXPECT_EQ(at(1, 1), kRed);
  EXPECT_EQ(at(3, 1), kBlue);
  EXPECT_EQ(at(0, 0), 0x00FF0000u);  // red, still clear
  EXPECT_EQ(at(0, 2), 0x00FF0000u);
  EXPECT_EQ(at(4, 2), 0x000000FFu);  // blue
  // Between the two: red weighted 255, blue 128.
  const std::uint32_t between = at(2, 1);
  EXPECT_EQ(between >> 24, 0u);
  EXPECT_EQ((between >> 16) & 255, (255u * 255 + 127) / 383);
  EXPECT_EQ(between & 255, (255u * 128 + 191) / 383);
  for (const std::uint32_t p : px) EXPECT_TRUE((p >> 24) == 0 || p == kRed || p == kBlue);

  std::vector<std::uint32_t> alone(9, 0x00FFFFFFu);  // wholly clear: nothing to spread
  engine::spreadIntoClear(alone.data(), 3 * 4, 3, 3);
  EXPECT_TRUE(std::all_of(alone.begin(), alone.end(), [](std::uint32_t p) { return p == 0x00FFFFFFu; }));
}

// Each clear texel from its eight neighbours, the whole picture at once: what the spread must
// give, however it skips clear ground.
std::vector<std::uint32_t> spreadPlainly(std::vector<std::uint32_t> px, int w, int h) {
  const std::vector<std::uint32_t> before = px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (before[static_cast<std::size_t>(y * w + x)] >> 24) continue;
      std::uint32_t r = 0, g = 0, b = 0, weight = 0;
      for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
          const std::uint32_t p = before[static_cast<std::size_t>(ny * w + nx)], a = p >> 24;
          r += ((p >> 16) & 255) * a;
          g += ((p >> 8) & 255) * a;
          b += (p & 255) * a;
          weight += a;
        }
      if (weight == 0) continue;
      px[static_cast<std::size_t>(y * w + x)] = (r + weight / 2) / weight << 16 | (g + weight / 2) / weight << 8 | (b + weight / 2) / weight;
    }
  return px;
}

// Sprites' shapes: art in patches on clear ground, at the edges too, and strips of one texel.
TEST(SpreadIntoClear, SpreadInPiecesOfRowsItGivesEveryClearTexelItsNeighboursColour) {
  struct Case {
    int w, h, piece;
  };
  const Case cases[] = {{1, 1, 1}, {1, 9, 2}, {9, 1, 1}, {2, 2, 1}, {37, 23, 5}, {64, 64, 64}, {3, 50, 7}};
  std::uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    std::vector<std::uint32_t> px(static_cast<std::size_t>(c.w * c.h), 0);
    for (int patch = 0; patch < 1 + c.w * c.h / 40; ++patch) {
      const int x0 = static_cast<int>(next() % c.w), y0 = static_cast<int>(next() % c.h);
      for (int y = y0; y < std::min(c.h, y0 + 3); ++y)
        for (int x = x0; x < std::min(c.w, x0 + 2); ++x) px[static_cast<std::size_t>(y * c.w + x)] = next() | 0x01000000u;
    }
    const std::vector<std::uint32_t> want = spreadPlainly(px, c.w, c.h);
    // The rows in pieces, last first, as a load spread over frames may take them.
    for (int first = (c.h - 1) / c.piece * c.piece; first >= 0; first -= c.piece)
      engine::spreadIntoClear(px.data(), c.w * 4, c.w, c.h, first, first + c.piece);
    EXPECT_EQ(px, want);
  }
}

}  // namespace
