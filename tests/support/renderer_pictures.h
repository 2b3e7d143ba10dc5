// One frame as a renderer drew it, and how far two renderers' frames lie apart.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/renderer.h"

namespace pictures {

struct Picture {
  int w = 0, h = 0;
  std::vector<Uint32> px;
};

// The frame the renderer draws now.
inline Picture drawn(engine::Renderer& r) {
  r.draw();
  SDL_RenderFlush(r.sdl());
  Picture p;
  p.w = r.outputWidth();
  p.h = r.outputHeight();
  p.px.resize(static_cast<std::size_t>(p.w) * p.h);
  SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, p.px.data(), p.w * 4);
  return p;
}

// Per pixel, the largest difference of a channel, out of 255: its mean, and the share of
// pixels more than 32 apart.
struct Apart {
  double mean = 0, farShare = 0;
};

inline Apart apart(const Picture& a, const Picture& b) {
  Apart out;
  if (a.px.empty() || a.px.size() != b.px.size()) return {255, 1};
  double total = 0;
  std::size_t far = 0;
  for (std::size_t i = 0; i < a.px.size(); ++i) {
    int most = 0;
    for (int shift : {0, 8, 16})
      most = std::max(most, std::abs(int((a.px[i] >> shift) & 255) - int((b.px[i] >> shift) & 255)));
    total += most;
    far += most > 32;
  }
  out.mean = total / a.px.size();
  out.farShare = double(far) / a.px.size();
  return out;
}

// The team's bound for two renderers' pictures of one moment.
constexpr double kMeanBound = 1.6, kFarBound = 0.016;

// What a player could tell apart. Per pixel and channel, how far one picture's value lies
// outside the values the other holds within a pixel of that place (either way round, the
// larger), less a faint tint of kTint: an edge a GPU blends at a fraction of a pixel and the
// software renderer puts on the nearest whole one lies within that range, and so does a
// translucent layer that SDL's software blending darkens by a few 255ths (each step of it
// truncated, where a GPU rounds). A sprite or layer two pixels out of place, art missing or
// added, another colour or another fade do not. Its mean per pixel, of 255, and the share of
// pixels more than 32 out.
constexpr int kTint = 6;

inline Apart seenApart(const Picture& a, const Picture& b) {
  if (a.px.empty() || a.px.size() != b.px.size() || a.w != b.w) return {255, 1};
  const int w = a.w, h = a.h;
  // Each channel's least and greatest value within a pixel of each place: across, then down.
  auto ranges = [w, h](const Picture& p, std::vector<Uint32>& lo, std::vector<Uint32>& hi) {
    const std::size_t n = p.px.size();
    std::vector<Uint32> rowLo(n), rowHi(n);
    auto fold = [](Uint32 x, Uint32 y, bool least) {
      Uint32 out = 0;
      for (int shift : {0, 8, 16}) {
        const Uint32 u = (x >> shift) & 255, v = (y >> shift) & 255;
        out |= (least ? std::min(u, v) : std::max(u, v)) << shift;
      }
      return out;
    };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        Uint32 l = p.px[i], g = p.px[i];
        for (int dx : {-1, 1})
          if (x + dx >= 0 && x + dx < w) l = fold(l, p.px[i + dx], true), g = fold(g, p.px[i + dx], false);
        rowLo[i] = l;
        rowHi[i] = g;
      }
    lo = rowLo;
    hi = rowHi;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        for (int dy : {-1, 1})
          if (y + dy >= 0 && y + dy < h) {
            const std::size_t j = i + static_cast<std::ptrdiff_t>(dy) * w;
            lo[i] = fold(lo[i], rowLo[j], true);
            hi[i] = fold(hi[i], rowHi[j], false);
          }
      }
  };
  std::vector<Uint32> loA, hiA, loB, hiB;
  ranges(a, loA, hiA);
  ranges(b, loB, hiB);
  double total = 0;
  std::size_t far = 0;
  for (std::size_t i = 0; i < a.px.size(); ++i) {
    int most = 0;
    for (int shift : {0, 8, 16}) {
      auto outside = [shift](Uint32 v, Uint32 lo, Uint32 hi) {
        const int x = int((v >> shift) & 255), l = int((lo >> shift) & 255), g = int((hi >> shift) & 255);
        return x < l ? l - x : x > g ? x - g : 0;
      };
      most = std::max({most, outside(a.px[i], loB[i], hiB[i]), outside(b.px[i], loA[i], hiA[i])});
    }
    total += std::max(0, most - kTint);
    far += most > 32;
  }
  return {total / a.px.size(), double(far) / a.px.size()};
}

// The bound for what a player could tell apart, with room over the most measured (a mean of
// 0.06 and 0.11 % of pixels, on sky2's play shot at 1136x640).
constexpr double kSeenMeanBound = 0.3, kSeenFarBound = 0.004;

}  // namespace pictures
