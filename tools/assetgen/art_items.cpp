// Pickups, keys and gates, hazards, effects, markers and screen overlays.
#include "tools/assetgen/art.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Draws pictures from polygons and circles and hands them to one TilesetWriter per tileset. The
// path repeats: open a writer, call tile with a name, a size and a drawing callback, collect the
// returned numbers frame by frame, pass them to animation in playing order, and call finish last.
// The callbacks capture loop variables by reference, so they have to run inside the tile call.
// Randomness comes from Rng objects with fixed seeds: a seed without the frame index holds a shape
// still across frames, one with it redraws the shape. itemGenerators at the end pairs the
// functions with names.
std::string num(const std::string& base, int i) { return base + "_" + std::to_string(i); }

// A coin seen edge-on by |cos| of its turn, with a shine that sweeps across it; centred on `ctr`.
void coin(Canvas& c, Vec ctr, double turn, Color face, Color rimC, Color hi, double r) {
  Pen p(c);
  // The turn only narrows the coin: x radii are multiplied by k, y radii are not. The floor of
  // 0.18 keeps the edge-on coin visible: at a quarter turn the cosine is 0, yet a coin of radius
  // 11 still gets a half-width of 11 * 0.18 = 1.98.
  const double k = std::max(0.18, std::abs(std::cos(turn)));
  p.part(ellipsePoly(ctr, r * k, r), rimC);
  p.flat(ellipsePoly(ctr, (r - 2.2) * k, r - 2.2), face);
  if (k > 0.5) {  // the embossed star
    Poly star = starPoly(ctr, r * 0.5, r * 0.22, 5);
    // Squeezes the star towards the centre by the same k as the disc, so it lies flat on the
    // turning face. In the eight frames k runs 1, 0.92, 0.71, 0.38, 0.18, 0.38, 0.71, 0.92, so the
    // star shows in frames 0, 1, 2, 6 and 7.
    for (Vec& v : star) v.x = ctr.x + (v.x - ctr.x) * k;
    p.flat(star, shade(face, 0.86));
  }
  // At turn 0 this is 0.75, which puts the shine 0.5 * 11 * 0.7 = 3.85 right of the centre for
  // radius 11. At a quarter of pi the sum reaches 1 and wraps to 0, so the shine starts again at
  // the left.
  const double sweep = std::fmod(turn / kPi + 0.75, 1.0);  // 0..1 across
  const double sx = ctr.x + (sweep * 2 - 1) * r * 0.7 * k;
  Poly shine{{sx - 1.2 * k, ctr.y - r * 0.75}, {sx + 2.4 * k, ctr.y - r * 0.75}, {sx + 0.2 * k, ctr.y + r * 0.75}, {sx - 3.4 * k, ctr.y + r * 0.75}};
  c.fill(shine, withAlpha(hi, 0.85));
}

