/*
 * Resizes a surface by linear interpolation, one axis after the other. taps() works out once per
 * axis which two source pixels feed each output pixel and in what share; the first pass uses the
 * horizontal table to fill a 16-bit buffer, and the second blends that buffer's rows into the
 * result.
 */
#include "engine/display/resample.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// For each pixel of the copy along one axis: its two texels and the far one's weight, in
// 1/256ths.
struct Tap {
  int first, second, weight;
};

// Pixel centres are lined up, hence the two halves. From 2 to 4, pixel 1 sits at 1.5 * 0.5 - 0.5 =
// 0.25, giving texels 0 and 1 with weight 64; pixel 3 is clamped to the last texel with weight 0.
std::vector<Tap> taps(int from, int to) {
  std::vector<Tap> out(static_cast<std::size_t>(to));
  const double step = double(from) / to;
  for (int i = 0; i < to; ++i) {
    const double u = std::clamp((i + 0.5) * step - 0.5, 0.0, double(from - 1));
    const int a = static_cast<int>(std::floor(u));
    out[static_cast<std::size_t>(i)] = {a, std::min(a + 1, from - 1), static_cast<int>(std::lround((u - a) * 256))};
  }
  return out;
}

}  // namespace

// Returns a new surface the caller must free, or null on failure; the source is left as it was.
SDL_Surface* resampleLinear(SDL_Surface* source, int width, int height) {
  if (!source || width <= 0 || height <= 0) return nullptr;
  SDL_Surface* in = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
  if (!in) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) {
    SDL_FreeSurface(in);
    return nullptr;
  }
  const int w = in->w, h = in->h;
  const std::vector<Tap> across = taps(w, width), down = taps(h, height);
  // Across first, into 8.8 fixed point per channel, then down.
  std::vector<std::uint16_t> rows(static_cast<std::size_t>(h) * width * 4);
  for (int y = 0; y < h; ++y) {
    const auto* src = static_cast<const std::uint8_t*>(in->pixels) + static_cast<std::ptrdiff_t>(y) * in->pitch;
    std::uint16_t* dst = rows.data() + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const Tap& t = across[static_cast<std::size_t>(x)];
      const std::uint8_t* a = src + t.first * 4;
      const std::uint8_t* b = src + t.second * 4;
      // The weights add up to 256, so the largest sum is 255 * 256 = 65280, which fits 16 bits.
      for (int c = 0; c < 4; ++c) dst[x * 4 + c] = static_cast<std::uint16_t>(a[c] * (256 - t.weight) + b[c] * t.weight);
    }
  }
  for (int y = 0; y < height; ++y) {
    const Tap& t = down[static_cast<std::size_t>(y)];
    const std::uint16_t* a = rows.data() + static_cast<std::size_t>(t.first) * width * 4;
    const std::uint16_t* b = rows.data() + static_cast<std::size_t>(t.second) * width * 4;
    auto* dst = static_cast<std::uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
    // Both passes scale by 256, so the shift by 16 undoes them together, and 32768 rounds to
    // nearest.
    for (int i = 0; i < width * 4; ++i)
      dst[i] = static_cast<std::uint8_t>((std::uint32_t(a[i]) * (256 - t.weight) + std::uint32_t(b[i]) * t.weight + 32768) >> 16);
  }
  SDL_FreeSurface(in);
  return out;
}

}  // namespace engine
