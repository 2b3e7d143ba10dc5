/*
 * Draws smooth-edged shapes and text into a canvas of four floats per pixel, with colour already
 * multiplied by alpha. The shape builders return outlines in units; fill() scales these to pixels,
 * works out how much of each pixel is covered and passes that to blendSpan(), and strokes and
 * rimmed parts are made of such fills. Code that writes pixels has to keep colour multiplied by
 * alpha, since rgba8() divides it out again at the end. The open fonts are shared by all canvases
 * behind one mutex.
 */
#include "tools/assetgen/raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

namespace assetgen {

Color rgb(std::uint32_t hex, std::uint8_t alpha) {
  // Each cast keeps the low eight bits: 0x8a9199 gives 0x8a, 0x91 and 0x99. Bits above the lowest
  // 24 are ignored.
  return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8), static_cast<std::uint8_t>(hex), alpha};
}

static std::uint8_t lerp8(std::uint8_t a, std::uint8_t b, double t) {
  // The bytes are promoted to int, so b - a may be negative: from 200 to 100 at 0.25 gives 175.
  return static_cast<std::uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}

Color mix(Color a, Color b, double t) {
  return {lerp8(a.r, b.r, t), lerp8(a.g, b.g, t), lerp8(a.b, b.b, t), lerp8(a.a, b.a, t)};
}

// Runs from black at 0 through the colour itself at 1 to white at 2, with alpha kept. A channel of
// 200 becomes 100 at 0.5 and 228 at 1.5.
Color shade(Color c, double k) {
  if (k <= 1) return {lerp8(0, c.r, k), lerp8(0, c.g, k), lerp8(0, c.b, k), c.a};
  return mix(c, Color{255, 255, 255, c.a}, k - 1);
}

Color withAlpha(Color c, double alpha) {
  c.a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  return c;
}

// Goes by the radius in units, not pixels: a radius of 10 gives 25 segments at any canvas scale.
static int segmentsFor(double r) { return std::clamp(static_cast<int>(r * 2.5), 16, 96); }

Poly circlePoly(Vec c, double r, int segments) { return ellipsePoly(c, r, r, 0, segments); }

Poly ellipsePoly(Vec c, double rx, double ry, double rotation, int segments) {
  // Zero or less means that the count is chosen from the larger radius.
  if (segments <= 0) segments = segmentsFor(std::max(rx, ry));
  Poly p;
  p.reserve(segments);
  const double cr = std::cos(rotation), sr = std::sin(rotation);
  for (int i = 0; i < segments; ++i) {
    const double a = 2 * kPi * i / segments;
    const double x = std::cos(a) * rx, y = std::sin(a) * ry;
    p.push_back({c.x + x * cr - y * sr, c.y + x * sr + y * cr});
  }
  return p;
}

Poly rectPoly(double x, double y, double w, double h) { return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}; }

Poly roundRectPoly(double x, double y, double w, double h, double r) {
  // Limited to half the shorter side, or the corners would overlap: 40 x 10 with a radius of 8
  // gets 5.
  r = std::min({r, w / 2, h / 2});
  if (r <= 0) return rectPoly(x, y, w, h);
  Poly p;
  const int n = std::max(4, segmentsFor(r) / 4);
  // Listed clockwise on screen from the top right, in step with a0, which starts pointing up and
  // turns a quarter for each corner. The straight sides come from joining one arc's end to the
  // next arc's start.
  const Vec centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
  for (int k = 0; k < 4; ++k) {
    const double a0 = -kPi / 2 + k * kPi / 2;
    for (int i = 0; i <= n; ++i) {
      const double a = a0 + (kPi / 2) * i / n;
      p.push_back({centres[k].x + std::cos(a) * r, centres[k].y + std::sin(a) * r});
    }
  }
  return p;
}

// Half a circle around b, then half around a; the joins between them form the long sides. If both
// points are the same, the halves make a full circle, so a stroke of no length still shows as a
// dot.
Poly capsulePoly(Vec a, Vec b, double r) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double base = std::atan2(dy, dx);
  const int n = std::max(6, segmentsFor(r) / 2);
  Poly p;
  for (int i = 0; i <= n; ++i) {
    const double t = base - kPi / 2 + kPi * i / n;
    p.push_back({b.x + std::cos(t) * r, b.y + std::sin(t) * r});
  }
  for (int i = 0; i <= n; ++i) {
    const double t = base + kPi / 2 + kPi * i / n;
    p.push_back({a.x + std::cos(t) * r, a.y + std::sin(t) * r});
  }
  return p;
}