void coins(const Options& o) {
  TilesetWriter t(o, "pickups");
  const int S = 26;
  struct Kind {
    std::string name;
    Color face, rimC, hi;
  };
  for (const Kind& k : {Kind{"coinsilver", rgb(0xd9dee6), rgb(0x9aa3b0), rgb(0xffffff)},
                        Kind{"coingold", rgb(0xffcf3a), rgb(0xd0901a), rgb(0xfff4c0)}}) {
    std::vector<int> f;
    // Eight steps of pi / 8 cover half a turn. That is enough for a closed loop, because the width
    // depends on the absolute cosine and the shine on turn / pi modulo 1, and both repeat after
    // pi.
    for (int i = 0; i < 8; ++i)
      f.push_back(t.tile(num(k.name, i), S, S, [&](Canvas& c) { coin(c, {S / 2.0, S / 2.0}, kPi * i / 8, k.face, k.rimC, k.hi, 11); },
                         {{1, 1, 24, 24, true, true}}));
    t.animation(k.name, f, 90);
  }
  // Hearts: red, pulsing.
  auto heart = [](Canvas& c, double s, Color col) {
    Pen p(c);
    p.pivot({14, 13}).scale(s, s);
    Poly h;
    for (int i = 0; i < 64; ++i) {
      const double a = 2 * kPi * i / 64;
      const double x = 16 * std::pow(std::sin(a), 3);
      // The usual heart curve, negated because y grows downwards here. At a = 0 it gives -5, the
      // notch between the lobes; at a = pi it gives 17, the tip, which lands on row 12.5 + 17 *
      // 0.75 = 25.25 of the 26.
      const double y = -(13 * std::cos(a) - 5 * std::cos(2 * a) - 2 * std::cos(3 * a) - std::cos(4 * a));
      h.push_back({14 + x * 0.75, 12.5 + y * 0.75});
    }
    p.part(h, col);
    p.flat(ellipsePoly({8.5, 7.5}, 3, 2.2, -0.6), shade(col, 1.45));
  };
  std::vector<int> hf;
  // Sizes of the beat, about the pivot in the middle of the tile. The second 0.9 is the way back
  // up, so the jump from the last frame to the first is no larger than the others. The four
  // durations below belong to these four entries by position.
  const double pulse[4] = {1.0, 0.9, 0.84, 0.9};
  for (int i = 0; i < 4; ++i)
    hf.push_back(t.tile(num("heartn", i), 28, 26, [&](Canvas& c) { heart(c, pulse[i], rgb(0xe8323c)); }, {{2, 2, 24, 22, true}}));
  t.animation("heartn", hf, {260, 120, 160, 120});
  // Keys: one colour per key and gate pair.
  struct Pair {
    std::string name;
    Color c;
  };
  // Shared by both tilesets of this function: a new entry here yields a key, an upright gate and a
  // wide gate with matching name endings and colour.
  const Pair pairs[] = {{"white", rgb(0xf2f4f7)}, {"green", rgb(0x3fbf5a)}, {"blue", rgb(0x3a7be0)}, {"red", rgb(0xd93a3a)},
                        {"yellow", rgb(0xf5cf2a)}, {"purple", rgb(0x9b59d0)}, {"cyan", rgb(0x2ec9d6)}};
  for (const Pair& k : pairs) {
    t.tile("key_" + k.name, 32, 18, [&](Canvas& c) {
      Pen p(c);
      p.move({0.5, 0});  // the ring's rim clear of the left edge
      p.part(rectPoly(11, 7.5, 18, 3.5), k.c);
      p.part(rectPoly(23, 10, 3, 5), k.c);
      p.part(rectPoly(27, 10, 2.5, 4), k.c);
      // Drawn after the shaft, whose left end starts at x 11 inside the ring and is covered by it.
      p.part(circlePoly({8, 9}, 6.5), k.c);
      p.flat(circlePoly({8, 9}, 2.6), kInk);
      p.flat(arcBand({8, 9}, 3.8, 5.3, kPi * 1.1, kPi * 1.6), shade(k.c, 1.5));
    }, {{1, 1, 30, 16, true}});
  }
  t.finish();

  TilesetWriter g(o, "gates");
  for (const Pair& k : pairs) {
    g.tile("gate_" + k.name, 28, 128, [&](Canvas& c) {
      Pen p(c);
      p.part(roundRectPoly(2, 1, 24, 126, 3), shade(k.c, 0.75));
      for (int i = 0; i < 4; ++i) p.part(roundRectPoly(5 + i * 5, 6, 3, 116, 1.5), k.c, 0.6);
      // The lock plate goes over the finished bars, centred on row 64 of 128. The highlight strip
      // below ends at row 51 so that it does not run onto the plate.
      p.part(roundRectPoly(2, 54, 24, 20, 3), k.c);
      p.flat(circlePoly({14, 61}, 3), kInk);
      p.flat({{12.5, 62}, {15.5, 62}, {16.5, 70}, {11.5, 70}}, kInk);
      p.flat(roundRectPoly(4, 3, 3, 48, 1.5), shade(k.c, 1.4));
    }, {{2, 1, 24, 126, false}});
    // Laid out anew instead of turning the upright gate, so the keyhole still stands upright: a
    // round top with the slot widening below it.
    g.tile("gatewide_" + k.name, 128, 24, [&](Canvas& c) {
      Pen p(c);
      p.part(roundRectPoly(1, 2, 126, 20, 3), shade(k.c, 0.75));
      for (int i = 0; i < 3; ++i) p.part(roundRectPoly(6, 5 + i * 5, 116, 3, 1.5), k.c, 0.6);
      p.part(roundRectPoly(54, 2, 20, 20, 3), k.c);
      p.flat(circlePoly({64, 9}, 3), kInk);
      p.flat({{62.5, 10}, {65.5, 10}, {66.5, 18}, {61.5, 18}}, kInk);
    }, {{1, 2, 126, 20, false}});
  }
  g.finish();
}

