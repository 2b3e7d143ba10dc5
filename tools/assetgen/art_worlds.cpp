// The seven worlds: ground pieces, platforms and decor per world, the street props, and the
// backdrops and pause image.
#include "tools/assetgen/art.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Builds one tileset per world from a shared set of pieces, plus a street life tileset and a group
// of stand-alone backdrop images. A World row supplies the colours and a Motif; the motif picks
// the texture in ground and the decor function in worldSet. worldSet writes the common pieces
// first, in the same order for every world, then the decor, and then finishes the writer. Fixed
// random seeds make repeated runs draw the same shapes, but the draws of one Rng form a chain:
// adding or removing one shifts what follows it. worldGenerators wraps the table and the two extra
// functions into the list for the caller.
std::string num(const std::string& base, int i) { return base + "_" + std::to_string(i); }

// Chosen once per world and switched on in two places. A new value needs a branch in ground and a
// decor case in worldSet; without the first, ground falls back to a plain slab with a top strip.
enum class Motif { brick, tiles, steel, girder, stone, cloud, rock };

// The name doubles as the tileset name and the generator name. Within ground, body fills a piece,
// dark draws joints and pits, top colours the walking strip and hi its highlights. ledge colours
// the thin platforms and movers, and accent is the signal colour for stripes, lit windows and
// lamps.
struct World {
  std::string name;
  Motif motif;
  Color body, dark, top, hi, ledge, accent;
};

// Filled by position, so the order of the colours has to match the struct. The generators keep
// references into this table, which works because it lives as long as the program.
const World kWorlds[] = {
    {"street", Motif::brick, rgb(0xb5553c), rgb(0x8a3b2a), rgb(0x7d7f88), rgb(0xd9806a), rgb(0x6f5a4a), rgb(0xffd36b)},
    {"mall", Motif::tiles, rgb(0xe6dcc8), rgb(0xb9ad96), rgb(0xc94f6d), rgb(0xfff6e6), rgb(0x8c6e9e), rgb(0xffe27a)},
    {"downtown", Motif::steel, rgb(0x3d4a6b), rgb(0x283150), rgb(0x5b6a90), rgb(0x7f8fb8), rgb(0x44507a), rgb(0x3ff2ff)},
    {"construction", Motif::girder, rgb(0xf2b51f), rgb(0xb5830f), rgb(0x5c5f66), rgb(0xffd86b), rgb(0x8a8d94), rgb(0x26262e)},
    {"sewer", Motif::stone, rgb(0x5f7d5a), rgb(0x3f5a3d), rgb(0x7f9c6a), rgb(0x9fbf8a), rgb(0x6b6f5a), rgb(0x5fd1b0)},
    {"sky", Motif::cloud, rgb(0xffffff), rgb(0xc9d8ea), rgb(0xffffff), rgb(0xffffff), rgb(0xf6e1f0), rgb(0xffc8e0)},
    {"space", Motif::rock, rgb(0x6b5a8a), rgb(0x4a3d66), rgb(0x8f7fb0), rgb(0xb3a6d6), rgb(0x556070), rgb(0x9dff7a)},
};

// A solid piece of ground with the world's surface texture.
void ground(Canvas& c, const World& w, double W, double H, int seed) {
  // Runs in two stages. Cloud and rock have outlines of their own and return from the first
  // switch; the others share a rectangular body, get their texture in the second switch, and end
  // with a common top strip and outline. The seed shows only in cloud, rock and stone, which draw
  // random numbers.
  Pen p(c);
  Rng rng(seed);
  switch (w.motif) {
    case Motif::cloud: {
      Canvas l(c.width(), c.height(), c.scale());
      Pen q(l);
      // At least two puffs, however narrow the piece: 128 wide gives 5, and the 32 wide wall would
      // give 1 and is raised to 2.
      const int n = std::max(2, static_cast<int>(W / 22));
      std::vector<Poly> puffs;
      puffs.push_back(roundRectPoly(1, H * 0.35, W - 2, H * 0.65 - 1, H * 0.3));
      for (int i = 0; i < n; ++i) {
        const double x = 1 + (W - 2) * (i + 0.5) / n;
        // The radius is held by the height on wide pieces and by the spacing on narrow ones. For
        // 128 by 32 it is the smaller of 15.4 and 19.2; for the 32 by 128 wall it is the smaller
        // of 61.4 and 12. The random factor only shrinks it.
        puffs.push_back(circlePoly({x, H * 0.5}, std::min(H * 0.48, W / n * 0.75) * rng.range(0.85, 1.0)));
      }
      for (const Poly& pp : puffs) l.part(pp, w.body, kRim, kInk);
      // A second pass without outline. It paints over the ink where puffs overlap, so what is left
      // is one line around the whole cloud. Merging the two loops would bring the inner lines
      // back.
      for (const Poly& pp : puffs) l.fill(pp, w.body);
      l.fill(roundRectPoly(4, H * 0.72, W - 8, H * 0.22, H * 0.1), w.dark);
      for (int i = 0; i < n; ++i) l.fill(ellipsePoly({1 + (W - 2) * (i + 0.35) / n, H * 0.3}, 3, 1.8), rgb(0xffffff));
      c.draw(l);
      return;
    }
    case Motif::rock: {
      Poly r;
      const int n = 14;
      // The rough top runs left to right and the bottom right to left, which closes the polygon
      // without crossing. The top varies by only 2, so that the surface stays close to flat, while
      // the bottom may vary by up to 6.
      for (int i = 0; i <= n; ++i) r.push_back({1 + (W - 2) * i / n, 2 + rng.range(0, 2)});
      for (int i = n; i >= 0; --i) r.push_back({1 + (W - 2) * i / n, H - 1 - rng.range(0, std::min(6.0, H * 0.2))});
      p.part(r, w.body);
      // Pits by area: 64 by 32 gets 2048 / 500 = 4, plus 1. The plus 1 gives even the smallest
      // piece a pit.
      for (int i = 0; i < static_cast<int>(W * H / 500) + 1; ++i) {
        const Vec cc{rng.range(6, W - 6), rng.range(H * 0.35, H - 6)};
        // The upper limit shrinks with the height so that pits fit thin pieces: 4.8 at a height of
        // 24. It stays above the lower limit of 2 only while the piece is higher than 10.
        const double rr = rng.range(2, std::min(6.0, H * 0.2));
        p.flat(circlePoly(cc, rr), w.dark);
        p.flat(arcBand(cc, rr - 1, rr, kPi * 0.1, kPi * 0.9), w.hi);
      }
      p.flat(rectPoly(3, 3, W - 6, 3), w.top);
      return;
    }
    default:
      break;
  }
  p.part(rectPoly(1, 1, W - 2, H - 2), w.body);
  switch (w.motif) {
    case Motif::brick:
      // Courses of 7. The parity of the row shifts the upright joints by 8, half a brick: y = 8 is
      // row 1 with no shift, y = 15 is row 2 with a shift. The minimum cuts the last joint at the
      // lower edge, to 1 at y = 29 in a piece 32 high.
      for (double y = 8; y < H - 1; y += 7) {
        c.rect(1, y, W - 2, 1, w.dark);
        const double off = (static_cast<int>(y / 7) % 2) ? 0 : 8;
        for (double x = off + 1; x < W - 1; x += 16) c.rect(x, y + 1, 1, std::min(6.0, H - 1 - y - 1), w.dark);
      }
      break;
    case Motif::tiles:
      // Paints only the dark squares of a 16 unit chequer, over the body that serves as the light
      // ones. Rows start at 7, just under the top strip, and squares at the right and lower edges
      // are cut to fit.
      for (double x = 1; x < W - 1; x += 16)
        for (double y = 7; y < H - 1; y += 16)
          if ((static_cast<int>(x / 16) + static_cast<int>(y / 16)) % 2) c.rect(x, y, std::min(16.0, W - 1 - x), std::min(16.0, H - 1 - y), w.dark);
      break;
    case Motif::steel:
      for (double x = 12; x < W - 4; x += 24) {
        c.circle({x, H * 0.55}, 1.6, w.hi);
        // The seam sits 11 after the rivet, about halfway to the next one 24 on, and starts below
        // the top strip.
        c.rect(x + 11, 7, 1.2, H - 9, w.dark);
      }
      break;
    case Motif::girder:
      // Stripes lean by the full height, so they run at about 45 degrees. Starting at -H matters:
      // the first stripe has its foot outside on the left and its head at x 0, which fills the
      // upper left corner.
      for (double x = -H; x < W; x += 16) c.fill({{x, H - 1}, {x + 8, H - 1}, {x + 8 + H, 1}, {x + H, 1}}, w.accent);
      c.rect(1, 1, W - 2, 5, w.top);
      c.rect(1, H - 6, W - 2, 5, w.top);
      for (double x = 8; x < W - 4; x += 20) {
        c.circle({x, 3.5}, 1.3, w.hi);
        c.circle({x, H - 3.5}, 1.3, w.hi);
      }
      // Drawn after the stripes, which spill past the sides, so the ink covers their ends. The
      // girder then returns, because its two flanges replace the common top strip.
      c.polyline(rectPoly(1, 1, W - 2, H - 2), 2, kInk, true);
      return;
    case Motif::stone:
      for (double y = 6; y < H - 1; y += 12)
        for (double x = (static_cast<int>(y / 12) % 2) * 10 + 1; x < W - 1; x += 20) {
          c.roundRect(x + 1, y + 1, std::min(18.0, W - 2 - x), std::min(10.0, H - 2 - y), 3, w.dark);
          // The block colour set 1 inside the dark one leaves a dark edge that reads as mortar.
          // Odd courses are shifted by 10, half of the 20 unit step.
          c.roundRect(x + 2, y + 2, std::min(16.0, W - 4 - x), std::min(8.0, H - 4 - y), 2.5, w.body);
        }
      // moss drips
      for (double x = 6; x < W - 6; x += rng.range(10, 22)) c.roundRect(x, 4, 3, rng.range(3, 8), 1.5, w.top);
      break;
    default:
      break;
  }
  // Comes after the texture so that joints and blocks do not show through the strip, and before
  // the outline, which has to stay on top.
  c.rect(1, 1, W - 2, 5, w.top);  // the walking surface
  c.rect(3, 2, W - 6, 1.2, w.hi);
  c.polyline(rectPoly(1, 1, W - 2, H - 2), 2, kInk, true);
}

