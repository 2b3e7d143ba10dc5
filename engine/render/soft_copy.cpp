#include "engine/render/soft_copy.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255, truncated, for x up to 255 * 255 (as SDL's blend divides).
inline std::uint32_t div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// Weights are in 128ths, as SDL's own linear scaling takes them: a channel times a weight
// then fits a 16-bit lane, signed.
constexpr int kWeightBits = 7;
constexpr std::uint32_t kWhole = 1u << kWeightBits;

// a to b by f / 128, the four channels at once in two pairs of 16-bit lanes.
inline std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  const std::uint32_t g = kWhole - f;
  const std::uint32_t rb = (((a & 0xFF00FFu) * g + (b & 0xFF00FFu) * f) >> kWeightBits) & 0xFF00FFu;
  const std::uint32_t ag = ((((a >> 8) & 0xFF00FFu) * g + ((b >> 8) & 0xFF00FFu) * f) << (8 - kWeightBits)) & 0xFF00FF00u;
  return rb | ag;
}

// Where output pixel i of n (centre i + 0.5) samples a span of `texels`: the texel at or
// before the sample, the one after (the same one at the span's ends), and the weight of
// the one after.
struct Tap {
  int first, second;
  std::uint32_t weight;
};

Tap tapAt(int i, int n, int texels) {
  const long long at = (2LL * i + 1) * texels * kWhole / (2LL * n) - kWhole / 2;
  if (at <= 0) return {0, 0, 0};
  const int t = static_cast<int>(at >> kWeightBits);
  if (t >= texels - 1) return {texels - 1, texels - 1, 0};
  return {t, t + 1, static_cast<std::uint32_t>(at & (kWhole - 1))};
}

inline std::uint32_t* rowOf(const PixelRows& p, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(p.pixels) + static_cast<std::ptrdiff_t>(y) * p.pitch);
}

inline const std::uint32_t* rowOf(const TexelRows& p, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(p.pixels) +
                                                static_cast<std::ptrdiff_t>(y) * p.pitch);
}

// One pixel: filtered, modulated, blended over `d` (SDL's blend, straight alpha).
inline std::uint32_t blendOne(std::uint32_t p, std::uint32_t d, Modulation mod) {
  std::uint32_t a = div255((p >> 24) * mod.a);
  if (a == 0) return d;
  std::uint32_t r = div255(((p >> 16) & 255) * mod.r), g = div255(((p >> 8) & 255) * mod.g),
                b = div255((p & 255) * mod.b);
  const std::uint32_t keep = 255 - a;
  r = div255(r * a) + div255(keep * ((d >> 16) & 255));
  g = div255(g * a) + div255(keep * ((d >> 8) & 255));
  b = div255(b * a) + div255(keep * (d & 255));
  a += div255(keep * (d >> 24));
  return a << 24 | r << 16 | g << 8 | b;
}

void copyRowScalar(const std::uint32_t* above, const std::uint32_t* below, std::uint32_t down, const Tap* column,
                   int n, std::uint32_t* out, Modulation mod, bool plain) {
  for (int k = 0; k < n; ++k) {
    const Tap& c = column[k];
    // Down first, then across, as the vector path does: each step truncates, so the order
    // shows in the last bit.
    std::uint32_t first = above[c.first], second = above[c.second];
    if (down) {
      first = lerp(first, below[c.first], down);
      second = lerp(second, below[c.second], down);
    }
    const std::uint32_t p = lerp(first, second, c.weight);
    out[k] = plain ? p : blendOne(p, out[k], mod);
  }
}

#if defined(__SSE2__)

