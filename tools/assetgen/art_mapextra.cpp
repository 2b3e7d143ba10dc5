// The world map's own extras: the panel captions of the final level and of the bonus level
// on the bridge top, and one backdrop per world for the map's bands (soft vertical
// gradients with a little texture, stretched by the map document to any size).
#include <cmath>

#include "tools/assetgen/art.h"

namespace assetgen {

namespace {

const Color kCaptionGold = rgb(0xffe27a), kCaptionWhite = rgb(0xffffff);

void caption(TilesetWriter& t, const std::string& name, const std::string& text, double size, Color c) {
  t.tile(name, 200, 22, [=](Canvas& cv) { cv.text(text, {100, 11}, size, c, 1.0, kInk); });
}

// The bridge top's caption stands alone, without the panel's backdrop: it brings its own.
void captionOnPlate(TilesetWriter& t, const std::string& name, const std::string& text, double size, Color c) {
  t.tile(name, 200, 28, [=](Canvas& cv) {
    Pen(cv).part(roundRectPoly(2, 2, 196, 24, 10), rgb(0x1f2740, 230));
    cv.polyline(roundRectPoly(5, 5, 190, 18, 7), 1.2, rgb(0xffe27a, 200), true);
    cv.text(text, {100, 14}, size, c, 1.0, kInk);
  });
}

// A band from `top` to `bottom` colour, drawn in rows.
void gradient(Canvas& c, double w, double h, Color top, Color bottom) {
  const int rows = 64;
  for (int i = 0; i < rows; ++i) c.rect(0, h * i / rows, w, h / rows + 0.5, mix(top, bottom, (i + 0.5) / rows));
}

void mapExtra(const Options& o) {
  TilesetWriter t(o, "mapextra");
  caption(t, "caption_final_1", "Final level", 14, kCaptionGold);
  caption(t, "caption_final_2", "The Boss Moon", 15, kCaptionWhite);
  captionOnPlate(t, "caption_bonus", "Bonus: Star Vault", 14, kCaptionWhite);
  captionOnPlate(t, "caption_bonus_chal", "Star Vault: both modes", 12, kCaptionGold);

  const double s = 128;
  // Street: warm evening, with faint window lights low down.
  t.tile("band_street", 128, 128, [=](Canvas& c) {
    gradient(c, s, s, rgb(0x3b2f66), rgb(0xf2996b));
    Rng rng(31);
    for (int i = 0; i < 18; ++i) c.rect(rng.range(2, 124), rng.range(80, 124), 2, 2, rgb(0xffe6a0, 90));
  });
  // Mall: tiles under shop light.
  t.tile("band_mall", 128, 128, [=](Canvas& c) {
    gradient(c, s, s, rgb(0xf7e3c4), rgb(0xd9b991));
    for (int i = 0; i <= 8; ++i) {
      c.rect(0, i * 16.0, s, 0.8, rgb(0xb89870, 120));
      c.rect(i * 16.0, 0, 0.8, s, rgb(0xb89870, 120));
    }
  });
  // Downtown: night blue with a few stars.
  t.tile("band_downtown", 128, 128, [=](Canvas& c) {
    gradient(c, s, s, rgb(0x0c1230), rgb(0x2b3d7a));
    Rng rng(32);
    for (int i = 0; i < 14; ++i) c.circle({rng.range(2, 126), rng.range(2, 70)}, rng.range(0.4, 0.9), rgb(0xe0e8ff, 200));
  });
  // Construction site: dusty yellow over grey.
  t.tile("band_construction", 128, 128, [=](Canvas& c) {
    gradient(c, s, s, rgb(0xf0c870), rgb(0x8b8b86));
    for (int i = -8; i < 16; ++i) c.line({i * 16.0, s}, {i * 16.0 + 40, s - 40}, 1.2, rgb(0x6a6a66, 50));
  });
  // Sewer: dark green brick.
  t.tile("band_sewer", 128, 128, [=](Canvas& c) {
    gradient(c, s, s, rgb(0x14291f), rgb(0x2f5a3c));
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 5; ++col) {
        const double x = col * 28.0 + (row % 2 ? 14 : 0) - 8, y = row * 16.0;
        c.polyline(rectPoly(x + 1, y + 1, 26, 14), 0.8, rgb(0x5f8f62, 70), true);
      }
  });
  // Sky: pastel blue, a paler haze at the bottom.
  t.tile("band_sky", 128, 128, [=](Canvas& c) {
    gradient(c, s, s, rgb(0x7fbff0), rgb(0xe6f2ff));
  });
  // Space: deep blue and stars.
  t.tile("band_space", 128, 128, [=](Canvas& c) {
    gradient(c, s, s, rgb(0x05061a), rgb(0x18215a));
    Rng rng(33);
    for (int i = 0; i < 40; ++i) c.circle({rng.range(1, 127), rng.range(1, 127)}, rng.range(0.3, 0.8), rgb(0xffffff, 210));
  });
  // A wide soft road under the walks, and its edge.
  t.tile("road", 64, 24, [](Canvas& c) {
    c.roundRect(0, 2, 64, 20, 6, rgb(0x000000, 70));
    c.rect(0, 11.4, 64, 1.2, rgb(0xffffff, 60));
  });
  t.finish();
}

}  // namespace

std::vector<Generator> mapExtraGenerators() { return {{"mapextra", mapExtra}}; }

}  // namespace assetgen