void ledge(Canvas& c, const World& w, double W, double H) {
  Pen p(c);
  if (w.motif == Motif::cloud) {
    // The cloud world has no planks: its ledges are thin clouds. The fixed seed gives ledges of
    // one width the same puffs.
    ground(c, w, W, H, 3);
    return;
  }
  p.part(roundRectPoly(1, 1, W - 2, H - 2, 3), w.ledge);
  c.rect(3, 2.5, W - 6, 2, shade(w.ledge, 1.35));
  for (double x = 10; x < W - 6; x += 18) c.rect(x, 6, 1.5, H - 8, shade(w.ledge, 0.75));
}

void mover(Canvas& c, const World& w, double W, double H) {
  Pen p(c);
  p.part(roundRectPoly(1, 1, W - 2, H - 2, 4), w.ledge);
  // Slanted stripes in the accent colour set a mover apart from a still ledge of the same base
  // colour. They run from edge to edge, which is why the outline is drawn again after them.
  for (double x = 8; x < W - 8; x += 16) c.fill({{x, H - 2}, {x + 6, H - 2}, {x + 12, 2}, {x + 6, 2}}, w.accent);
  c.polyline(roundRectPoly(1, 1, W - 2, H - 2, 4), 2, kInk, true);
  c.rect(4, 2.5, W - 8, 1.6, rgb(0xffffff, 150));
}

// A floor piece that breaks up in four stages.
void crumble(Canvas& c, const World& w, double W, double H, int stage) {
  Canvas piece(c.width(), c.height(), c.scale());
  // The same seed for all stages, so the texture does not change from one frame to the next while
  // the floor breaks.
  ground(piece, w, W, H, 11);
  if (stage == 0) {
    c.draw(piece);
    return;
  }
  // Also the same for all stages. Since the cracks are drawn in order from one sequence, stage 2
  // repeats the two cracks of stage 1 in place and adds a third, and stage 3 adds a fourth.
  Rng rng(40);
  // Cracks.
  for (int k = 0; k < stage + 1; ++k) {
    Poly crack;
    double x = rng.range(10, W - 10), y = 0;
    // Walks down in steps of 4 to 7 with a sideways wobble of up to 5. The step is never zero, so
    // the walk ends; a height of 24 takes four to six points.
    while (y < H) {
      crack.push_back({x, y});
      x += rng.range(-5, 5);
      y += rng.range(4, 7);
    }
    piece.polyline(crack, 1.4, kInk);
  }
  if (stage == 1) {
    c.draw(piece);
    return;
  }
  // Later stages: the piece splits into chunks that drop and fade.
  const int chunks = 4;
  for (int k = 0; k < chunks; ++k) {
    Canvas chunk(c.width(), c.height(), c.scale());
    // Cuts in pixels, hence the scale. The right bound of one chunk is computed like the left
    // bound of the next, so no column is lost or copied twice: a width of 96 gives four chunks of
    // 24 units.
    const int x0 = static_cast<int>(W * k / chunks * c.scale()), x1 = static_cast<int>(W * (k + 1) / chunks * c.scale());
    for (int y = 0; y < c.height(); ++y)
      for (int x = x0; x < x1; ++x)
        for (int i = 0; i < 4; ++i) chunk.at(x, y)[i] = piece.at(x, y)[i];
    // Odd chunks fall faster, which opens the gaps: stage 2 drops them by 2 or 3.5 units, stage 3
    // by 4 or 7.
    const double drop = (stage - 1) * (2 + k % 2 * 1.5) * c.scale();
    c.draw(chunk, 0, static_cast<int>(drop), stage == 3 ? 0.45 : 1);
  }
}

