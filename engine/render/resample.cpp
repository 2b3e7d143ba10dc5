#include "engine/render/resample.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// For each pixel of the copy along one axis: its two texels and the far one's weight, in
// 1/256ths.
struct Tap {
  int first, second, weight;
};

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

// One row of the across pass: each channel a * (256 - weight) + b * weight, which fits in
// 16 bits.
void blendAcross(const std::uint8_t* src, const Tap* taps, std::uint16_t* dst, int width) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const auto texels = [&](int p, int q) {
    std::uint32_t one, two;
    std::memcpy(&one, src + p * 4, 4);
    std::memcpy(&two, src + q * 4, 4);
    return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(one)),
                                                _mm_cvtsi32_si128(static_cast<int>(two))),
                             zero);
  };
  for (; x + 2 <= width; x += 2) {
    const Tap& t = taps[x];
    const Tap& u = taps[x + 1];
    const __m128i far = _mm_set_epi16(static_cast<short>(u.weight), static_cast<short>(u.weight),
                                      static_cast<short>(u.weight), static_cast<short>(u.weight),
                                      static_cast<short>(t.weight), static_cast<short>(t.weight),
                                      static_cast<short>(t.weight), static_cast<short>(t.weight));
    const __m128i near = _mm_sub_epi16(_mm_set1_epi16(256), far);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(texels(t.first, u.first), near),
                                      _mm_mullo_epi16(texels(t.second, u.second), far));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x * 4), sum);
  }
#endif
  for (; x < width; ++x) {
    const Tap& t = taps[x];
    const std::uint8_t* a = src + t.first * 4;
    const std::uint8_t* b = src + t.second * 4;
    for (int c = 0; c < 4; ++c) dst[x * 4 + c] = static_cast<std::uint16_t>(a[c] * (256 - t.weight) + b[c] * t.weight);
  }
}

// One row of the copy from two rows of the across pass (8.8 fixed point a channel): each
// channel (a * (256 - weight) + b * weight) / 65536, rounded.
void blendRows(const std::uint16_t* a, const std::uint16_t* b, int weight, std::uint8_t* dst, int count) {
  int i = 0;
#if defined(__SSE2__)
  // pmaddwd multiplies signed halves: the channels go in less 32768, which takes 32768 * 256
  // off every sum (the weights add up to 256), given back with the rounding.
  const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i weights = _mm_set1_epi32(static_cast<int>((static_cast<unsigned>(weight) << 16) | (256u - weight)));
  const __m128i back = _mm_set1_epi32(32768 * 256 + 32768);
  const auto half = [&](__m128i lo, __m128i hi) {
    const __m128i l = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(lo, weights), back), 16);
    const __m128i h = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(hi, weights), back), 16);
    return _mm_packs_epi32(l, h);
  };
  for (; i + 16 <= count; i += 16) {
    __m128i out[2];
    for (int k = 0; k < 2; ++k) {
      const __m128i va = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + 8 * k)), bias);
      const __m128i vb = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 8 * k)), bias);
      out[k] = half(_mm_unpacklo_epi16(va, vb), _mm_unpackhi_epi16(va, vb));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(out[0], out[1]));
  }
#endif
  for (; i < count; ++i)
    dst[i] = static_cast<std::uint8_t>((std::uint32_t(a[i]) * (256 - weight) + std::uint32_t(b[i]) * weight + 32768) >> 16);
}

}  // namespace

bool resampleLinear(SDL_Surface* source, int width, int height, void* pixels, int pitch) {
  if (!source || width <= 0 || height <= 0 || !pixels) return false;
  // The arithmetic takes each byte apart, so the copy is made in the order a texture keeps.
  SDL_Surface* in = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!in) return false;
  const int w = in->w, h = in->h;
  const std::vector<Tap> across = taps(w, width), down = taps(h, height);
  // Across first, into 8.8 fixed point per channel, then down.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  const std::unique_ptr<std::uint16_t[]> rows(new std::uint16_t[static_cast<std::size_t>(h) * row]);
  for (int y = 0; y < h; ++y)
    blendAcross(static_cast<const std::uint8_t*>(in->pixels) + static_cast<std::ptrdiff_t>(y) * in->pitch, across.data(),
                rows.get() + static_cast<std::size_t>(y) * row, width);
  for (int y = 0; y < height; ++y) {
    const Tap& t = down[static_cast<std::size_t>(y)];
    blendRows(rows.get() + static_cast<std::size_t>(t.first) * row, rows.get() + static_cast<std::size_t>(t.second) * row,
              t.weight, static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch, width * 4);
  }
  SDL_FreeSurface(in);
  return true;
}

void spreadIntoClear(void* pixels, int pitch, int width, int height, int firstRow, int endRow) {
  auto row = [&](int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
  };
  if (endRow < 0 || endRow > height) endRow = height;
  if (width <= 0) return;
  // Whether a column has art in the row above, this one or the one below (one either side
  // of the row kept clear): most clear texels have none in their three columns, and nothing
  // to take, and are passed over at that.
  std::vector<std::uint8_t> art(static_cast<std::size_t>(width) + 2, 0);
  for (int y = std::max(0, firstRow); y < endRow; ++y) {
    std::uint32_t* here = row(y);
    // Most rows of most pictures have no clear texel: one pass that vectorises says so.
    std::uint32_t all = 0xFFFFFFFFu;
    for (int x = 0; x < width; ++x) all &= here[x] | 0x00FFFFFFu;
    if ((all >> 24) != 0) continue;
    const std::uint32_t* rows[3] = {y > 0 ? row(y - 1) : nullptr, here, y + 1 < height ? row(y + 1) : nullptr};
    const std::uint32_t *above = rows[0] ? rows[0] : here, *below = rows[2] ? rows[2] : here;
    for (int x = 0; x < width; ++x) art[static_cast<std::size_t>(x) + 1] = ((above[x] | here[x] | below[x]) >> 24) != 0;
    for (int x = 0; x < width; ++x) {
      if (here[x] >> 24) continue;
      const std::size_t c = static_cast<std::size_t>(x);
      if (!(art[c] | art[c + 1] | art[c + 2])) continue;
      // Texels given a colour here stay clear, so they never count as a neighbour.
      std::uint32_t r = 0, g = 0, b = 0, weight = 0;
      for (const std::uint32_t* line : rows) {
        if (!line) continue;
        for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
          const std::uint32_t p = line[nx], a = p >> 24;
          r += ((p >> 16) & 255) * a;
          g += ((p >> 8) & 255) * a;
          b += (p & 255) * a;
          weight += a;
        }
      }
      if (weight == 0) continue;
      const std::uint32_t half = weight / 2;
      here[x] = (r + half) / weight << 16 | (g + half) / weight << 8 | (b + half) / weight;
    }
  }
}

}  // namespace engine