void hazards(const Options& o) {
  TilesetWriter t(o, "hazards");
  // Attack balls: a hot core in a glow that breathes.
  std::vector<int> ball;
  for (int i = 0; i < 4; ++i)
    ball.push_back(t.tile(num("aball", i), 32, 32, [&](Canvas& c) {
      // Breath of the glow: 0.5, 1, 0.5, 0 over the four frames. The outer alpha follows as 70,
      // 90, 70, 50 and the inner one as 115, 140, 115, 90. The core has a fixed size, and the 16
      // by 16 shape covers about that core, not the glow.
      const double g = 0.5 + 0.5 * std::sin(kPi * i / 2);
      c.circle({16, 16}, 15.5, rgb(0xb84dff, static_cast<std::uint8_t>(50 + 40 * g)));
      c.circle({16, 16}, 12.5 + g, rgb(0xd07bff, static_cast<std::uint8_t>(90 + 50 * g)));
      Pen p(c);
      p.part(circlePoly({16, 16}, 8.5), rgb(0xf2d9ff));
      p.flat(circlePoly({16, 16}, 5.5), rgb(0xffffff));
      p.flat(circlePoly({13.5, 13}, 2), rgb(0xffffff));
    }, {{8, 8, 16, 16, true, true}}));
  t.animation("aballglow", ball, 90);
  // Rollers: a striped ball that turns.
  std::vector<int> roll;
  for (int i = 0; i < 4; ++i)
    roll.push_back(t.tile(num("roller", i), 44, 44, [&](Canvas& c) {
      Pen p(c);
      const Vec ctr{22, 22};
      p.part(circlePoly(ctr, 20.5), rgb(0xf5c518));
      for (int s = 0; s < 4; ++s) {
        // The stripes repeat every quarter turn, so four steps of pi / 8 bring the pattern back
        // onto itself and the loop has no jump. Changing the number of stripes or frames means
        // changing this step too.
        const double a = s * kPi / 2 + i * kPi / 8;
        Poly band = arcBand(ctr, 0, 20.5, a, a + kPi / 4, 12);
        c.fill(band, rgb(0x26262e));
      }
      // Outlines the ball again, because the stripes reach the full radius and paint over the
      // inner half of the first outline.
      c.polyline(circlePoly(ctr, 20.5), 2, kInk, true);
      p.part(circlePoly(ctr, 5), rgb(0xd9dee6));
      // The shine does not use the frame index: it stays put while the stripes pass under it, as
      // light from a fixed side would.
      c.fill(arcBand(ctr, 14, 17.5, kPi * 1.1, kPi * 1.45), rgb(0xffffff, 150));
    }, {{2, 2, 40, 40, false, true}}));
  t.animation("rollerspin", roll, 70);
  // Spinner: a four-blade star that turns.
  std::vector<int> spin;
  for (int i = 0; i < 4; ++i)
    spin.push_back(t.tile(num("spinner", i), 64, 64, [&](Canvas& c) {
      Pen p(c);
      const Vec ctr{32, 32};
      // Both stars use the same angle, so the pale inner one stays aligned with the blades. Four
      // blades repeat after pi / 2, which the four steps of pi / 8 add up to.
      p.part(starPoly(ctr, 30, 9, 4, i * kPi / 8), rgb(0xc8d0da));
      p.flat(starPoly(ctr, 22, 6, 4, i * kPi / 8), rgb(0xe9eef4));
      p.part(circlePoly(ctr, 6), rgb(0xe8323c));
      p.flat(circlePoly({30, 30}, 2), rgb(0xffb0b0));
    }, {{6, 6, 52, 52, true, true}}));
  t.animation("spinner", spin, 60);
  t.finish();
}