void decorStreet(TilesetWriter& t, const World& w) {
  t.tile("buildings", 256, 192, [&](Canvas& c) {
    Rng rng(5);
    double x = 0;
    // Houses are set side by side until the width is used up. The last one is cut by the minimum
    // against 255, while x still advances by the full width, which ends the loop.
    while (x < 256) {
      const double bw = rng.range(36, 64), bh = rng.range(90, 185);
      const Color col = mix(rgb(0x5a3a4a), rgb(0x7a4a50), rng.uniform());
      Pen p(c);
      p.part(rectPoly(x + 1, 192 - bh, std::min(bw, 255 - x), bh - 1), col);
      // Every window takes a number from the same sequence as the house sizes, so changing the
      // window grid also changes the houses that follow.
      for (double wy = 192 - bh + 10; wy < 180; wy += 16)
        for (double wx = x + 7; wx < x + bw - 10 && wx < 248; wx += 13)
          c.rect(wx, wy, 6, 8, rng.uniform() < 0.45 ? w.accent : shade(col, 0.75));
      x += bw;
    }
  });
  t.tile("lamp", 28, 120, [&](Canvas& c) {
    Pen p(c);
    // The halo goes down first, so the post and lamp stay crisp on top of it.
    c.circle({19, 14}, 12, withAlpha(w.accent, 0.3));
    p.part(rectPoly(7, 16, 4, 102), rgb(0x3a3f4a));
    p.part(capsulePoly({9, 16}, {19, 10}, 1.8), rgb(0x3a3f4a));
    p.part(roundRectPoly(14, 9, 10, 7, 2.5), w.accent);
    p.part(roundRectPoly(3, 112, 12, 7, 2), rgb(0x3a3f4a));
  });
  t.tile("tree", 80, 120, [&](Canvas& c) {
    Pen p(c);
    p.part(rectPoly(35, 60, 10, 58), rgb(0x6b4a30));
    for (auto [x, y, r] : {std::tuple{40.0, 40.0, 30.0}, {22.0, 55.0, 18.0}, {58.0, 55.0, 18.0}}) p.part(circlePoly({x, y}, r), rgb(0x3f8f4a));
    p.flat(circlePoly({32, 30}, 9), rgb(0x5fb86a));
  });
  // Only the top rail is in the shape: 6 of the 16 units of height. The bars and the lower rail
  // are picture only.
  t.tile("parveke", 120, 16, [&](Canvas& c) {
    Pen p(c);
    p.part(rectPoly(1, 1, 118, 5), rgb(0xd9dee6));
    for (double x = 4; x < 116; x += 9) p.part(rectPoly(x, 6, 2.5, 8), rgb(0x9aa3b0), 0.6);
    p.part(rectPoly(1, 12, 118, 3), rgb(0x9aa3b0));
  }, {{0, 0, 120, 6, false}});
}

void decorMall(TilesetWriter& t, const World& w) {
  t.tile("shopfront", 256, 160, [&](Canvas& c) {
    Pen p(c);
    const Color signs[] = {rgb(0xe8323c), rgb(0x3a7be0), rgb(0x3fbf5a)};
    for (int i = 0; i < 3; ++i) {
      const double x = 4 + i * 84;
      p.part(rectPoly(x, 20, 80, 138), rgb(0xd8cfe0));
      p.part(rectPoly(x + 4, 24, 72, 22), signs[i]);
      c.rect(x + 12, 32, 56, 5, rgb(0xffffff, 200));
      p.part(rectPoly(x + 6, 54, 68, 104), rgb(0x9fd0e8));
      c.fill({{x + 10, 60}, {x + 24, 60}, {x + 14, 100}, {x + 6, 100}}, rgb(0xffffff, 120));
      for (int b = 0; b < 4; ++b) c.circle({x + 16 + b * 16, 14}, 4, w.accent);
    }
  });
  t.tile("plant", 40, 80, [&](Canvas& c) {
    Pen p(c);
    for (int l = 0; l < 5; ++l) {
      // Five leaves fanned about straight up, which is -pi / 2 with y growing downwards, 0.45
      // apart. Each ellipse is turned by a + pi / 2 so that its long axis points along its
      // direction; the middle leaf gets a turn of 0.
      const double a = -kPi / 2 + (l - 2) * 0.45;
      p.part(ellipsePoly(Vec{20, 40} + Vec{std::cos(a), std::sin(a)} * 16, 6, 16, a + kPi / 2), rgb(0x3f8f4a));
    }
    p.part({{8, 50}, {32, 50}, {28, 78}, {12, 78}}, rgb(0xc94f6d));
  });
  // The shape starts at row 10, so the upper part of the backrest, which begins at row 2, lies
  // outside it.
  t.tile("sohva", 96, 40, [&](Canvas& c) {
    Pen p(c);
    p.part(roundRectPoly(4, 2, 88, 24, 6), rgb(0x8c6e9e));
    p.part(roundRectPoly(1, 16, 94, 18, 6), rgb(0xa486b8));
    p.part(roundRectPoly(1, 10, 14, 26, 5), rgb(0x8c6e9e));
    p.part(roundRectPoly(81, 10, 14, 26, 5), rgb(0x8c6e9e));
    p.part(rectPoly(8, 34, 6, 5), kInk, 0);
    p.part(rectPoly(82, 34, 6, 5), kInk, 0);
    c.rect(20, 18, 56, 2, rgb(0xffffff, 120));
  }, {{0, 10, 96, 30, false}});
  t.tile("ceilinglight", 32, 64, [&](Canvas& c) {
    Pen p(c);
    c.fill({{10, 30}, {22, 30}, {32, 64}, {0, 64}}, withAlpha(w.accent, 0.25));
    p.part(rectPoly(15, 0, 2, 20), rgb(0x3a3f4a));
    // With y growing downwards, pi to 2 pi is the upper half of the circle, so this is a dome. The
    // light cone was painted before it and shows only below and beside it.
    p.part(arcBand({16, 30}, 0, 10, kPi, 2 * kPi), rgb(0x3a3f4a));
    p.part(circlePoly({16, 30}, 3.5), w.accent);
  });
}

