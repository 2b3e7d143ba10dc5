// A tiny anti-aliased raster library: filled polygons (non-zero winding), the shapes built
// from them, outlined parts, simple pixel filters and text through SDL_ttf.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Vec {
  double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }

using Poly = std::vector<Vec>;

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};
Color rgb(std::uint32_t hex, std::uint8_t alpha = 255);
Color mix(Color a, Color b, double t);  // t = 0 gives a
Color shade(Color c, double k);         // k < 1 darker, k > 1 lighter (towards white)
Color withAlpha(Color c, double alpha);

constexpr double kPi = 3.14159265358979323846;

// Shape builders, all in the caller's units.
Poly circlePoly(Vec c, double r, int segments = 0);
Poly ellipsePoly(Vec c, double rx, double ry, double rotation = 0, int segments = 0);
Poly rectPoly(double x, double y, double w, double h);
Poly roundRectPoly(double x, double y, double w, double h, double r);
Poly capsulePoly(Vec a, Vec b, double r);
Poly arcBand(Vec c, double r0, double r1, double a0, double a1, int segments = 24);
Poly starPoly(Vec c, double rOuter, double rInner, int points, double rotation = 0);
Poly transformed(const Poly& p, Vec pivot, double angle, Vec offset = {}, double sx = 1, double sy = 1);

// An RGBA canvas drawn in units, `scale` pixels per unit; stores premultiplied floats.
class Canvas {
 public:
  Canvas(int widthPx, int heightPx, double scale);
  int width() const { return w_; }
  int height() const { return h_; }
  double scale() const { return s_; }

  void fill(const std::vector<Poly>& contours, Color c);
  void fill(const Poly& p, Color c) { fill(std::vector<Poly>{p}, c); }
  void circle(Vec c, double r, Color col) { fill(circlePoly(c, r), col); }
  void rect(double x, double y, double w, double h, Color c) { fill(rectPoly(x, y, w, h), c); }
  void roundRect(double x, double y, double w, double h, double r, Color c) { fill(roundRectPoly(x, y, w, h, r), c); }
  void line(Vec a, Vec b, double width, Color c) { fill(capsulePoly(a, b, width / 2), c); }
  void polyline(const Poly& p, double width, Color c, bool closed = false);

  // A flat part with a dark rim `rim` units wide drawn outside its edge.
  void part(const Poly& p, Color fill, double rim, Color ink);

  // Draws another canvas of the same scale at a pixel offset ("over").
  void draw(const Canvas& src, int dx = 0, int dy = 0, double alpha = 1);
  // Adds a rim of `px` pixels around everything drawn so far (outline of the silhouette).
  void silhouetteRim(int px, Color ink);
  void tint(Color c, double amount);  // mixes every pixel's colour towards c, alpha kept
  void fade(double alpha);            // multiplies alpha
  void clear();

  // Text centred on `centre`, `size` units high; optional dark outline of `outline` units.
  void text(const std::string& s, Vec centre, double size, Color c, double outline = 0, Color ink = {}, bool bold = true);

  // Straight (not premultiplied) RGBA8 pixels.
  std::vector<std::uint8_t> rgba8() const;
  // Box-filtered copy at 1/factor the size.
  Canvas downscaled(int factor) const;
  // Pixel access for filters (premultiplied).
  float* at(int x, int y) { return &px_[(static_cast<std::size_t>(y) * w_ + x) * 4]; }
  const float* at(int x, int y) const { return &px_[(static_cast<std::size_t>(y) * w_ + x) * 4]; }

 private:
  void blendSpan(int y, const std::vector<float>& cov, int x0, int x1, Color c);
  int w_, h_;
  double s_;
  std::vector<float> px_;
};

// Fonts from the Debian DejaVu package; opened once, shared by every canvas.
void setFontPath(const std::string& regular, const std::string& bold);
// How wide Canvas::text draws `s`, in units, on a canvas of `scale` pixels a unit.
double textWidth(const std::string& s, double size, double outline, bool bold, double scale);

}  // namespace assetgen