void effects(const Options& o) {
  TilesetWriter t(o, "effects");
  // Star flash: grows, burns white, fades.
  std::vector<int> fl;
  const double size[6] = {0.3, 0.7, 1.0, 0.85, 0.6, 0.35};
  const double alpha[6] = {0.9, 1, 1, 0.85, 0.6, 0.25};
  for (int i = 0; i < 6; ++i)
    fl.push_back(t.tile(num("starflash", i), 48, 48, [&](Canvas& c) {
      const Vec ctr{24, 24};
      // The parts are drawn opaque on a layer of their own and the layer is blended once with the
      // frame's alpha. Fading each part by itself would let the lower ones show through the upper
      // ones.
      Canvas l(c.width(), c.height(), c.scale());
      l.circle(ctr, 20 * size[i], rgb(0xfff2a8, 70));
      l.fill(starPoly(ctr, 23 * size[i], 4 * size[i], 4, 0), rgb(0xfff6c8));
      l.fill(starPoly(ctr, 13 * size[i], 3 * size[i], 4, kPi / 4), rgb(0xffffff, 220));
      l.circle(ctr, 4.5 * size[i], rgb(0xffffff));
      c.draw(l, 0, 0, alpha[i]);
    }));
  // Animation names are independent of the tile names: the frames here are starflash_0 to
  // starflash_5. The durations must stay one per frame, six in all.
  t.animation("starflash3Final", fl, {70, 70, 120, 120, 120, 140}, 1);
  // Explosion: a fireball that swells into smoke.
  std::vector<int> ex;
  for (int i = 0; i < 7; ++i)
    ex.push_back(t.tile(num("expls", i), 96, 96, [&](Canvas& c) {
      const Vec ctr{48, 52};
      const double k = (i + 1) / 7.0;
      // A seed per frame: the puffs are scattered afresh each time, so the cloud boils instead of
      // merely growing.
      Rng rng(77 + i);
      Canvas l(c.width(), c.height(), c.scale());
      // Full strength up to frame 3, then 0.75, 0.5 and 0.25.
      const double fade = i < 4 ? 1.0 : 1.0 - (i - 3) * 0.25;
      for (int b = 0; b < 9; ++b) {
        const double a = b * 2 * kPi / 9 + rng.range(-0.3, 0.3);
        const double d = 26 * k * rng.range(0.6, 1.0);
        const Vec bc = ctr + Vec{std::cos(a) * d, std::sin(a) * d * 0.8 - 8 * k};
        const double r = 12 + 12 * k * rng.range(0.7, 1.0);
        // The clamp keeps frame 0 pure orange, where k = 1/7 would give a mix of -0.03. Frame 6
        // reaches 1, pure smoke grey.
        const Color smoke = mix(rgb(0xff9a2a), rgb(0x55505a), std::clamp(k * 1.2 - 0.2, 0.0, 1.0));
        l.part(circlePoly(bc, r), smoke, kRim, kInk);
      }
      // The burning core shrinks while the smoke spreads: its radius goes from 22 in frame 0 to
      // 13.2 in frame 4, and the last two frames are smoke only.
      if (i < 5) {
        l.circle(ctr + Vec{0, -4 * k}, 22 * (1.1 - k * 0.7), rgb(0xffd23a));
        l.circle(ctr + Vec{0, -4 * k}, 12 * (1.1 - k * 0.8), rgb(0xfffbe0));
      }
      c.draw(l, 0, 0, fade);
    }));
  t.animation("explsF", ex, 70, 1);
  // Debris: chunks that fly out and drop.
  std::vector<int> rk;
  for (int i = 0; i < 6; ++i)
    rk.push_back(t.tile(num("rocks", i), 64, 64, [&](Canvas& c) {
      // The same seed in every frame gives the same seven chunks with the same speeds, so only tt
      // moves them. An extra draw inside the loop would change the chunks after it, but alike in
      // all frames.
      Rng rng(501);
      Pen p(c);
      const double tt = i / 5.0;
      for (int b = 0; b < 7; ++b) {
        const double vx = rng.range(-26, 26), vy = rng.range(-34, -14);
        // Thrown upwards with a pull that grows with the square of time. With vy = -34 a chunk
        // stands at 34 at the start, at 25.5 halfway and at 34 again at the end; with vy = -14 it
        // ends at 54.
        const double x = 32 + vx * tt * 0.9, y = 34 + vy * tt + 34 * tt * tt;
        const double r = rng.range(3, 6);
        const double rot = rng.range(0, kPi) + tt * 3;
        Poly rock{{-r, -r * 0.6}, {r * 0.4, -r}, {r, -r * 0.1}, {r * 0.6, r * 0.8}, {-r * 0.7, r * 0.7}};
        p.part(transformed(rock, {0, 0}, rot, {x, y}), b % 2 ? rgb(0x8a7d70) : rgb(0xa89a88));
      }
      // Works on the finished picture, so it has to follow the chunks: 0.7 in frame 4, 0.4 in
      // frame 5.
      if (i >= 4) c.fade(1 - (i - 3) * 0.3);
    }));
  t.animation("rocksxf", rk, 80, 1);
  t.finish();
}