void decorDowntown(TilesetWriter& t, const World& w) {
  t.tile("skyline", 256, 256, [&](Canvas& c) {
    Rng rng(9);
    double x = 0;
    while (x < 256) {
      const double bw = rng.range(30, 56), bh = rng.range(120, 250);
      const Color col = mix(rgb(0x1c2340), rgb(0x2c3660), rng.uniform());
      Pen p(c);
      p.part(rectPoly(x + 1, 256 - bh, std::min(bw, 255 - x), bh - 1), col);
      if (rng.uniform() < 0.4) p.part(rectPoly(x + bw / 2 - 1, 256 - bh - 18, 2, 18), col);
      for (double wy = 256 - bh + 8; wy < 250; wy += 10)
        for (double wx = x + 5; wx < x + bw - 6 && wx < 250; wx += 8)
          if (rng.uniform() < 0.35) c.rect(wx, wy, 4, 5, rng.uniform() < 0.7 ? rgb(0xfff2a8) : w.accent);
      x += bw;
    }
  });
  t.tile("neon", 96, 48, [&](Canvas& c) {
    Pen p(c);
    p.part(roundRectPoly(2, 2, 92, 44, 6), rgb(0x1c2340));
    c.roundRect(6, 6, 84, 36, 5, rgb(0xff3fd0, 50));
    c.text("OPEN", {48, 25}, 22, rgb(0xff8ae6), 1.5, rgb(0xff3fd0));
  });
  t.tile("watertower", 64, 96, [&](Canvas& c) {
    Pen p(c);
    for (double x : {12.0, 30.0, 48.0}) p.part(rectPoly(x, 50, 4, 45), rgb(0x283150));
    p.part(roundRectPoly(6, 16, 52, 38, 5), rgb(0x3d4a6b));
    // The roof follows the tank and overlaps its top by 2, which hides the joint.
    p.part({{4, 18}, {60, 18}, {32, 2}}, rgb(0x2c3660));
    c.rect(10, 30, 44, 2, w.accent);
  });
}

void decorConstruction(TilesetWriter& t, const World& w) {
  t.tile("crane", 192, 256, [&](Canvas& c) {
    Pen p(c);
    const Color y = w.body;
    p.part(rectPoly(40, 40, 16, 214), y);
    for (double yy = 48; yy < 250; yy += 16) {
      c.line({40, yy}, {56, yy + 16}, 1.6, kInk);
      c.line({56, yy}, {40, yy + 16}, 1.6, kInk);
    }
    // The jib comes after the mast and its braces and covers them where they cross.
    p.part(rectPoly(4, 30, 184, 12), y);
    for (double xx = 10; xx < 184; xx += 14) c.line({xx, 30}, {xx + 7, 42}, 1.4, kInk);
    p.part(rectPoly(20, 18, 40, 14), rgb(0x5c5f66));
    p.part(rectPoly(150, 42, 2, 110), rgb(0x26262e), 0.5);
    p.part({{142, 152}, {160, 152}, {151, 164}}, rgb(0x5c5f66));
  });
  t.tile("cone", 32, 36, [&](Canvas& c) {
    Pen p(c);
    p.part({{16, 2}, {24, 30}, {8, 30}}, rgb(0xff7a1a));
    c.fill({{12.5, 14}, {19.5, 14}, {21, 20}, {11, 20}}, rgb(0xffffff));
    p.part(roundRectPoly(3, 29, 26, 5, 2), rgb(0xff7a1a));
  }, {{4, 4, 24, 30, false}});
  t.tile("barrel", 44, 56, [&](Canvas& c) {
    Pen p(c);
    p.part(roundRectPoly(4, 2, 36, 52, 6), rgb(0x3a7be0));
    c.rect(4, 14, 36, 4, rgb(0x26262e));
    c.rect(4, 38, 36, 4, rgb(0x26262e));
    c.rect(9, 6, 4, 44, rgb(0x8fb8ff));
  }, {{4, 2, 36, 52, false}});
}

void decorSewer(TilesetWriter& t, const World& w) {
  t.tile("pipes", 128, 96, [&](Canvas& c) {
    Pen p(c);
    p.part(rectPoly(0, 20, 128, 18), rgb(0x6b7a5a));
    p.part(rectPoly(30, 38, 18, 58), rgb(0x6b7a5a));
    p.part(rectPoly(24, 34, 30, 10), rgb(0x56644a));
    p.part(rectPoly(90, 0, 14, 20), rgb(0x6b7a5a));
    c.rect(2, 23, 124, 3, rgb(0xa8b890));
    p.part(ellipsePoly({39, 94}, 8, 3), w.accent);
  });
  t.tile("grate", 64, 64, [&](Canvas& c) {
    Pen p(c);
    p.part(circlePoly({32, 32}, 30), rgb(0x3a4636));
    for (double x = 12; x <= 52; x += 8) c.rect(x, 6, 3, 52, rgb(0x6b7a5a));
    c.polyline(circlePoly({32, 32}, 30), 2, kInk, true);
  });
  t.tile("arch", 192, 160, [&](Canvas& c) {
    Pen p(c);
    p.part(arcBand({96, 160}, 70, 94, kPi, 2 * kPi, 32), w.dark);
    for (int i = 0; i < 9; ++i) {
      // The half step keeps the joints off the feet of the arch and puts the middle one, i = 4,
      // straight up at 1.5 pi.
      const double a = kPi + kPi * (i + 0.5) / 9;
      c.line(Vec{96, 160} + Vec{std::cos(a), std::sin(a)} * 70, Vec{96, 160} + Vec{std::cos(a), std::sin(a)} * 94, 1.5, kInk);
    }
  });
  // The bat that flies beside an enemy: dark wings, the world's accent in its eyes.
  std::vector<int> bat;
  for (int i = 0; i < 4; ++i)
    bat.push_back(t.tile(num("swrbat", i), 40, 28, [&](Canvas& c) {
      Pen p(c);
      // Runs 9, 0, -9, 0. Subtracted from y it lifts the wings in frame 0, levels them, lowers
      // them in frame 2 and levels them again. The two wings are mirrored about x = 20, so an edit
      // to one point needs its partner: 8 and 32, 1 and 39.
      const double flap = std::cos(i * kPi / 2) * 9;
      const Color wing = rgb(0x2e3a2c), body = rgb(0x46543f);
      p.part({{17, 14}, {8, 14 - flap}, {1, 12 - flap}, {5, 17}, {10, 16}, {14, 19}}, wing);
      p.part({{23, 14}, {32, 14 - flap}, {39, 12 - flap}, {35, 17}, {30, 16}, {26, 19}}, wing);
      p.part(ellipsePoly({20, 16}, 6, 7), body);
      p.part({{15, 10}, {17, 4}, {19, 10}}, body, 0.6);
      p.part({{21, 10}, {23, 4}, {25, 10}}, body, 0.6);
      p.flat(circlePoly({18, 13}, 1.3), w.accent);
      p.flat(circlePoly({22, 13}, 1.3), w.accent);
    }));
  t.animation("swrbat", bat, 90);
  // A drop gathering under the ceiling, falling and splashing.
  std::vector<int> drip;
  for (int i = 0; i < 4; ++i)
    drip.push_back(t.tile(num("swrdrip", i), 16, 48, [&](Canvas& c) {
      Pen p(c);
      const Color water = rgb(0x9fe6d2, 220);
      // The wet spot on the ceiling is in all four frames; the conditions after it add one phase
      // each: hanging, stretching, falling 18 lower, splashing. The durations hold the hanging
      // drop longest, at 420.
      p.flat(ellipsePoly({8, 2}, 6, 2), w.accent);
      if (i == 0) p.part(ellipsePoly({8, 5}, 2.2, 2.6), water, 0.5);
      if (i == 1) p.part({{8, 4}, {10.5, 12}, {8, 14.5}, {5.5, 12}}, water, 0.5);
      if (i == 2) p.part({{8, 22}, {10.5, 30}, {8, 32.5}, {5.5, 30}}, water, 0.5);
      if (i == 3) {
        p.flat(ellipsePoly({8, 45}, 7, 2), water);
        for (double dx : {-5.0, 0.0, 5.0}) p.flat(circlePoly({8 + dx, 40 - std::abs(dx) * 0.4}, 1.3), water);
      }
    }));
  t.animation("swrdrip", drip, {420, 160, 140, 180});
}