Poly arcBand(Vec c, double r0, double r1, double a0, double a1, int segments) {
  Poly p;
  for (int i = 0; i <= segments; ++i) {
    const double a = a0 + (a1 - a0) * i / segments;
    p.push_back({c.x + std::cos(a) * r1, c.y + std::sin(a) * r1});
  }
  // The inner arc runs backwards, so the outline goes round the band without crossing itself. The
  // segment count is a divisor and must be at least 1.
  for (int i = segments; i >= 0; --i) {
    const double a = a0 + (a1 - a0) * i / segments;
    p.push_back({c.x + std::cos(a) * r0, c.y + std::sin(a) * r0});
  }
  return p;
}

Poly starPoly(Vec c, double rOuter, double rInner, int points, double rotation) {
  Poly p;
  for (int i = 0; i < points * 2; ++i) {
    // Starts at the top, since y grows downwards, and steps by half a point: five points give ten
    // corners 36 degrees apart, alternately outer and inner.
    const double a = rotation - kPi / 2 + kPi * i / points;
    const double r = (i % 2 == 0) ? rOuter : rInner;
    p.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return p;
}

Poly transformed(const Poly& p, Vec pivot, double angle, Vec offset, double sx, double sy) {
  const double ca = std::cos(angle), sa = std::sin(angle);
  Poly out;
  out.reserve(p.size());
  for (const Vec& v : p) {
    // Scaling comes first, then the turn about the pivot, then the offset, so the offset is
    // neither scaled nor turned. A negative sx or sy mirrors the shape.
    const double x = (v.x - pivot.x) * sx, y = (v.y - pivot.y) * sy;
    out.push_back({pivot.x + x * ca - y * sa + offset.x, pivot.y + x * sa + y * ca + offset.y});
  }
  return out;
}

Canvas::Canvas(int widthPx, int heightPx, double scale)
    : w_(widthPx), h_(heightPx), s_(scale), px_(static_cast<std::size_t>(widthPx) * heightPx * 4, 0.0f) {}

void Canvas::clear() { std::fill(px_.begin(), px_.end(), 0.0f); }

// Paints one row; cov[0] belongs to column x0. The colour is multiplied by alpha up front, so a
// single formula serves for all four channels. Coverage is capped at 1, as added fractions can end
// slightly above it.
void Canvas::blendSpan(int y, const std::vector<float>& cov, int x0, int x1, Color c) {
  const float a = c.a / 255.0f;
  const float r = c.r / 255.0f * a, g = c.g / 255.0f * a, b = c.b / 255.0f * a;
  for (int x = x0; x < x1; ++x) {
    const float k = std::min(cov[x - x0], 1.0f);
    if (k <= 0) continue;
    float* d = at(x, y);
    const float inv = 1 - a * k;
    d[0] = r * k + d[0] * inv;
    d[1] = g * k + d[1] * inv;
    d[2] = b * k + d[2] * inv;
    d[3] = a * k + d[3] * inv;
  }
}

// Scanline fill with 5 sub-rows per pixel row and exact horizontal coverage.
void Canvas::fill(const std::vector<Poly>& contours, Color c) {
  if (c.a == 0) return;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  for (const Poly& p : contours) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      // The modulo closes the outline, so callers do not repeat the first point.
      Vec a = p[i] * s_, b = p[(i + 1) % p.size()] * s_;
      minX = std::min({minX, a.x}); maxX = std::max({maxX, a.x});
      minY = std::min({minY, a.y}); maxY = std::max({maxY, a.y});
      // A level edge never crosses a sample row, and the crossing formula would divide by its zero
      // height. It has already counted towards the bounds.
      if (a.y == b.y) continue;
      // Stored from top to bottom, with dir recalling which way the outline ran.
      if (a.y < b.y) edges.push_back({a.x, a.y, b.x, b.y, 1});
      else edges.push_back({b.x, b.y, a.x, a.y, -1});
    }
  }
  if (edges.empty()) return;
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(h_, static_cast<int>(std::ceil(maxY)) + 1);
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
  const int x1 = std::min(w_, static_cast<int>(std::ceil(maxX)) + 1);
  if (x0 >= x1 || y0 >= y1) return;
  constexpr int kSub = 5;
  std::vector<float> cov(x1 - x0);
  std::vector<std::pair<double, int>> xs;
  for (int y = y0; y < y1; ++y) {
    std::fill(cov.begin(), cov.end(), 0.0f);
    bool any = false;
    for (int s = 0; s < kSub; ++s) {
      // Sample rows lie in the middle of each fifth: y + 0.1, 0.3, 0.5, 0.7 and 0.9.
      const double sy = y + (s + 0.5) / kSub;
      xs.clear();
      for (const Edge& e : edges) {
        // The upper end counts and the lower does not, so a corner shared by two edges of a side
        // is crossed once, not twice.
        if (sy < e.y0 || sy >= e.y1) continue;
        xs.push_back({e.x0 + (sy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
      }
      if (xs.size() < 2) continue;
      std::sort(xs.begin(), xs.end());
      int wind = 0;
      for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        // Nonzero winding: contours running the same way merge where they overlap, while one
        // running the other way inside another cuts a hole, because 1 - 1 is 0.
        wind += xs[i].second;
        if (wind == 0) continue;
        const double a = std::max(xs[i].first, static_cast<double>(x0));
        const double b = std::min(xs[i + 1].first, static_cast<double>(x1));
        if (b <= a) continue;
        any = true;
        // Splits the span among the pixels it touches. From 2.25 to 4.5, pixel 2 gets 0.75, pixel
        // 3 gets 1 and pixel 4 gets 0.5, each times a fifth.
        const int ia = static_cast<int>(std::floor(a)), ib = static_cast<int>(std::floor(b));
        const float w = 1.0f / kSub;
        if (ia == ib) {
          cov[ia - x0] += static_cast<float>((b - a) * w);
        } else {
          cov[ia - x0] += static_cast<float>((ia + 1 - a) * w);
          for (int x = ia + 1; x < ib && x < x1; ++x) cov[x - x0] += w;
          // A span clipped at the right edge has ib equal to x1, one past the end of cov.
          if (ib < x1) cov[ib - x0] += static_cast<float>((b - ib) * w);
        }
      }
    }
    if (any) blendSpan(y, cov, x0, x1, c);
  }
}

void Canvas::polyline(const Poly& p, double width, Color c, bool closed) {
  if (p.size() < 2) return;
  std::vector<Poly> parts;
  const std::size_t n = closed ? p.size() : p.size() - 1;
  // The round ends of neighbouring capsules form the joints, so corners need no handling of their
  // own.
  for (std::size_t i = 0; i < n; ++i) parts.push_back(capsulePoly(p[i], p[(i + 1) % p.size()], width / 2));
  // Each capsule separately so overlaps do not cancel out.
  for (const Poly& q : parts) fill(q, c);
}

void Canvas::part(const Poly& p, Color fillColour, double rim, Color ink) {
  if (rim > 0) {
    fill(p, ink);
    // The stroke is centred on the outline, so twice the rim leaves the wanted width outside. The
    // inner half is covered by the fill that follows, which therefore has to come last.
    polyline(p, rim * 2, ink, true);
  }
  fill(p, fillColour);
}

// The offset is in pixels, not units, and neither canvas's scale is applied. Parts that fall
// outside are skipped.
void Canvas::draw(const Canvas& src, int dx, int dy, double alpha) {
  const float k = static_cast<float>(alpha);
  for (int y = 0; y < src.h_; ++y) {
    const int ty = y + dy;
    if (ty < 0 || ty >= h_) continue;
    for (int x = 0; x < src.w_; ++x) {
      const int tx = x + dx;
      if (tx < 0 || tx >= w_) continue;
      const float* s = src.at(x, y);
      if (s[3] <= 0) continue;
      float* d = at(tx, ty);
      const float inv = 1 - s[3] * k;
      for (int i = 0; i < 4; ++i) d[i] = s[i] * k + d[i] * inv;
    }
  }
}

void Canvas::silhouetteRim(int px, Color ink) {
  // Dilate the alpha with a disc of radius px, then put the ink under the drawing.
  std::vector<float> grown(static_cast<std::size_t>(w_) * h_, 0.0f);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float m = 0;
      for (int dy = -px; dy <= px; ++dy)
        for (int dx = -px; dx <= px; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
          const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
          // The weight softens the edge of the disc: for px = 2 it is 1 up to a distance of 1.5,
          // 0.5 at 2 and 0 at 2.5.
          if (d > px + 0.5) continue;
          const float wgt = static_cast<float>(std::clamp(px + 0.5 - d, 0.0, 1.0));
          m = std::max(m, at(sx, sy)[3] * wgt);
        }
      grown[static_cast<std::size_t>(y) * w_ + x] = m;
    }
  const float ia = ink.a / 255.0f;
  // A separate pass, because the search above must see the original alpha; writing ink as it went
  // would make the rim feed on itself.
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float* d = at(x, y);
      const float g = grown[static_cast<std::size_t>(y) * w_ + x] * ia;
      // ink under: result = d + ink * g * (1 - d.a)
      const float k = g * (1 - d[3]);
      d[0] += ink.r / 255.0f * k;
      d[1] += ink.g / 255.0f * k;
      d[2] += ink.b / 255.0f * k;
      d[3] += k;
    }
}

