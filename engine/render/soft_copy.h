#pragma once
#include <cstdint>

namespace engine {

// 32-bit pixels, ARGB from the high byte down, `pitch` bytes a row.
struct PixelRows {
  void* pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
};

// ...only read.
struct TexelRows {
  const void* pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Colour and alpha a copy is multiplied by (255: unchanged).
struct Modulation {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Copies the texels of `from` in `source` scaled to `to` in `into`, blending them over
// what is there, in one pass: each pixel filtered linearly from the four texels round its
// centre (the rectangle's edge texels clamped, so nothing outside it bleeds in), modulated,
// then blended as SDL's blend mode does (straight alpha: dst = src * a + dst * (1 - a)).
// Only the pixels of `to` inside `clip` and the target are written. `opaque` says that
// every texel's alpha is 255, which lets a copy with no modulation skip the blend.
void copyLinear(const TexelRows& source, const PixelRect& from, const PixelRows& into, const PixelRect& to,
                const PixelRect& clip, Modulation mod, bool opaque);

}  // namespace engine