void markers(const Options& o) {
  TilesetWriter t(o, "markers");
  // The goal: a flag that waves on a pole.
  std::vector<int> flag;
  for (int i = 0; i < 3; ++i)
    flag.push_back(t.tile(num("goalflag", i), 48, 100, [&](Canvas& c) {
      Pen p(c);
      p.part(roundRectPoly(6, 6, 4, 92, 2), rgb(0xd9dee6));
      p.part(circlePoly({8, 6}, 4), rgb(0xffcf3a));
      Poly f;
      for (int k = 0; k <= 12; ++k) {
        const double x = 10 + 34.0 * k / 12;
        // The factor k / 12 pins the cloth to the pole and lets the free edge swing by up to 3.
        // The phase step of 2.1 is close to a third of a full wave, so three frames close the loop
        // almost evenly.
        f.push_back({x, 10 + 3 * std::sin(k * 0.55 + i * 2.1) * k / 12});
      }
      // The lower edge runs back from right to left so that the outline does not cross itself. It
      // carries the same wave as the upper edge, which keeps the cloth 26 high throughout.
      for (int k = 12; k >= 0; --k) {
        const double x = 10 + 34.0 * k / 12;
        f.push_back({x, 36 + 3 * std::sin(k * 0.55 + i * 2.1) * k / 12});
      }
      p.part(f, rgb(0x3fbf5a));
      for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 4; ++k)
          if ((r + k) % 2 == 0) {
            const double x0 = 10 + k * 8.5;
            // The wave of the cloth at this square's left edge, with x turned back into the units
            // of k above: column 2 gives 17 / 34 * 12 = 6, and a swing factor of 0.5. A change to
            // the cloth's wave has to be repeated here.
            const double w0 = 3 * std::sin((k * 8.5 / 34 * 12) * 0.55 + i * 2.1) * (k * 8.5 / 34);
            p.flat(rectPoly(x0, 10 + r * 13 + w0 + 0.5, 8.5, 12.5), rgb(0xffffff));
          }
      p.part(roundRectPoly(1, 94, 14, 6, 2), rgb(0x6b7480));
    }, {{4, 0, 40, 100, true}}));
  t.animation("goalflag", flag, 160);
  // Invisible sensors get a faint dashed box, tinted by purpose, so a map reads in the editor.
  struct Kind {
    std::string name;
    Color c;
  };
  for (const Kind& k : {Kind{"sensor", rgb(0xffffff)}, Kind{"wind", rgb(0x8fe6ff)}, Kind{"fire", rgb(0xff8a3a)},
                        Kind{"slide", rgb(0x6ee07a)}, Kind{"zoom", rgb(0xc38bff)}, Kind{"out", rgb(0xff4a4a)},
                        Kind{"run", rgb(0xffe04a)}, Kind{"trigger", rgb(0xff7ad9)}}) {
    struct Size {
      std::string suffix;
      int w, h;
    };
    for (const Size& s : {Size{"", 32, 32}, Size{"wide", 256, 32}, Size{"tall", 32, 256}}) {
      // Names join kind and size, such as markerwindtall. The shape covers the full tile, so what
      // is seen in the editor is the area that counts.
      t.tile("marker" + k.name + s.suffix, s.w, s.h, [&](Canvas& c) {
        c.rect(0, 0, s.w, s.h, withAlpha(k.c, 0.16));
        const double d = 6;
        for (double x = 0; x < s.w; x += d * 2) {
          // Dashes of 6 with gaps of 6. The minimum cuts the last one at the tile's end: at width
          // 256 it starts at 252 and is 4 long.
          c.rect(x, 0, std::min(d, s.w - x), 1.5, withAlpha(k.c, 0.5));
          c.rect(x, s.h - 1.5, std::min(d, s.w - x), 1.5, withAlpha(k.c, 0.5));
        }
        for (double y = 0; y < s.h; y += d * 2) {
          c.rect(0, y, 1.5, std::min(d, s.h - y), withAlpha(k.c, 0.5));
          c.rect(s.w - 1.5, y, 1.5, std::min(d, s.h - y), withAlpha(k.c, 0.5));
        }
      }, {{0, 0, static_cast<double>(s.w), static_cast<double>(s.h), true}});
    }
  }
  // A wall switch, off and on.
  for (int on = 0; on < 2; ++on)
    t.tile(on ? "switch_on" : "switch_off", 32, 32, [&](Canvas& c) {
      Pen p(c);
      p.part(roundRectPoly(4, 4, 24, 24, 4), rgb(0x6b7480));
      p.part(capsulePoly({16, 20}, {on ? 23.0 : 9.0, 9}, 2.2), rgb(0xd9dee6));
      p.part(circlePoly({on ? 23.0 : 9.0, 9}, 3.5), on ? rgb(0x3fbf5a) : rgb(0xe8323c));
      p.part(roundRectPoly(10, 18, 12, 6, 2), rgb(0x3a3f4a));
    }, {{4, 4, 24, 24, true}});
  t.finish();
}

