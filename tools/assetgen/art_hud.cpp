// The level HUD (button sheet), the title's controls and art, and the world map's controls,
// panel and scenery.
#include "tools/assetgen/art.h"

#include <algorithm>
#include <cmath>

#include "map/later_spots.h"

namespace assetgen {

namespace {

// Paints four sheets of named tiles with vector shapes: the level buttons, the title menu, the
// map's controls and the map's scenery. Each sheet function opens a TilesetWriter, hands it tile
// after tile as a name, a size and a drawing function, and ends with finish(). The drawing goes
// through small shared helpers for icons, pills, panels and coins, which work in tile units with y
// growing downwards. The order of the tile calls matters, since it settles the tiles' ids. The map
// controls first test the later spots' titles with titleMisfit and throw if one is too wide.
// hudGenerators pairs each sheet function with its name for the caller.
const Color kButton = rgb(0x3b5b8f), kButtonRing = rgb(0x6f93cc), kWhite = rgb(0xffffff);

// A round button with a white icon; the pressed image is darker and sits a little lower.
void roundButton(Canvas& c, double size, bool pressed, const std::function<void(Pen&, Vec, double)>& icon,
                 Color base = kButton, Color ring = kButtonRing) {
  Pen p(c);
  // The margin of 1.5 leaves room for the pressed shift and the shadow. At size 64 the radius is
  // 30.5, so a pressed button centred at y 33 ends at 63.5 and the shadow at 63.7, both inside the
  // tile.
  const double r = size / 2 - 1.5;
  const Vec ctr{size / 2, size / 2 + (pressed ? 1.0 : 0.0)};
  if (!pressed) c.circle({size / 2, size / 2 + 1.2}, r, rgb(0x000000, 70));  // a soft drop shadow
  p.part(circlePoly(ctr, r), pressed ? shade(base, 0.62) : base);
  c.fill(arcBand(ctr, r - 3.5, r - 0.5, 0, 2 * kPi, 48), pressed ? shade(ring, 0.6) : ring);
  if (!pressed) c.fill(arcBand(ctr, r - 8, r - 5, kPi * 1.15, kPi * 1.45), rgb(0xffffff, 110));
  // The icon gets a canvas of its own so that the pressed tint greys the icon and leaves the
  // button's colours alone. It takes the same width, height and scale as the target, which keeps
  // the two aligned when it is drawn over the button.
  Canvas ic(c.width(), c.height(), c.scale());
  Pen ip(ic);
  icon(ip, ctr, r);
  if (pressed) ic.tint(rgb(0xc8d0dc), 0.5);
  c.draw(ic);
}

// The outline points right and is turned about the origin before it moves to c. A nonzero dirY
// wins over dirX: (0, -1) turns it by -kPi / 2, which is up because y grows downwards. With both
// at zero it stays pointing right.
void arrowIcon(Pen& p, Vec c, double r, int dirX, int dirY) {
  const double s = r * 0.55;
  Poly a{{s, 0}, {-s * 0.2, -s * 0.9}, {-s * 0.2, -s * 0.38}, {-s * 0.9, -s * 0.38}, {-s * 0.9, s * 0.38}, {-s * 0.2, s * 0.38}, {-s * 0.2, s * 0.9}};
  const double ang = dirY != 0 ? (dirY < 0 ? -kPi / 2 : kPi / 2) : (dirX < 0 ? kPi : 0);
  p.part(transformed(a, {0, 0}, ang, c), kWhite, 1.0);
}

void pauseIcon(Pen& p, Vec c, double r) {
  p.part(roundRectPoly(c.x - r * 0.38, c.y - r * 0.42, r * 0.24, r * 0.84, 1.5), kWhite, 1.0);
  p.part(roundRectPoly(c.x + r * 0.14, c.y - r * 0.42, r * 0.24, r * 0.84, 1.5), kWhite, 1.0);
}

void playIcon(Pen& p, Vec c, double r) {
  // The triangle reaches 0.6 s left of c but a full s to the right. That puts its centre of mass
  // close to c, so it looks centred in the round button, which equal reaches would not.
  const double s = r * 0.5;
  p.part({{c.x - s * 0.6, c.y - s}, {c.x + s, c.y}, {c.x - s * 0.6, c.y + s}}, kWhite, 1.0);
}

void restartIcon(Pen& p, Vec c, double r) {
  const double ro = r * 0.5, ri = r * 0.3;
  // The ring runs from 45 to 315 degrees, leaving a quarter open on the right. The arrowhead sits
  // on its lower end, halfway between the inner and outer radius, so a change to the start angle
  // has to be made in tip as well.
  p.part(arcBand(c, ri, ro, kPi * 0.25, kPi * 1.75, 32), kWhite, 1.0);
  const Vec tip = c + Vec{std::cos(kPi * 0.25), std::sin(kPi * 0.25)} * ((ro + ri) / 2);
  p.part({tip + Vec{-r * 0.28, -r * 0.05}, tip + Vec{r * 0.2, -r * 0.1}, tip + Vec{r * 0.02, r * 0.34}}, kWhite, 1.0);
}

void crossIcon(Pen& p, Vec c, double r) {
  const double s = r * 0.36;
  // The bar is built centred on the origin because both turns are made about that point; an
  // off-centre bar would give two strokes that don't cross at c.
  Poly bar = roundRectPoly(-s * 1.25, -s * 0.28, s * 2.5, s * 0.56, s * 0.2);
  p.part(transformed(bar, {0, 0}, kPi / 4, c), kWhite, 1.0);
  p.part(transformed(bar, {0, 0}, -kPi / 4, c), kWhite, 1.0);
}

Poly heartPoly(Vec c, double s) {
  Poly h;
  for (int i = 0; i < 64; ++i) {
    const double a = 2 * kPi * i / 64;
    const double x = 16 * std::pow(std::sin(a), 3);
    const double y = -(13 * std::cos(a) - 5 * std::cos(2 * a) - 2 * std::cos(3 * a) - std::cos(4 * a));
    h.push_back({c.x + x * s, c.y + y * s});
  }
  return h;
}

void banner(Canvas& c, double w, double h, const std::string& text, Color base) {
  Pen p(c);
  p.part(roundRectPoly(2, 2, w - 4, h - 4, h / 2 - 2), base);
  c.fill(roundRectPoly(8, 5, w - 16, h * 0.3, h * 0.15), rgb(0xffffff, 70));
  c.text(text, {w / 2, h / 2 + 1}, h * 0.48, kWhite, 1.4, kInk);
}

// The rim, face and shine are inset by fixed units while the star scales with size. At 40 the
// shine lies between radius 12 and 14, outside the star's 9.6; at 22 it lies between 3 and 5 and
// crosses the star. Sizes must stay above 16, or the shine's inner radius is no longer positive.
void coinMark(Canvas& c, double size, Color face, Color rim) {
  Pen p(c);
  const Vec ctr{size / 2, size / 2};
  p.part(circlePoly(ctr, size / 2 - 2), rim);
  p.flat(circlePoly(ctr, size / 2 - 5), face);
  p.flat(starPoly(ctr, size * 0.24, size * 0.1, 5), shade(face, 0.85));
  c.fill(arcBand(ctr, size / 2 - 8, size / 2 - 6, kPi * 1.15, kPi * 1.5), rgb(0xffffff, 200));
}

void levelHud(const Options& o) {
  TilesetWriter t(o, "hud");
  const int B = 64;
  struct Btn {
    // The base of the tile's name; the pressed image adds "_pressed" to it.
    std::string name;
    std::function<void(Pen&, Vec, double)> icon;
    // Used for both width and height, as round buttons need a square tile.
    int size;
  };
  const std::vector<Btn> buttons{
      {"btnjump", [](Pen& p, Vec c, double r) { arrowIcon(p, c, r, 0, -1); }, B},
      {"btnleft", [](Pen& p, Vec c, double r) { arrowIcon(p, c, r, -1, 0); }, B},
      {"btnright", [](Pen& p, Vec c, double r) { arrowIcon(p, c, r, 1, 0); }, B},
      {"btnpause", pauseIcon, B},
      {"btnresume", playIcon, 80},
      {"btnrestart", restartIcon, 80},
      {"btnquit", crossIcon, 80},
  };
  // Every button gives two tiles in a row, the normal one and then the pressed one. The drawing
  // function holds references to b and pressed, so it is valid only during its own pass of the
  // loop.
  for (const Btn& b : buttons) {
    for (int pressed = 0; pressed < 2; ++pressed)
      t.tile(b.name + (pressed ? "_pressed" : ""), b.size, b.size, [&](Canvas& c) { roundButton(c, b.size, pressed, b.icon); });
  }
  t.tile("hearticon", 32, 30, [](Canvas& c) {
    Pen p(c);
    p.part(heartPoly({16, 14}, 0.85), rgb(0xe8323c));
    p.flat(ellipsePoly({10, 9}, 3, 2.2, -0.6), rgb(0xff9aa0));
  });
  t.tile("banner_clear", 240, 56, [](Canvas& c) { banner(c, 240, 56, "Level clear!", rgb(0x2e9d4f)); });
  t.tile("banner_failed", 220, 56, [](Canvas& c) { banner(c, 220, 56, "Try again", rgb(0xc8443a)); });
  t.tile("coinslot", 44, 44, [](Canvas& c) {
    Pen p(c);
    p.part(circlePoly({22, 22}, 20), rgb(0x2a3148, 200));
    c.fill(arcBand({22, 22}, 15, 17, 0, 2 * kPi, 40), rgb(0x6b7490));
  });
  t.tile("coinmark_silver", 40, 40, [](Canvas& c) { coinMark(c, 40, rgb(0xd9dee6), rgb(0x9aa3b0)); });
  t.tile("coinmark_gold", 40, 40, [](Canvas& c) { coinMark(c, 40, rgb(0xffcf3a), rgb(0xd0901a)); });
  // Draws nothing but still takes a place in the order, so removing it would move the ids of the
  // skip buttons after it.
  t.tile("spare", 8, 8, [](Canvas&) {});
  t.tile("btnskip", 96, 40, [](Canvas& c) { banner(c, 96, 40, "Skip", kButton); });
  t.tile("btnskip_pressed", 96, 40, [](Canvas& c) {
    banner(c, 96, 40, "Skip", shade(kButton, 0.62));
  });
  t.finish();
}

// A pill-shaped text button for menus.
void pill(Canvas& c, double w, double h, const std::string& text, bool pressed, Color base) {
  Pen p(c);
  // Face and text both move by dy, so the label stays centred on the pressed face. The 4 units
  // taken off the height leave room: the pressed face ends 1 unit above the tile's bottom, and the
  // shadow 0.8.
  const double dy = pressed ? 1 : 0;
  if (!pressed) c.fill(roundRectPoly(2, 3.2, w - 4, h - 4, h / 2 - 2), rgb(0x000000, 70));
  p.part(roundRectPoly(2, 2 + dy, w - 4, h - 4, h / 2 - 2), pressed ? shade(base, 0.62) : base);
  if (!pressed) c.fill(roundRectPoly(8, 5, w - 16, h * 0.28, h * 0.14), rgb(0xffffff, 80));
  c.text(text, {w / 2, h / 2 + dy + 1}, h * 0.46, pressed ? rgb(0xd0d6e0) : kWhite, 1.2, kInk);
}

void panel(Canvas& c, double w, double h, const std::vector<std::string>& lines, double size) {
  Pen p(c);
  p.part(roundRectPoly(2, 2, w - 4, h - 4, 14), rgb(0x1f2740, 235));
  c.polyline(roundRectPoly(6, 6, w - 12, h - 12, 11), 1.5, rgb(0x6f93cc), true);
  // Lines are 1.5 sizes apart, so half the block's height is 0.75 size for each gap. Five lines of
  // size 14 in a height of 190 start at 95 - 42 = 53 and end at 137, centred on 95. With no lines
  // the unsigned subtraction wraps to a huge number, but the loop then draws nothing with it.
  const double top = h / 2 - (lines.size() - 1) * size * 0.75;
  // The first line is the heading: it alone gets an outline and a true last argument.
  for (std::size_t i = 0; i < lines.size(); ++i) c.text(lines[i], {w / 2, top + i * size * 1.5}, size, kWhite, i == 0 ? 1.0 : 0, kInk, i == 0);
}

void logo(Canvas& c, double w, double h, Color face, Color deep) {
  Pen p(c);
  c.fill(ellipsePoly({w / 2, h / 2}, w / 2 - 4, h / 2 - 6), withAlpha(face, 0.18));
  // The offset copy has to come first, so that the outlined face covers it and only its lower
  // right edge shows as depth.
  c.text("SKY RUN", {w / 2 + 2, h / 2 + 3}, h * 0.5, deep, 0, kInk);
  c.text("SKY RUN", {w / 2, h / 2}, h * 0.5, face, 2.2, kInk);
  p.part(starPoly({w * 0.9, h * 0.2}, 11, 4.5, 5), rgb(0xffe27a));
  p.part(starPoly({w * 0.1, h * 0.8}, 7, 3, 5), rgb(0xffe27a));
}

void titleMenu(const Options& o) {
  TilesetWriter t(o, "titlemenu");
  const Color base = rgb(0x3b5b8f), warm = rgb(0xe8502a), danger = rgb(0xc8443a), ok = rgb(0x2e9d4f);
  struct P {
    std::string name, text;
    int w, h;
    Color c;
  };
  for (const P& b : {P{"play", "Play", 150, 56, warm}, P{"options", "Options", 150, 56, base}, P{"back", "Back", 120, 48, base},
                     P{"info", "Info", 120, 48, base}, P{"close", "Close", 120, 48, base},
                     P{"erase", "Erase progress", 210, 48, danger}, P{"yes", "Yes", 100, 48, ok}, P{"no", "No", 100, 48, base}})
    for (int pressed = 0; pressed < 2; ++pressed)
      t.tile(b.name + (pressed ? "_pressed" : ""), b.w, b.h, [&](Canvas& c) { pill(c, b.w, b.h, b.text, pressed, b.c); });
  t.tile("infopanel", 340, 190, [](Canvas& c) {
    panel(c, 340, 190, {"How to play", "Left and right: run", "Up arrow: jump", "Stomp enemies, dodge their balls", "Take three coins, reach the flag"}, 14);
  });
  t.tile("confirmpanel", 300, 130, [](Canvas& c) { panel(c, 300, 130, {"Erase all progress?", "Coins and open levels are lost."}, 16); });
  // One flat colour with no border or corners, so nothing in this tiny tile would distort if it
  // were stretched.
  t.tile("optionspanel", 4, 4, [](Canvas& c) { c.rect(0, 0, 4, 4, rgb(0x141a2e, 200)); });
  t.tile("titlelogo", 320, 110, [](Canvas& c) { logo(c, 320, 110, rgb(0xff8a3a), rgb(0xb8401a)); });
  t.tile("titlelogo_alt", 320, 110, [](Canvas& c) { logo(c, 320, 110, rgb(0xffd34d), rgb(0xb8861a)); });
  t.tile("titletagline", 260, 30, [](Canvas& c) { c.text("A run across the city and the stars", {130, 15}, 13, kWhite, 1.0, kInk, false); });
  t.tile("titlestreak", 64, 6, [](Canvas& c) {
    // Opacity follows half a sine wave, faint at both ends and brightest in the middle. Dividing
    // by 31 puts the last of the 32 columns at the wave's end, so both ends have 40. The peak is
    // just under 255, which keeps the cast to eight bits in range.
    for (int i = 0; i < 32; ++i) c.rect(i * 2, 1, 2, 4, rgb(0xffffff, static_cast<std::uint8_t>(40 + 215 * std::sin(kPi * i / 31))));
  });
  t.tile("titleflare", 128, 128, [](Canvas& c) {
    // The circles go from radius 60 down to 10 while their opacity rises from 30 to 120. Being
    // see-through, they build up towards the centre into a glow.
    for (int i = 6; i >= 1; --i) c.circle({64, 64}, 10.0 * i, rgb(0xfff2c8, static_cast<std::uint8_t>(30 + (6 - i) * 18)));
    c.fill(starPoly({64, 64}, 62, 5, 4), rgb(0xffffff, 200));
  });
  t.finish();
}

// The caption lines of a spot's panel, by its number: the game's own 1 to 21 (the final level's
// and the bridge top's are mapextra's), then each spot the game ships after 22, from its row.
struct Spot {
  // Becomes part of the caption tiles' names, so it must be unique among all spots.
  int number;
  std::string line1, line2;
};
std::vector<Spot> spots() {
  const char* names[] = {"Evening Street", "Hot Corner",   "Shopping Mall", "Rooftop Run",   "Bird Street",   "Downtown",
                         "Downtown Heights", "Building Site", "Girder Works", "Sewer Gate",   "Deep Sewer",    "Night Avenue",
                         "Neon Towers",     "Above the Clouds", "Crumbling Sky", "Space Dock", "Roller Belt",   "Five Keys",
                         "Orbit Station",   "Falling Stars", "Last Orbit"};
  std::vector<Spot> s;
  // The bound 21 is written apart from the list of names, so the two must change together; a bound
  // above the list's length would read past its end. Index 0 becomes number 1, "Level 1" and
  // "Evening Street".
  for (int i = 0; i < 21; ++i) s.push_back({i + 1, "Level " + std::to_string(i + 1), names[i]});
  return s;
}
std::vector<Spot> shippedLaterSpots() {
  std::vector<Spot> s;
  // A row with an empty title gets no captions at all, and mapUi lets such a row through its width
  // check too.
  for (const worldmap::SpotRow& row : worldmap::gameLaterSpots())
    if (!row.title.empty()) s.push_back({row.spot, "Level " + std::to_string(row.spot), row.title});
  return s;
}

// A caption line's plate, and the title line's font as the plate draws it.
constexpr int kCaptionWidth = 200, kCaptionHeight = 22;
constexpr double kTitleSize = 15, kTitleOutline = 1.0;

}  // namespace

// Returns an empty string when the title fits and a message for the error text when it doesn't. It
// measures with the same size and outline constants that the caption is drawn with, so a font
// change reaches both. It stands outside the unnamed namespaces, which gives it external linkage.
std::string titleMisfit(const std::string& title) {
  // Drawn at the -hd scale and halved: the wider of the two is what shows.
  const double wide = std::max(textWidth(title, kTitleSize, kTitleOutline, true, 1),
                               textWidth(title, kTitleSize, kTitleOutline, true, 2));
  // A width of exactly 200 still fits. The message rounds up, so a title of 200.2 units is
  // reported as 201 and not as the 200 that would be allowed.
  if (wide <= kCaptionWidth) return "";
  return "the title \"" + title + "\" is " + std::to_string(static_cast<int>(std::ceil(wide))) +
         " units wide at the caption's font (DejaVu Sans Bold, " + std::to_string(static_cast<int>(kTitleSize)) +
         " units), wider than its " + std::to_string(kCaptionWidth) + "-unit caption on the map's panel: shorten it";
}

namespace {

void mapUi(const Options& o) {
  // Runs before the writer is opened, so a title that is too wide stops the sheet before any tile
  // is made. The first misfit throws and names its spot.
  for (const worldmap::SpotRow& row : worldmap::gameLaterSpots())
    if (const std::string misfit = titleMisfit(row.title); !row.title.empty() && !misfit.empty())
      throw std::runtime_error("map/later_spots.h, spot " + std::to_string(row.spot) + ": " + misfit);
  TilesetWriter t(o, "mapui");
  for (int pressed = 0; pressed < 2; ++pressed)
    t.tile(pressed ? "go_pressed" : "go", 64, 64, [&](Canvas& c) {
      // The label is placed from the centre that roundButton passes in, so it drops with the
      // pressed button. It is drawn through the icon's pen and therefore gets the pressed tint
      // too.
      roundButton(c, 64, pressed, [](Pen& p, Vec ctr, double) { p.canvas().text("GO", ctr + Vec{0, 1}, 22, kWhite, 1.2, kInk); },
                  rgb(0x2e9d4f), rgb(0x7fd49a));
    });
  // The mode switch: a silver face for normal mode, a gold one for challenge mode.
  auto face = [](Canvas& c, bool pressed, bool challenge) {
    roundButton(c, 64, pressed, [challenge](Pen& p, Vec ctr, double r) {
      const Color f = challenge ? rgb(0xffcf3a) : rgb(0xd9dee6);
      p.part(circlePoly(ctr, r * 0.62), f);
      p.flat(starPoly(ctr, r * 0.38, r * 0.16, 5), shade(f, 0.8));
      p.canvas().text(challenge ? "C" : "N", ctr + Vec{0, 1}, r * 0.5, kWhite, 1.0, kInk);
    }, challenge ? rgb(0x9a3a3a) : kButton, challenge ? rgb(0xe07a6a) : kButtonRing);
  };
  for (int ch = 0; ch < 2; ++ch)
    for (int pressed = 0; pressed < 2; ++pressed)
      t.tile(std::string(ch ? "switch_challenge" : "switch_normal") + (pressed ? "_pressed" : ""), 64, 64,
             [&](Canvas& c) { face(c, pressed, ch); });
  t.tile("lock", 30, 36, [](Canvas& c) {
    Pen p(c);
    p.part(arcBand({15, 15}, 6, 10, kPi, 2 * kPi), rgb(0xb8bcc2));
    // The two posts carry the shackle's ends down: its band covers x 5 to 9 and 21 to 25, just
    // like them. The body is painted afterwards and hides their lower ends.
    p.part(rectPoly(5, 13, 4, 4), rgb(0xb8bcc2));
    p.part(rectPoly(21, 13, 4, 4), rgb(0xb8bcc2));
    p.part(roundRectPoly(2, 15, 26, 19, 3), rgb(0xf5c518));
    p.flat(circlePoly({15, 22}, 3), kInk);
    p.flat(rectPoly(14, 23, 2, 6), kInk);
  });
  t.tile("panel", 260, 70, [](Canvas& c) {
    Pen p(c);
    p.part(roundRectPoly(2, 2, 256, 66, 12), rgb(0x1f2740, 230));
    c.polyline(roundRectPoly(6, 6, 248, 58, 9), 1.5, rgb(0x6f93cc), true);
  });
  t.tile("panelglow", 260, 70, [](Canvas& c) {
    c.fill(roundRectPoly(1, 1, 258, 68, 13), rgb(0xffe27a, 40));
    c.polyline(roundRectPoly(3, 3, 254, 64, 11), 2.5, rgb(0xffe27a, 200), true);
  });
  // Makes the two plates of one spot, "caption_7_1" with the level number and "caption_7_2" with
  // the title. The text's centre (100, 11) is half the plate's width and height, so it has to
  // follow if those constants change.
  auto captions = [&](const Spot& spot) {
    const std::string n = "caption_" + std::to_string(spot.number);
    t.tile(n + "_1", kCaptionWidth, kCaptionHeight, [&](Canvas& c) { c.text(spot.line1, {100, 11}, 14, rgb(0xffe27a), 1.0, kInk); });
    t.tile(n + "_2", kCaptionWidth, kCaptionHeight,
           [&](Canvas& c) { c.text(spot.line2, {100, 11}, kTitleSize, kWhite, kTitleOutline, kInk); });
  };
  for (const Spot& spot : spots()) captions(spot);
  t.tile("caption_bridge_1", 200, 22, [](Canvas& c) { c.text("The last bridge", {100, 11}, 15, kWhite, 1.0, kInk); });
  t.tile("caption_bridge_2", 200, 22, [](Canvas& c) { c.text("Every coin opens it", {100, 11}, 13, rgb(0xffe27a), 1.0, kInk); });
  t.tile("mark_silver", 22, 22, [](Canvas& c) { coinMark(c, 22, rgb(0xd9dee6), rgb(0x9aa3b0)); });
  t.tile("mark_gold", 22, 22, [](Canvas& c) { coinMark(c, 22, rgb(0xffcf3a), rgb(0xd0901a)); });
  t.tile("light", 16, 16, [](Canvas& c) {
    c.circle({8, 8}, 7.5, rgb(0xffe27a, 90));
    Pen(c).part(circlePoly({8, 8}, 4), rgb(0xfff6c0));
  });
  // After the rest, so that a spot that ships leaves the other tiles' ids as they were.
  for (const Spot& spot : shippedLaterSpots()) captions(spot);
  t.finish();
}

void mapWorld(const Options& o) {
  TilesetWriter t(o, "mapworld");
  t.tile("sea", 256, 256, [](Canvas& c) {
    c.rect(0, 0, 256, 256, rgb(0x3a8ad0));
    // A fixed seed gives the same waves on every run.
    Rng rng(8);
    for (int i = 0; i < 26; ++i) {
      const Vec w{rng.range(8, 248), rng.range(8, 248)};
      c.polyline({w, w + Vec{5, -2}, w + Vec{10, 0}}, 1.5, rgb(0x8fc8f0));
    }
  });
  t.tile("island", 256, 192, [](Canvas& c) {
    Pen p(c);
    Rng rng(12);
    Poly land;
    for (int i = 0; i < 40; ++i) {
      const double a = 2 * kPi * i / 40;
      // The sine term gives the coast five gentle bulges, and the random term roughens it. The
      // radius factor stays between 0.89 and 1.11, which keeps the land inside the 256 by 192
      // tile. The trees draw from the same generator afterwards, so a different number of coast
      // points would move them as well.
      const double r = 1 + 0.08 * std::sin(a * 5) + rng.range(-0.03, 0.03);
      land.push_back({128 + std::cos(a) * 118 * r, 96 + std::sin(a) * 82 * r});
    }
    p.part(land, rgb(0xe9d8a0));
    Poly grass;
    // Pulls each coast point a tenth of the way to the island's centre, leaving a rim of sand that
    // follows the coast: x 246 becomes 128 + 118 * 0.9 = 234.2.
    for (const Vec& v : land) grass.push_back(Vec{128, 96} + (v - Vec{128, 96}) * 0.9);
    p.flat(grass, rgb(0x6fbf5a));
    for (int i = 0; i < 10; ++i) p.part(circlePoly({rng.range(40, 216), rng.range(40, 150)}, rng.range(5, 9)), rgb(0x3f8f4a));
  });
  t.tile("location", 26, 26, [](Canvas& c) {
    Pen p(c);
    p.part(circlePoly({13, 13}, 11), rgb(0x3a7be0));
    c.fill(arcBand({13, 13}, 6, 8.5, 0, 2 * kPi, 32), kWhite);
  });
  t.tile("location_challenge", 26, 26, [](Canvas& c) {
    Pen p(c);
    p.part(circlePoly({13, 13}, 11), rgb(0xc8443a));
    p.flat(starPoly({13, 13}, 8, 3.5, 5), rgb(0xffcf3a));
  });
  t.tile("pathdot", 8, 8, [](Canvas& c) { Pen(c).part(circlePoly({4, 4}, 2.4), kWhite, 0.8); });
  t.tile("highlight", 48, 48, [](Canvas& c) {
    c.fill(arcBand({24, 24}, 15, 22, 0, 2 * kPi, 40), rgb(0xffe27a, 150));
    c.fill(arcBand({24, 24}, 17, 20, 0, 2 * kPi, 40), rgb(0xfff6c0, 220));
  });
  t.tile("drop", 24, 34, [](Canvas& c) {
    Pen p(c);
    p.part({{12, 33}, {3, 14}, {6, 5}, {12, 2}, {18, 5}, {21, 14}}, rgb(0xe8502a));
    p.flat(circlePoly({12, 11}, 4), kWhite);
  });
  t.tile("gatebar", 40, 12, [](Canvas& c) {
    Pen p(c);
    p.part(roundRectPoly(1, 2, 38, 8, 3), rgb(0xc8443a));
    // Gives three stripes, at x 6, 16 and 26; 36 is already outside the limit.
    for (double x = 6; x < 36; x += 10) c.rect(x, 3, 4, 6, kWhite);
  });
  // One landmark per world.
  struct L {
    std::string name;
    // Draws in the units of a 64 by 64 tile. Later shapes cover earlier ones, so the order within
    // each landmark counts.
    std::function<void(Pen&)> draw;
  };
  const std::vector<L> marks{
      {"map_street", [](Pen& p) {
         p.part(rectPoly(8, 28, 20, 30), rgb(0xb5553c));
         p.part({{6, 30}, {18, 16}, {30, 30}}, rgb(0x7d4a3a));
         p.part(rectPoly(34, 20, 22, 38), rgb(0xd9806a));
         for (double y = 26; y < 52; y += 10) p.canvas().rect(39, y, 12, 5, rgb(0xffd36b));
       }},
      {"map_mall", [](Pen& p) {
         p.part(rectPoly(6, 24, 52, 34), rgb(0xe6dcc8));
         p.part(rectPoly(6, 18, 52, 8), rgb(0xc94f6d));
         p.part(rectPoly(24, 40, 16, 18), rgb(0x9fd0e8));
       }},
      {"map_downtown", [](Pen& p) {
         p.part(rectPoly(8, 14, 14, 44), rgb(0x3d4a6b));
         p.part(rectPoly(24, 4, 16, 54), rgb(0x2c3660));
         p.part(rectPoly(42, 22, 14, 36), rgb(0x44507a));
         for (double y = 10; y < 54; y += 7) p.canvas().rect(28, y, 8, 3, rgb(0x3ff2ff));
       }},
      {"map_construction", [](Pen& p) {
         p.part(rectPoly(14, 12, 6, 46), rgb(0xf2b51f));
         p.part(rectPoly(6, 10, 50, 5), rgb(0xf2b51f));
         p.part(rectPoly(40, 30, 18, 28), rgb(0x8a8d94));
       }},
      {"map_sewer", [](Pen& p) {
         // An inner radius of 0 turns the band into a solid half disc, here the upper half. The
         // darker, smaller one makes the tunnel's mouth, and the strip drawn last covers the flat
         // edge of both.
         p.part(arcBand({32, 58}, 0, 24, kPi, 2 * kPi), rgb(0x5f7d5a));
         p.part(arcBand({32, 58}, 0, 15, kPi, 2 * kPi), rgb(0x1a2a22));
         p.part(rectPoly(12, 54, 40, 6), rgb(0x5fd1b0));
       }},
      {"map_sky", [](Pen& p) {
         p.part(circlePoly({22, 40}, 14), rgb(0xffffff));
         p.part(circlePoly({40, 36}, 17), rgb(0xffffff));
         p.part(roundRectPoly(8, 40, 48, 16, 8), rgb(0xffffff));
       }},
      {"map_space", [](Pen& p) {
         p.part({{32, 4}, {42, 20}, {42, 44}, {22, 44}, {22, 20}}, rgb(0xd9dee6));
         p.part(circlePoly({32, 24}, 5), rgb(0x3a7be0));
         p.part({{22, 34}, {12, 50}, {22, 46}}, rgb(0xe8323c));
         p.part({{42, 34}, {52, 50}, {42, 46}}, rgb(0xe8323c));
         p.part({{26, 46}, {38, 46}, {32, 60}}, rgb(0xffcf3a));
       }},
      {"map_bridge", [](Pen& p) {
         p.part(rectPoly(2, 34, 60, 8), rgb(0x8a6a4a));
         // Six posts, from x 6 to 56, hang below the deck, the last ending at 60, within the
         // deck's right end at 62.
         for (double x = 6; x < 60; x += 10) p.part(rectPoly(x, 42, 4, 14), rgb(0x6b4a30), 0.8);
         p.canvas().polyline({{2, 34}, {32, 18}, {62, 34}}, 2, rgb(0x3a2a20));
       }},
  };
  for (const L& m : marks) t.tile(m.name, 64, 64, [&](Canvas& c) {
    Pen p(c);
    m.draw(p);
  });
  t.finish();
}

}  // namespace

std::vector<Generator> hudGenerators() {
  // Each name repeats the one its function gives to its TilesetWriter, so a renamed sheet needs
  // both changed.
  return {{"hud", levelHud}, {"titlemenu", titleMenu}, {"mapui", mapUi}, {"mapworld", mapWorld}};
}

}  // namespace assetgen