void Canvas::tint(Color c, double amount) {
  const float t = static_cast<float>(amount);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float* d = at(x, y);
      // The target colour is multiplied by the pixel's own alpha, so transparent pixels stay empty
      // and alpha does not change.
      d[0] = d[0] * (1 - t) + c.r / 255.0f * d[3] * t;
      d[1] = d[1] * (1 - t) + c.g / 255.0f * d[3] * t;
      d[2] = d[2] * (1 - t) + c.b / 255.0f * d[3] * t;
    }
}

void Canvas::fade(double alpha) {
  // Scaling all four channels together keeps colour and alpha in step.
  for (float& v : px_) v *= static_cast<float>(alpha);
}

std::vector<std::uint8_t> Canvas::rgba8() const {
  std::vector<std::uint8_t> out(px_.size());
  for (std::size_t i = 0; i < px_.size(); i += 4) {
    const float a = std::clamp(px_[i + 3], 0.0f, 1.0f);
    const std::uint8_t a8 = static_cast<std::uint8_t>(std::lround(a * 255));
    // Alpha that rounds to zero is written as clear black, which also keeps the division below
    // away from zero.
    if (a8 == 0) {
      out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
      continue;
    }
    for (int k = 0; k < 3; ++k)
      out[i + k] = static_cast<std::uint8_t>(std::lround(std::clamp(px_[i + k] / a, 0.0f, 1.0f) * 255));
    out[i + 3] = a8;
  }
  return out;
}