// Full-screen overlays, sized for the widest content area.
constexpr int kScreenW = 480, kScreenH = 362;

void overlays(const Options& o) {
  TilesetWriter t(o, "overlays");
  std::vector<int> fire;
  for (int i = 0; i < 3; ++i)
    fire.push_back(t.tile(num("fireoverlay", i), kScreenW, kScreenH, [&](Canvas& c) {
      c.rect(0, 0, kScreenW, kScreenH, rgb(0xff5a1a, 40));
      // Restarted for every frame, so the flames keep their places and base heights. Only the tips
      // flicker, through the frame index in the sine below.
      Rng rng(31);
      for (int layer = 0; layer < 3; ++layer) {
        const Color col = layer == 0 ? rgb(0xe83a1a, 120) : layer == 1 ? rgb(0xff8a1a, 120) : rgb(0xffd23a, 110);
        Poly flames{{0, kScreenH}};
        const int n = 16;
        for (int k = 0; k <= n * 2; ++k) {
          const double x = kScreenW * k / (2.0 * n);
          // Even points are the valleys, odd points the tips, 15 apart. Both branches draw one
          // random number, so the sequence stays in step. The later layers are scaled to 0.72 and
          // 0.44 of this height and leave the ones behind visible.
          const double hgt = (k % 2 == 0) ? rng.range(40, 70) : rng.range(90, 150) * (1 + 0.15 * std::sin(i * 2.1 + k));
          flames.push_back({x, kScreenH - hgt * (1 - layer * 0.28)});
        }
        flames.push_back({static_cast<double>(kScreenW), static_cast<double>(kScreenH)});
        c.fill(flames, col);
      }
      for (int e = 0; e < 24; ++e) {  // embers
        Rng er(900 + e);
        // An ember climbs 40 per frame and re-enters at the bottom. Adding the height first keeps
        // the value positive, since fmod keeps the sign: 30 in frame 2 becomes 30 - 80 + 362 =
        // 312.
        const double x = er.range(0, kScreenW), y = std::fmod(er.range(0, kScreenH) - i * 40 + kScreenH, kScreenH);
        c.circle({x, y}, er.range(1.5, 3), rgb(0xffd23a, 180));
      }
    }));
  t.animation("fireoverlay", fire, 120);
  std::vector<int> wind;
  for (int i = 0; i < 3; ++i)
    wind.push_back(t.tile(num("windoverlay", i), kScreenW, kScreenH, [&](Canvas& c) {
      c.rect(0, 0, kScreenW, kScreenH, rgb(0xcfefff, 28));
      for (int s = 0; s < 22; ++s) {
        Rng r(400 + s);
        const double y = r.range(10, kScreenH - 10);
        const double len = r.range(60, 160);
        // Wraps over the screen width plus the streak's own length, so a streak leaves fully on
        // the right and comes back from beyond the left edge. With length 100 and start 470, frame
        // 0 draws at 370 and frame 2 at 590 mod 580 - 100 = -90.
        const double x = std::fmod(r.range(0, kScreenW) + i * 60, kScreenW + len) - len;
        Poly wave;
        for (int k = 0; k <= 10; ++k) wave.push_back({x + len * k / 10, y + 4 * std::sin(k * 0.7 + s)});
        c.polyline(wave, r.range(1.5, 3), rgb(0xffffff, 150));
      }
    }));
  t.animation("windoverlay", wind, 110);
  std::vector<int> cloud;
  for (int v = 0; v < 2; ++v)
    cloud.push_back(t.tile(num("cloudoverlay", v), kScreenW, kScreenH, [&](Canvas& c) {
      c.rect(0, 0, kScreenW, kScreenH, rgb(0xf4f7fb, 90));
      Rng r(600 + v);
      for (int b = 0; b < 26; ++b) c.circle({r.range(-20, kScreenW + 20), r.range(-20, kScreenH + 20)}, r.range(40, 90), rgb(0xffffff, 60));
    }));
  t.animation("cloudoverlay", cloud, 700);  // a slow drift of the mist
  std::vector<int> water;
  for (int i = 0; i < 2; ++i)
    water.push_back(t.tile(num("highwater", i), kScreenW, 200, [&](Canvas& c) {
      Poly w{{0, 200}};
      // Shifting by pi per frame swaps crests and troughs about row 14.
      for (int k = 0; k <= 48; ++k) w.push_back({kScreenW * k / 48.0, 14 + 6 * std::sin(k * 0.8 + i * kPi)});
      w.push_back({static_cast<double>(kScreenW), 200});
      c.fill(w, rgb(0x2f9c8a, 130));
      // Leaves out the first and last points, the two bottom corners, so the bright line follows
      // the surface alone.
      c.polyline(Poly(w.begin() + 1, w.end() - 1), 3, rgb(0xc8fff0, 180));
      for (int b = 0; b < 12; ++b) {
        Rng r(700 + b);
        c.circle({r.range(0, kScreenW), std::fmod(r.range(40, 200) - i * 12, 200)}, r.range(2, 4), rgb(0xdffff6, 110));
      }
    }));
  t.animation("highwater", water, 400);
  std::vector<int> dust;
  for (int i = 0; i < 3; ++i)
    dust.push_back(t.tile(num("dustoverlay", i), kScreenW, kScreenH, [&](Canvas& c) {
      c.rect(0, 0, kScreenW, kScreenH, rgb(0x8a7a5c, 70));  // the haze of a building's shell
      // A fixed seed with no frame index: the haze blobs stand still and only the motes below
      // move.
      Rng r(820);
      for (int b = 0; b < 18; ++b)
        c.circle({r.range(-30, kScreenW + 30), r.range(-30, kScreenH + 30)}, r.range(50, 110), rgb(0xb8a27a, 40));
      for (int m = 0; m < 60; ++m) {  // motes sinking slowly
        Rng mr(1000 + m);
        const double x = mr.range(0, kScreenW), y = std::fmod(mr.range(0, kScreenH) + i * 14, kScreenH);
        c.circle({x, y}, mr.range(1, 2.5), rgb(0xe8d8b0, 150));
      }
    }));
  t.animation("dustoverlay", dust, 260);
  // Adds to this same tileset, so it has to come before finish.
  downtownZoneOverlays(t);
  t.finish();
}