inline __m128i div255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// The filtered texel of one pixel in the low four 16-bit lanes (B, G, R, A).
inline __m128i filtered(const std::uint32_t* above, const std::uint32_t* below, __m128i down, bool twoRows,
                        const Tap& c) {
  const __m128i zero = _mm_setzero_si128();
  __m128i t = _mm_unpacklo_epi8(
      _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(above[c.first])), _mm_cvtsi32_si128(static_cast<int>(above[c.second]))),
      zero);
  if (twoRows) {
    const __m128i b = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(below[c.first])), _mm_cvtsi32_si128(static_cast<int>(below[c.second]))),
        zero);
    t = _mm_add_epi16(t, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(b, t), down), kWeightBits));
  }
  const __m128i across = _mm_set1_epi16(static_cast<short>(c.weight));
  return _mm_add_epi16(t, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_srli_si128(t, 8), t), across), kWeightBits));
}

// Two pixels' filtered texels (eight lanes) modulated and blended over two of the target's.
inline __m128i blendTwo(__m128i p, __m128i d, __m128i mod, bool modulated) {
  const __m128i full = _mm_set1_epi16(255);
  if (modulated) p = div255(_mm_mullo_epi16(p, mod));
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  // Colour times alpha; the alpha lane times 255, so it stays the alpha.
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i by = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, full));
  return _mm_add_epi16(div255(_mm_mullo_epi16(p, by)), div255(_mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
}

void copyRow(const std::uint32_t* above, const std::uint32_t* below, std::uint32_t down, const Tap* column, int n,
             std::uint32_t* out, Modulation mod, bool plain) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i downs = _mm_set1_epi16(static_cast<short>(down));
  const bool twoRows = down != 0;
  const bool modulated = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
  const __m128i mods = _mm_set_epi16(mod.a, mod.r, mod.g, mod.b, mod.a, mod.r, mod.g, mod.b);
  int k = 0;
  for (; k + 1 < n; k += 2) {
    const __m128i p = _mm_unpacklo_epi64(filtered(above, below, downs, twoRows, column[k]),
                                         filtered(above, below, downs, twoRows, column[k + 1]));
    if (!plain) {
      // Wholly clear texels leave the target as it is; wholly opaque ones unmodulated replace it.
      const int a0 = _mm_extract_epi16(p, 3), a1 = _mm_extract_epi16(p, 7);
      if ((a0 | a1) == 0) continue;
      if (modulated || (a0 & a1) != 255) {
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + k)), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(blendTwo(p, d, mods, modulated), zero));
        continue;
      }
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(p, zero));
  }
  if (k < n) copyRowScalar(above, below, down, column + k, n - k, out + k, mod, plain);
}

#else

void copyRow(const std::uint32_t* above, const std::uint32_t* below, std::uint32_t down, const Tap* column, int n,
             std::uint32_t* out, Modulation mod, bool plain) {
  copyRowScalar(above, below, down, column, n, out, mod, plain);
}

#endif

}  // namespace

void copyLinear(const TexelRows& source, const PixelRect& from, const PixelRows& into, const PixelRect& to,
                const PixelRect& clip, Modulation mod, bool opaque) {
  if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return;
  if (from.x < 0 || from.y < 0 || from.x + from.w > source.width || from.y + from.h > source.height) return;
  const int left = std::max({to.x, clip.x, 0}), right = std::min({to.x + to.w, clip.x + clip.w, into.width});
  const int top = std::max({to.y, clip.y, 0}), bottom = std::min({to.y + to.h, clip.y + clip.h, into.height});
  if (left >= right || top >= bottom) return;

  // The columns' taps once for every row (kept between calls: a frame makes many copies).
  thread_local std::vector<Tap> columns;
  columns.resize(static_cast<std::size_t>(right - left));
  for (int x = left; x < right; ++x) {
    Tap t = tapAt(x - to.x, to.w, from.w);
    t.first += from.x;
    t.second += from.x;
    columns[static_cast<std::size_t>(x - left)] = t;
  }
  const bool plain = opaque && mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
  for (int y = top; y < bottom; ++y) {
    const Tap row = tapAt(y - to.y, to.h, from.h);
    copyRow(rowOf(source, from.y + row.first), rowOf(source, from.y + row.second), row.weight, columns.data(),
            right - left, rowOf(into, y) + left, mod, plain);
  }
}

}  // namespace engine