Canvas Canvas::downscaled(int factor) const {
  // The scale shrinks with the size, so units mean the same on the result. Rows and columns left
  // over when the size is not a multiple of the factor are dropped.
  Canvas out(w_ / factor, h_ / factor, s_ / factor);
  const float n = static_cast<float>(factor * factor);
  for (int y = 0; y < out.h_; ++y)
    for (int x = 0; x < out.w_; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < factor; ++j)
        for (int i = 0; i < factor; ++i) {
          const float* s = at(x * factor + i, y * factor + j);
          for (int k = 0; k < 4; ++k) acc[k] += s[k];
        }
      float* d = out.at(x, y);
      // Averaging colour already multiplied by alpha means that clear pixels add no dark fringe.
      for (int k = 0; k < 4; ++k) d[k] = acc[k] / n;
    }
  return out;
}

// --- text -------------------------------------------------------------------------------

namespace {
std::mutex gFontMutex;
std::string gRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
std::string gBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Each size is opened once and kept; closed when the program ends, so a leak checker sees
// nothing left open.
struct OpenFonts : std::map<std::pair<int, bool>, TTF_Font*> {
  // Runs during program exit, so SDL_ttf must not have been shut down by then.
  ~OpenFonts() {
    for (auto& entry : *this) TTF_CloseFont(entry.second);
  }
} gFonts;

// Callers hold gFontMutex, since this changes the shared map and may start SDL_ttf on first use.
TTF_Font* font(int px, bool bold) {
  auto key = std::make_pair(px, bold);
  auto it = gFonts.find(key);
  if (it != gFonts.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  TTF_Font* f = TTF_OpenFont((bold ? gBold : gRegular).c_str(), px);
  if (!f) throw std::runtime_error(std::string("cannot open font: ") + TTF_GetError());
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  gFonts[key] = f;
  return f;
}

// Renders s and returns its coverage mask.
std::vector<float> mask(const std::string& s, int px, bool bold, int outlinePx, int& w, int& h) {
  TTF_Font* f = font(px, bold);
  // The font is shared through the cache, so the outline is set back right after rendering, before
  // the failure test; otherwise the next user of this size would inherit it.
  TTF_SetFontOutline(f, outlinePx);
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* raw = TTF_RenderUTF8_Blended(f, s.c_str(), white);
  TTF_SetFontOutline(f, 0);
  if (!raw) throw std::runtime_error(std::string("text: ") + TTF_GetError());
  // This format has a fixed byte order, which is what lets the loop read alpha at byte 3 of each
  // pixel. Rows are stepped by pitch, as they may be padded.
  SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  w = surf->w;
  h = surf->h;
  std::vector<float> m(static_cast<std::size_t>(w) * h);
  SDL_LockSurface(surf);
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surf->pixels) + static_cast<std::size_t>(y) * surf->pitch;
    for (int x = 0; x < w; ++x) m[static_cast<std::size_t>(y) * w + x] = row[x * 4 + 3] / 255.0f;
  }
  SDL_UnlockSurface(surf);
  SDL_FreeSurface(surf);
  return m;
}
}  // namespace