void decorSky(TilesetWriter& t, const World& w) {
  // Same two passes as the cloud ground: puffs with a soft blue outline, then plain fills that
  // remove the inner lines. The whole layer is then blended at 0.92, so overlapping puffs do not
  // look denser.
  auto cloud = [&](Canvas& c, double W, double H, int seed) {
    Rng rng(seed);
    Canvas l(c.width(), c.height(), c.scale());
    std::vector<Poly> puffs{roundRectPoly(4, H * 0.5, W - 8, H * 0.45, H * 0.22)};
    for (int i = 0; i < 5; ++i) puffs.push_back(circlePoly({W * (0.18 + 0.16 * i), H * rng.range(0.4, 0.55)}, H * rng.range(0.25, 0.4)));
    for (const Poly& pp : puffs) l.part(pp, rgb(0xffffff), kRim, rgb(0xb9c6dc));
    for (const Poly& pp : puffs) l.fill(pp, rgb(0xffffff));
    l.fill(roundRectPoly(8, H * 0.72, W - 16, H * 0.16, H * 0.08), w.dark);
    c.draw(l, 0, 0, 0.92);
  };
  t.tile("cloudbig", 256, 112, [&](Canvas& c) { cloud(c, 256, 112, 1); });
  t.tile("cloudsmall", 128, 64, [&](Canvas& c) { cloud(c, 128, 64, 2); });
  t.tile("balloon", 48, 80, [&](Canvas& c) {
    Pen p(c);
    c.line({24, 44}, {24, 78}, 1.2, kInk);
    p.part(ellipsePoly({24, 24}, 18, 22), w.accent);
    p.flat(ellipsePoly({17, 15}, 4, 6, 0.4), rgb(0xffffff));
  });
  t.tile("pulse", 64, 64, [&](Canvas& c) {
    c.circle({32, 32}, 30, withAlpha(w.accent, 0.35));
    c.circle({32, 32}, 20, withAlpha(w.accent, 0.5));
    Pen(c).part(starPoly({32, 32}, 14, 6, 5), rgb(0xfff2a8));
  });
}

// Looped decor of the space levels: a beacon that blinks (its lamp dark, glowing, bright,
// glowing), a star that twinkles, and a satellite that turns about its mast (its panels
// foreshortened as they swing round).
void decorSpaceLoops(TilesetWriter& t, const World& w) {
  std::vector<int> beacon;
  for (int i = 0; i < 4; ++i)
    beacon.push_back(t.tile(num("spcbeacon", i), 32, 48, [&](Canvas& c) {
      Pen p(c);
      // 0, 0.5, 1, 0.5 over the frames. The halo's radius follows as none, 12.5, 15, 12.5 and so
      // stays inside the 32 wide tile. The exact test against 1 below is fine because these are
      // plain constants.
      const double glow = i == 0 ? 0 : (i == 2 ? 1 : 0.5);
      p.part(rectPoly(14, 22, 4, 22), w.ledge);
      p.part(roundRectPoly(6, 40, 20, 7, 2), w.dark);
      if (glow > 0) c.circle({16, 16}, 10 + 5 * glow, withAlpha(rgb(0xff5a3a), 0.25 + 0.3 * glow));
      p.part(circlePoly({16, 16}, 8), glow > 0 ? (glow == 1 ? rgb(0xffd0a0) : rgb(0xff7a4a)) : rgb(0x7a2a24));
      p.flat(ellipsePoly({13, 13}, 2.4, 1.6, -0.5), rgb(0xffffff, glow > 0 ? 230 : 90));
    }));
  t.animation("spcbeacon", beacon, {300, 120, 240, 120});
  std::vector<int> twinkle;
  for (int i = 0; i < 4; ++i)
    twinkle.push_back(t.tile(num("spctwinkle", i), 24, 24, [&](Canvas& c) {
      const double size[4] = {4, 7, 10, 7};
      c.circle({12, 12}, size[i] * 0.9, rgb(0xcfe0ff, 60));
      // Odd frames turn the star by an eighth of a turn, so its rays switch between upright and
      // diagonal as it grows and shrinks.
      c.fill(starPoly({12, 12}, size[i], size[i] * 0.22, 4, kPi / 4 * (i % 2)), rgb(0xffffff));
      c.circle({12, 12}, 1.6, rgb(0xfff6c8));
    }));
  t.animation("spctwinkle", twinkle, {500, 160, 220, 160});
  std::vector<int> satellite;
  for (int i = 0; i < 6; ++i)
    satellite.push_back(t.tile(num("spcsatellite", i), 80, 48, [&](Canvas& c) {
      Pen p(c);
      const double turn = std::cos(i * kPi / 3);  // the panels' width as they swing
      // Half-turn values of 1, 0.5, 0.5, 1, 0.5, 0.5 give widths of 26 and 13. The floor of 0.15
      // is not reached with six frames; it matters once a frame falls near a quarter turn, where a
      // panel would vanish.
      const double half = 26 * std::max(0.15, std::abs(turn));
      // The darker blue stands for the back of the panels, shown in frames 2, 3 and 4, where the
      // cosine is negative.
      const Color panel = turn >= 0 ? rgb(0x3a7be0) : rgb(0x2a5aa8);
      // Grows leftwards from the hull at x 28, so the panel stays attached at any width; the right
      // one is fixed at x 52.
      p.part(rectPoly(28 - half, 18, half, 12), panel);
      p.part(rectPoly(52, 18, half, 12), panel);
      c.rect(26, 23, 28, 2, w.ledge);
      p.part(roundRectPoly(28, 12, 24, 24, 4), rgb(0xd9dee6));
      c.rect(39, 2, 2, 10, w.ledge);
      p.part(circlePoly({40, 4}, 3), i % 2 ? w.accent : rgb(0xffffff));
    }));
  t.animation("spcsatellite", satellite, 180);
}

