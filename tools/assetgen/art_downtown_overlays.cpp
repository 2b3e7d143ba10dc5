// The downtown zone layers: full-screen, mostly clear tints that cross-fade as the player goes
// between the streets and the buildings. One dusk tint for outdoors, four interiors and a
// neon glow that lies over both.
#include "tools/assetgen/art.h"

namespace assetgen {

namespace {

constexpr int kW = 480, kH = 362;

// Light spilling in from a row of windows at the top, over a thin wash of the room's colour.
void interior(Canvas& c, Color wash, Color light, std::uint64_t seed) {
  c.rect(0, 0, kW, kH, wash);
  Rng r(seed);
  for (int w = 0; w < 5; ++w) {
    const double x = 20 + w * 96 + r.range(-8, 8);
    c.fill(Poly{{x, 0}, {x + 40, 0}, {x + 70, kH * 0.75}, {x - 30, kH * 0.75}}, light);
  }
  c.rect(0, kH - 30, kW, 30, Color{wash.r, wash.g, wash.b, static_cast<std::uint8_t>(wash.a * 2)});
}

}  // namespace

void downtownZoneOverlays(TilesetWriter& t) {
  t.tile("dtduskoverlay", kW, kH, [&](Canvas& c) {
    // Outside: the evening sky's violet from above fading into the clear middle of the screen.
    for (int band = 0; band < 6; ++band)
      c.rect(0, band * 18.0, kW, 18, rgb(0x6a3fa0, static_cast<std::uint8_t>(70 - band * 11)));
    c.rect(0, kH - 40, kW, 40, rgb(0x2a1f5a, 50));
  });
  // The four show together inside, so each is faint on its own.
  const Color washes[4] = {rgb(0x5a3a1a, 16), rgb(0x1a3a5a, 14), rgb(0x1a4a2a, 12), rgb(0x4a1a3a, 14)};
  const Color lights[4] = {rgb(0xffe0a0, 8), rgb(0xc0f0ff, 7), rgb(0xd8ffd0, 6), rgb(0xffd0f0, 7)};
  for (int k = 0; k < 4; ++k)
    t.tile("dtinsideoverlay" + std::to_string(k + 1), kW, kH,
           [&](Canvas& c) { interior(c, washes[k], lights[k], 1300 + static_cast<std::uint64_t>(k)); });
  t.tile("dtneonoverlay", kW, kH, [&](Canvas& c) {
    // Signs off screen: soft pink and cyan glows creeping in from the edges.
    Rng r(1400);
    for (int g = 0; g < 7; ++g) {
      const bool left = g % 2 == 0;
      const double y = r.range(20, kH - 20);
      const Color col = g % 3 == 0 ? rgb(0xff3aa8, 36) : rgb(0x3af0ff, 32);
      for (int ring = 0; ring < 3; ++ring) c.circle({left ? 0.0 : double(kW), y}, 40 + ring * 30.0, col);
    }
  });
}

}  // namespace assetgen