double textWidth(const std::string& s, double size, double outline, bool bold, double scale) {
  std::lock_guard<std::mutex> lock(gFontMutex);
  // Rounds sizes just as Canvas::text() does, so with the canvas's scale the width matches what is
  // drawn. The outline is included, and the result is turned back into units.
  TTF_Font* f = font(std::max(4, static_cast<int>(std::lround(size * scale))), bold);
  TTF_SetFontOutline(f, static_cast<int>(std::lround(outline * scale)));
  int w = 0, h = 0;
  const int rc = TTF_SizeUTF8(f, s.c_str(), &w, &h);
  TTF_SetFontOutline(f, 0);
  if (rc != 0) throw std::runtime_error(std::string("text: ") + TTF_GetError());
  return w / scale;
}

// Fonts are cached by size and weight, not by path, so a size already opened keeps its old file.
// Set the paths before any text is measured or drawn.
void setFontPath(const std::string& regular, const std::string& bold) {
  std::lock_guard<std::mutex> lock(gFontMutex);
  gRegular = regular;
  gBold = bold;
}

// The ink version is stamped first and the plain letters over it. Each mask is centred by its own
// size, which puts the smaller one in the middle of the outlined one.
void Canvas::text(const std::string& s, Vec centre, double size, Color c, double outline, Color ink, bool bold) {
  std::lock_guard<std::mutex> lock(gFontMutex);
  const int px = std::max(4, static_cast<int>(std::lround(size * s_)));
  const int opx = static_cast<int>(std::lround(outline * s_));
  auto stamp = [&](const std::vector<float>& m, int mw, int mh, Color col) {
    const int ox = static_cast<int>(std::lround(centre.x * s_ - mw / 2.0));
    const int oy = static_cast<int>(std::lround(centre.y * s_ - mh / 2.0));
    const float a = col.a / 255.0f;
    for (int y = 0; y < mh; ++y)
      for (int x = 0; x < mw; ++x) {
        const int tx = ox + x, ty = oy + y;
        if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
        const float k = m[static_cast<std::size_t>(y) * mw + x] * a;
        if (k <= 0) continue;
        float* d = at(tx, ty);
        d[0] = col.r / 255.0f * k + d[0] * (1 - k);
        d[1] = col.g / 255.0f * k + d[1] * (1 - k);
        d[2] = col.b / 255.0f * k + d[2] * (1 - k);
        d[3] = k + d[3] * (1 - k);
      }
  };
  int w = 0, h = 0;
  if (opx > 0) {
    auto m = mask(s, px, bold, opx, w, h);
    stamp(m, w, h, ink);
  }
  auto m = mask(s, px, bold, 0, w, h);
  stamp(m, w, h, c);
}

}  // namespace assetgen