void decorSpace(TilesetWriter& t, const World& w) {
  t.tile("planet", 160, 160, [&](Canvas& c) {
    Pen p(c);
    p.part(circlePoly({80, 80}, 60), rgb(0xd97a4a));
    c.fill(arcBand({80, 80}, 20, 60, kPi * 0.1, kPi * 0.35), rgb(0xb85a3a));
    c.fill(ellipsePoly({60, 60}, 16, 10, -0.5), rgb(0xf0a070));
    c.polyline(ellipsePoly({80, 80}, 78, 16, -0.35), 4, rgb(0xe9d8b0), true);
  });
  t.tile("stars", 256, 256, [&](Canvas& c) {
    Rng rng(13);
    for (int i = 0; i < 70; ++i) {
      const Vec s{rng.range(2, 254), rng.range(2, 254)};
      // Eight of the 70 stars, from 0 to 63 in steps of 9, get four rays; the others are dots of
      // varied size and brightness.
      if (i % 9 == 0) c.fill(starPoly(s, 5, 1.2, 4), rgb(0xffffff));
      else c.circle(s, rng.range(0.6, 1.6), rgb(0xffffff, static_cast<std::uint8_t>(rng.range(120, 255))));
    }
  });
  t.tile("satellite", 80, 48, [&](Canvas& c) {
    Pen p(c);
    p.part(rectPoly(2, 16, 26, 16), rgb(0x3a7be0));
    p.part(rectPoly(52, 16, 26, 16), rgb(0x3a7be0));
    for (double x : {9.0, 15.0, 21.0, 59.0, 65.0, 71.0}) c.rect(x, 17, 1, 14, rgb(0x8fb8ff));
    p.part(roundRectPoly(28, 12, 24, 24, 4), rgb(0xd9dee6));
    p.part(circlePoly({40, 8}, 4), w.accent);
  });
  // Reuses the ground drawing, which is the rock one in this world. The shape is set slightly
  // inside the uneven outline.
  t.tile("asteroid", 64, 48, [&](Canvas& c) { ground(c, w, 64, 48, 21); }, {{2, 4, 60, 42, false}});
  // The inside of the rock under a ground piece's top: edge to edge, so copies join.
  t.tile("rockfill", 128, 128, [&](Canvas& c) {
    Pen p(c);
    Rng rng(22);
    c.rect(0, 0, 128, 128, w.body);
    for (int i = 0; i < 14; ++i) {
      // Centres keep 8 from the edges and radii stay at or below 5, so no pit is cut by the
      // border. There is no outline either; both are needed for copies to join without a seam.
      const Vec cc{rng.range(8, 120), rng.range(8, 120)};
      const double rr = rng.range(2.5, 5);
      p.flat(circlePoly(cc, rr), w.dark);
      p.flat(arcBand(cc, rr - 1, rr, kPi * 0.1, kPi * 0.9), w.hi);
    }
  });
  decorSpaceLoops(t, w);
}

void worldSet(const Options& o, const World& w) {
  TilesetWriter t(o, w.name);
  // A box over the full tile. ground, ledge and mover inset their outlines by 1, so the shape
  // reaches slightly beyond the drawn fill.
  auto solid = [](double W, double H) { return std::vector<TileShape>{{0, 0, W, H, false}}; };
  int seed = 1;
  // Named copies of the sizes: lambdas may not capture structured bindings (C++20 as clang 14 reads it).
  for (const auto& piece : {std::tuple{"ground64", 64, 32}, {"ground128", 128, 32}, {"ground256", 256, 32},
                            {"block", 64, 64}, {"wall", 32, 128}, {"floor512", 512, 48}}) {
    const int W = std::get<1>(piece), H = std::get<2>(piece);
    // The seed goes up inside the callback, so pieces get 1 to 6 in list order as long as each
    // callback runs once. Reordering the list or adding a piece in the middle changes the look of
    // the later ones.
    t.tile(std::get<0>(piece), W, H, [&](Canvas& c) { ground(c, w, W, H, seed++); }, solid(W, H));
  }
  for (const auto& piece : {std::pair{"ledge96", 96}, {"ledge160", 160}}) {
    const int W = piece.second;
    t.tile(piece.first, W, 14, [&](Canvas& c) { ledge(c, w, W, 14); }, solid(W, 14));
  }
  t.tile("mover", 96, 16, [&](Canvas& c) { mover(c, w, 96, 16); }, solid(96, 16));
  std::vector<int> cr;
  // All four stages carry the full 96 by 24 shape, even the last two, whose picture has already
  // dropped.
  for (int s = 0; s < 4; ++s) cr.push_back(t.tile(num("crumble", s), 96, 24, [&](Canvas& c) { crumble(c, w, 96, 24, s); }, solid(96, 24)));
  t.animation("crumble", cr, {200, 200, 200, 300}, 1);
  // The decor follows the common pieces in the same writer, so its tile names must not repeat
  // theirs.
  switch (w.motif) {
    case Motif::brick: decorStreet(t, w); break;
    case Motif::tiles: decorMall(t, w); break;
    case Motif::steel: decorDowntown(t, w); break;
    case Motif::girder: decorConstruction(t, w); break;
    case Motif::stone: decorSewer(t, w); break;
    case Motif::cloud: decorSky(t, w); break;
    case Motif::rock: decorSpace(t, w); break;
  }
  t.finish();
}

