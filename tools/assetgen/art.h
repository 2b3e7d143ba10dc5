// Shared drawing helpers and the list of generators that make the image set.
#pragma once

#include "tools/assetgen/output.h"
#include "tools/assetgen/raster.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// The outline colour of every sprite, and its width in units (2 px in "-hd").
inline const Color kInk = {0x1d, 0x1b, 0x26, 255};
constexpr double kRim = 1.0;

// A canvas seen through an affine transform: scale about a pivot, then rotate, then move.
class Pen {
 public:
  explicit Pen(Canvas& c) : c_(c) {}
  Canvas& canvas() { return c_; }
  Pen& pivot(Vec p) { pivot_ = p; return *this; }
  Pen& scale(double sx, double sy) { sx_ = sx; sy_ = sy; return *this; }
  Pen& rotate(double a) { rot_ = a; return *this; }
  Pen& move(Vec d) { off_ = d; return *this; }
  Pen& mirror(bool m) { mirror_ = m; return *this; }
  Pen& mirrorAxis(double x) { mirrorX_ = x; return *this; }

  Poly xf(const Poly& p) const {
    Poly q = p;
    if (mirror_)
      for (Vec& v : q) v.x = 2 * mirrorX_ - v.x;
    return transformed(q, pivot_, rot_, off_, sx_, sy_);
  }
  Vec xf(Vec v) const { return xf(Poly{v})[0]; }
  void part(const Poly& p, Color fill, double rim = kRim) { c_.part(xf(p), fill, rim, kInk); }
  void flat(const Poly& p, Color fill) { c_.fill(xf(p), fill); }
  void line(Vec a, Vec b, double w, Color col) { c_.line(xf(a), xf(b), w * std::sqrt(std::abs(sx_ * sy_)), col); }

 private:
  Canvas& c_;
  Vec pivot_{}, off_{};
  double sx_ = 1, sy_ = 1, rot_ = 0;
  bool mirror_ = false;
  double mirrorX_ = 0;
};

// Deterministic pseudo-random numbers (fixed seeds only).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
  std::uint64_t next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1Dull;
  }
  double uniform() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
  double range(double a, double b) { return a + (b - a) * uniform(); }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t s_;
};

// Each generator makes one tileset or a group of loose images.
struct Generator {
  std::string name;
  std::function<void(const Options&)> run;
};
std::vector<Generator> characterGenerators();
std::vector<Generator> itemGenerators();
// The downtown zone layers, drawn into the overlays tileset.
void downtownZoneOverlays(TilesetWriter& t);
std::vector<Generator> worldGenerators();
std::vector<Generator> hudGenerators();
std::vector<Generator> mapExtraGenerators();
// Why a spot's title does not fit the map panel's caption line, naming its width; "" if it fits.
std::string titleMisfit(const std::string& title);

}  // namespace assetgen
