// One frame as a renderer drew it, and how far two renderers' frames lie apart.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/display/renderer.h"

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

}  // namespace pictures