// Street life: cars that flash their lights, birds, and a crowd that waves.
void streetLife(const Options& o) {
  TilesetWriter t(o, "streetlife");
  // Draws both states of a car from one outline, so that nothing but the lamps and their glows
  // differs between the frames.
  auto car = [](Canvas& c, Color body, bool lights) {
    Pen p(c);
    p.part({{6, 30}, {22, 12}, {78, 10}, {96, 28}, {122, 32}, {124, 48}, {4, 48}}, body);
    p.part({{26, 15}, {54, 14}, {54, 28}, {16, 28}}, rgb(0x9fd0e8), 0.8);
    p.part({{58, 14}, {76, 14}, {90, 28}, {58, 28}}, rgb(0x9fd0e8), 0.8);
    c.fill({{30, 16}, {36, 16}, {28, 26}, {22, 26}}, rgb(0xffffff, 140));
    c.rect(8, 34, 112, 2, shade(body, 0.8));
    for (double x : {30.0, 98.0}) {
      p.part(circlePoly({x, 48}, 9), rgb(0x26262e));
      p.flat(circlePoly({x, 48}, 4), rgb(0xb8bcc2));
    }
    p.part(roundRectPoly(114, 34, 9, 6, 2), lights ? rgb(0xfff2a8) : rgb(0xd9c88a), 0.6);
    p.part(roundRectPoly(3, 34, 7, 6, 2), lights ? rgb(0xff3a3a) : rgb(0x9a3a3a), 0.6);
    if (lights) {  // the glows stay inside the picture: a cut one reads as a fault
      c.fill({{121, 35}, {126.5, 30}, {126.5, 44}}, rgb(0xfff2a8, 150));
      // Centre 6.5 less radius 5.3 leaves 1.2 to the left edge; the beam in front ends at 126.5 of
      // 128.
      c.circle({6.5, 37}, 5.3, rgb(0xff3a3a, 90));
    }
  };
  const std::vector<TileShape> carBody{{4, 14, 120, 44, false}};
  // The two tile calls sit in a braced list, which C++ evaluates from left to right, so the dark
  // frame is written before the lit one.
  t.animation("carwhtu", {t.tile("carwhtu_0", 128, 58, [&](Canvas& c) { car(c, rgb(0xeef1f5), false); }, carBody),
                          t.tile("carwhtu_1", 128, 58, [&](Canvas& c) { car(c, rgb(0xeef1f5), true); }, carBody)},
              220);
  t.animation("carbl", {t.tile("carbl_0", 128, 58, [&](Canvas& c) { car(c, rgb(0x3a6fd0), false); }, carBody),
                        t.tile("carbl_1", 128, 58, [&](Canvas& c) { car(c, rgb(0x3a6fd0), true); }, carBody)},
              220);
  std::vector<int> bird;
  for (int i = 0; i < 4; ++i)
    bird.push_back(t.tile(num("birdfly", i), 36, 26, [&](Canvas& c) {
      Pen p(c);
      // Scaling about the middle pulls the outermost points in: the beak from 35 to 33.3 and the
      // wing tip from 0 to 1.8.
      p.pivot({18, 13}).scale(0.9, 0.9);  // wing tips, tail and beak inside the frame
      const double flap = std::sin(i * kPi / 2) * 9;
      p.part({{14, 13}, {6, 13 - flap}, {0, 12 - flap * 1.1}, {10, 16}}, rgb(0x4a5060));
      p.part(ellipsePoly({18, 15}, 9, 5), rgb(0x5a6070));
      p.part(circlePoly({27, 12}, 4.5), rgb(0x5a6070));
      p.part({{30, 11}, {35, 13}, {30, 14}}, rgb(0xf5c518), 0.6);
      p.flat(circlePoly({28, 11}, 1.1), rgb(0xffffff));
      // The near wing is drawn last, over the body, and the far one first, behind it. Both use the
      // same flap of 0, 9, 0, -9, so they beat together.
      p.part({{18, 13}, {26, 13 - flap}, {30, 12 - flap * 1.1}, {22, 16}}, rgb(0x6a7080));
    }));
  t.animation("birdfly", bird, 90);
  // Bystanders in muted colours, waving.
  const Color shirts[] = {rgb(0x5a8f6a), rgb(0x7a6a9a), rgb(0x4a7aa0)};
  for (int k = 0; k < 3; ++k) {
    std::vector<int> f;
    for (int i = 0; i < 2; ++i)
      f.push_back(t.tile(num("crowd" + std::to_string(k + 1), i), 28, 70, [&](Canvas& c) {
        Pen p(c);
        p.move({-2, 0});  // off centre, so the raised arm has room beside the head
        // Angles here count from straight down, as the vectors use sine for x and cosine for y, so
        // pi points straight up. 2.9 leans the forearm to the right and 3.3 to the left.
        const double wave = i ? 3.3 : 2.9;  // the forearm swings side to side over the raised elbow
        p.part(capsulePoly({10, 44}, {10, 67}, 3), rgb(0x3a3f4a));
        p.part(capsulePoly({18, 44}, {18, 67}, 3), rgb(0x3a3f4a));
        p.part(roundRectPoly(6, 22, 16, 26, 5), shirts[k]);
        // The upper arm has one fixed angle, which puts the elbow at about (23, 17.6) in both
        // frames; only the forearm moves.
        const Vec sh{20, 25}, elbow = sh + Vec{std::sin(2.75), std::cos(2.75)} * 8;
        p.part(capsulePoly(sh, elbow, 2.5), shirts[k]);
        p.part(capsulePoly(elbow, elbow + Vec{std::sin(wave), std::cos(wave)} * 8, 2.5), shirts[k]);
        p.part(capsulePoly({8, 25}, {7, 40}, 2.5), shade(shirts[k], 0.8));
        p.part(circlePoly({14, 13}, 8), rgb(0xd9a27a));
        p.part(arcBand({14, 13}, 0, 8.6, kPi, 2 * kPi), k == 1 ? rgb(0xd9c070) : rgb(0x3a2a20));
        p.flat(circlePoly({12, 13}, 1.2), kInk);
        p.flat(circlePoly({17, 13}, 1.2), kInk);
      }));
    // Each figure has its own pace, 260, 300 and 340, so the crowd does not wave in step.
    t.animation("crowd" + std::to_string(k + 1), f, 260 + k * 40);
  }
  t.finish();
}

// --- backdrops ----------------------------------------------------------------------------

constexpr int kBackW = 480, kBackH = 362;

void bands(Canvas& c, const std::vector<Color>& cols) {
  // Equal stripes, usually of fractional height: seven colours give 362 / 7 = 51.7. Each stripe is
  // drawn 1 higher than its share, and the next one covers the surplus, so no gap opens at the
  // joins.
  const double h = static_cast<double>(kBackH) / cols.size();
  for (std::size_t i = 0; i < cols.size(); ++i) c.rect(0, i * h, kBackW, h + 1, cols[i]);
}