// The splash of levels 10 and 11: the high water deep and wide enough that, turned about the
// player's feet to any angle those levels give it, its sides and bottom stay off every screen
// up to 21:9. It turns about its centre, so its surface keeps the plain splash's height over
// the centre and the space above is clear. A tileset of its own, so the documents of the
// plain overlays keep their tile numbers.
constexpr int kDeepW = 920, kDeepH = 720;
// Taken from the plain splash: its tile is 200 high with the surface at row 14, and 100 - 14 = 86.
// Changing either number there means changing this one.
constexpr double kSurfaceOverCentre = 86;

void deepWater(const Options& o) {
  TilesetWriter t(o, "deepwater");
  std::vector<int> deep;
  for (int i = 0; i < 2; ++i)
    deep.push_back(t.tile(num("highwaterdeep", i), kDeepW, kDeepH, [&](Canvas& c) {
      const double top = kDeepH / 2.0 - kSurfaceOverCentre;
      Poly w{{0, static_cast<double>(kDeepH)}};
      // One point every 10 units, the same spacing and so the same wavelength as the plain splash.
      // The width has to stay a multiple of 10, or the surface would stop short of the right edge.
      for (int k = 0; k <= kDeepW / 10; ++k) w.push_back({10.0 * k, top + 6 * std::sin(k * 0.8 + i * kPi)});
      w.push_back({static_cast<double>(kDeepW), static_cast<double>(kDeepH)});
      c.fill(w, rgb(0x2f9c8a, 130));
      c.polyline(Poly(w.begin() + 1, w.end() - 1), 3, rgb(0xc8fff0, 180));
      const double below = kDeepH - top - 26;  // bubbles rise under the surface
      for (int b = 0; b < 56; ++b) {
        Rng r(760 + b);
        // Bubbles wrap inside the water only, rows 300 to 720: the surface is at 360 - 86 = 274,
        // plus 26. One at offset 5 moves in frame 1 to 5 - 12 + 420 = 413, near the bottom.
        const double y = top + 26 + std::fmod(r.range(0, below) - i * 12 + below, below);
        c.circle({r.range(0, kDeepW), y}, r.range(2, 4), rgb(0xdffff6, 110));
      }
    }));
  t.animation("highwaterdeep", deep, 400);
  t.finish();
}

}  // namespace

// The entry pickups also writes the gates tileset, which has no entry of its own.
std::vector<Generator> itemGenerators() {
  return {{"pickups", coins},   {"hazards", hazards},   {"effects", effects},
          {"markers", markers}, {"overlays", overlays}, {"deepwater", deepWater}};
}

}  // namespace assetgen