void backdrops(const Options& o) {
  image(o, "skybg1024u2.png", kBackW, kBackH, [](Canvas& c) {
    bands(c, {rgb(0x3a3a78), rgb(0x5a4a8a), rgb(0x8a5a96), rgb(0xc46a8a), rgb(0xee8a74), rgb(0xfbb070), rgb(0xffd08a)});
    c.circle({350, 270}, 46, rgb(0xffe6a8));
    c.circle({350, 270}, 60, rgb(0xffe6a8, 60));
    Rng rng(2);
    double x = 0;
    while (x < kBackW) {  // a far skyline
      const double w = rng.range(24, 50), h = rng.range(40, 120);
      // One unit wider than the step, so neighbouring towers overlap and no sky shows between
      // them.
      c.rect(x, kBackH - h, w + 1, h, rgb(0x4a3a5e));
      x += w;
    }
    for (int i = 0; i < 30; ++i) c.circle({rng.range(0, kBackW), rng.range(0, 120)}, rng.range(0.6, 1.4), rgb(0xffffff, 180));
  });
  // The opening story's evening sky, zoomed 2.5 times as it fades in over the night: wide and
  // tall enough to cover the widest screen from the start, its top near the night's blue, the
  // bands of the evening sky (those the zoomed view shows) just above the horizon at row 197,
  // the sun setting on it.
  image(o, "skystory1.png", 820, 330, [](Canvas& c) {
    // Pairs of first row and colour. Rows have to ascend, since each band ends where the next
    // begins; the last one runs to the image's end at 330.
    const std::vector<std::pair<double, Color>> rows = {{0, rgb(0x161a42)},   {22, rgb(0x222656)}, {48, rgb(0x2e2e6a)},
                                                        {76, rgb(0x3a3a78)},  {103, rgb(0x5a4a8a)}, {122, rgb(0x8a5a96)},
                                                        {141, rgb(0xc46a8a)}, {160, rgb(0xee8a74)}, {178, rgb(0xfbb070)},
                                                        {192, rgb(0xffd08a)}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const double bottom = i + 1 < rows.size() ? rows[i + 1].first : 330;
      c.rect(0, rows[i].first, 820, bottom - rows[i].first + 1, rows[i].second);
    }
    c.circle({492, 209}, 28, rgb(0xffe6a8));
    c.circle({492, 209}, 36, rgb(0xffe6a8, 60));
    Rng rng(12);
    double x = 0;
    while (x < 820) {  // a far skyline, sunk behind the street once zoomed
      const double w = rng.range(12, 26), top = rng.range(201, 214);
      // Tops between 201 and 214 against a sun that reaches from 181 to 237: the houses are drawn
      // later and hide its lower part.
      c.rect(x, top, w + 1, 330 - top, rgb(0x4a3a5e));
      x += w;
    }
    for (int i = 0; i < 60; ++i) c.circle({rng.range(0, 820), rng.range(0, 110)}, rng.range(0.5, 1.2), rgb(0xffffff, 180));
  });
  image(o, "abovesky1h.png", kBackW, kBackH, [](Canvas& c) {
    bands(c, {rgb(0x4a8ad8), rgb(0x5a9ae0), rgb(0x6eaae6), rgb(0x86bcec), rgb(0xa2ccf0), rgb(0xc0def4)});
    Rng rng(3);
    // Large overlapping discs centred around the lower edge merge into a floor of cloud. The
    // centres range 20 past both sides so that the floor does not thin out there.
    for (int i = 0; i < 18; ++i) c.circle({rng.range(-20, kBackW + 20), rng.range(300, 380)}, rng.range(30, 60), rgb(0xffffff, 230));
    for (int i = 0; i < 6; ++i) c.fill(ellipsePoly({rng.range(0, kBackW), rng.range(40, 200)}, rng.range(30, 70), rng.range(6, 12)), rgb(0xffffff, 110));
  });
  image(o, "abovesky1h_lift3.png", kBackW, kBackH, [](Canvas& c) {
    bands(c, {rgb(0x7aa8e8), rgb(0x96b8ee), rgb(0xb4c8f0), rgb(0xd2d4f0), rgb(0xf0dcee), rgb(0xffe6ea)});
    Rng rng(4);
    // Centres start at 250 instead of 300, so the cloud floor stands higher than in the sky
    // before.
    for (int i = 0; i < 22; ++i) c.circle({rng.range(-20, kBackW + 20), rng.range(250, 390)}, rng.range(25, 55), rgb(0xffffff, 220));
    for (int i = 0; i < 8; ++i) c.fill(ellipsePoly({rng.range(0, kBackW), rng.range(30, 220)}, rng.range(30, 80), rng.range(6, 14)), rgb(0xffffff, 120));
  });
  image(o, "earth3bxs.png", kBackW, kBackH, [](Canvas& c) {
    bands(c, {rgb(0x070a22), rgb(0x0a0f2e), rgb(0x0e1438), rgb(0x121a44)});
    Rng rng(6);
    for (int i = 0; i < 120; ++i) c.circle({rng.range(0, kBackW), rng.range(0, kBackH)}, rng.range(0.5, 1.5), rgb(0xffffff, static_cast<std::uint8_t>(rng.range(110, 255))));
    c.circle({240, 900}, 620, rgb(0x8fd0ff, 60));  // the atmosphere's glow
    // A disc far larger than the image, centred below it. Its top is at 900 - 600 = 300, and at
    // the left and right edges it falls to about 350, so only a shallow curve shows. The glow
    // reaches 20 further out.
    c.circle({240, 900}, 600, rgb(0x2a6fd0));
    // A generator of its own for land and clouds, so changing the number of stars leaves them in
    // place.
    Rng land(7);
    for (int i = 0; i < 9; ++i) c.fill(ellipsePoly({land.range(-40, 520), land.range(310, 370)}, land.range(30, 80), land.range(10, 22)), rgb(0x3fa05a));
    for (int i = 0; i < 7; ++i) c.fill(ellipsePoly({land.range(-40, 520), land.range(300, 360)}, land.range(30, 70), land.range(4, 8)), rgb(0xffffff, 170));
  });
  image(o, "swrbg1024f3.jpg", kBackW, kBackH, [](Canvas& c) {
    bands(c, {rgb(0x1a2a22), rgb(0x1e3028), rgb(0x22362c), rgb(0x263c30)});
    for (double y = 0; y < kBackH; y += 18)
      for (double x = (static_cast<int>(y / 18) % 2) * 20; x < kBackW; x += 40) c.roundRect(x + 2, y + 2, 36, 14, 3, rgb(0x2c4636));
    // The tunnel mouth is the upper half of a ring centred below the image; the water painted next
    // covers its feet from row 320 down.
    c.fill(arcBand({240, 400}, 150, 210, kPi, 2 * kPi, 48), rgb(0x14201a));
    c.rect(0, 320, kBackW, 42, rgb(0x2f6a5a));
    // With steps of 30 the remainder by 4 alternates between 0 and 2, which staggers the ripples
    // over two rows.
    for (double x = 0; x < kBackW; x += 30) c.rect(x, 324 + std::fmod(x, 4), 16, 2, rgb(0x6fc0a8));
  });
  image(o, "pauseimage2.png", kBackW, kBackH, [](Canvas& c) {
    // Partly transparent, so what lies under the image still shows through, darkened; the thin
    // lines every 6 rows add a screen texture.
    c.rect(0, 0, kBackW, kBackH, rgb(0x101428, 170));
    for (double y = 0; y < kBackH; y += 6) c.rect(0, y, kBackW, 1, rgb(0x000000, 30));
  });
}

}  // namespace

std::vector<Generator> worldGenerators() {
  std::vector<Generator> g;
  // The reference taken here points into kWorlds, not at a loop copy, so it stays valid after this
  // function returns. Looping by value would leave each stored function with a dangling reference.
  for (const World& w : kWorlds) g.push_back({w.name, [&w](const Options& o) { worldSet(o, w); }});
  g.push_back({"streetlife", streetLife});
  g.push_back({"backdrops", backdrops});
  return g;
}

}  // namespace assetgen
