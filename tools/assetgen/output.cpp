/*
 * Turns drawings into image files and Tiled tilesets. A drawing callback paints one canvas at two
 * pixels per unit, which is saved as the -hd file and averaged down for the plain one, so the two
 * sizes always match. A TilesetWriter collects tiles and animations as it goes: tile() writes its
 * images at once and returns the id that animation() takes, while finish() comes last and writes
 * the collected data as JSON, plus a contact sheet if a sheet directory is set. Failed writes end
 * in an exception.
 */
#include "tools/assetgen/output.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

namespace assetgen {

namespace fs = std::filesystem;

void ensureParent(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  // A bare file name has an empty parent, which create_directories() would reject.
  if (!parent.empty()) fs::create_directories(parent);
}

void writeBytes(const std::string& path, const void* data, std::size_t size) {
  ensureParent(path);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  const bool ok = std::fwrite(data, 1, size, f) == size;
  // The file is closed first, so a short write does not leak the handle. The result of fclose()
  // counts too, since buffered data may only fail to reach the disk at that point.
  if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

namespace {
// The surface points into pixels and does not copy it, so the caller must keep the vector alive
// and unresized until the surface is freed.
SDL_Surface* surfaceOf(const Canvas& c, std::vector<std::uint8_t>& pixels) {
  pixels = c.rgba8();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), c.width(), c.height(), 32, c.width() * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error(std::string("surface: ") + SDL_GetError());
  return s;
}
}  // namespace

void savePng(const Canvas& c, const std::string& path) {
  ensureParent(path);
  std::vector<std::uint8_t> pixels;
  SDL_Surface* s = surfaceOf(c, pixels);
  const int rc = IMG_SavePNG(s, path.c_str());
  // Freed before the result is tested, so the throw leaks nothing.
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error("cannot save " + path + ": " + IMG_GetError());
}

void saveJpg(const Canvas& c, const std::string& path, int quality) {
  ensureParent(path);
  // JPEG has no alpha: flatten on black first.
  std::vector<std::uint8_t> pixels = c.rgba8();
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    const int a = pixels[i + 3];
    // rgba8() returns colour that is not multiplied by alpha, so blending with black is this one
    // product: 200 at alpha 128 becomes 100.
    for (int k = 0; k < 3; ++k) pixels[i + k] = static_cast<std::uint8_t>(pixels[i + k] * a / 255);
    pixels[i + 3] = 255;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), c.width(), c.height(), 32, c.width() * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(s);
  const int rc = IMG_SaveJPG(rgb, path.c_str(), quality);
  SDL_FreeSurface(rgb);
  if (rc != 0) throw std::runtime_error("cannot save " + path + ": " + IMG_GetError());
}

// Puts the suffix before the last dot, so "a.b.png" becomes "a.b-hd.png". The name needs an
// extension: without any dot the second substr() throws.
static std::string hdName(const std::string& file) {
  const auto dot = file.rfind('.');
  return file.substr(0, dot) + "-hd" + file.substr(dot);
}

void image(const Options& o, const std::string& fileName, int wUnits, int hUnits, const std::function<void(Canvas&)>& draw) {
  Canvas hd(wUnits * 2, hUnits * 2, 2.0);
  draw(hd);
  const Canvas plain = hd.downscaled(2);
  const std::string base = o.outDir + "/images/" + fileName;
  // Only a lower-case ".jpg" selects JPEG; any other ending is written as PNG data under the given
  // name.
  const bool jpg = fileName.size() > 4 && fileName.substr(fileName.size() - 4) == ".jpg";
  if (jpg) {
    saveJpg(plain, base, 88);
    saveJpg(hd, hdName(base), 88);
  } else {
    savePng(plain, base);
    savePng(hd, hdName(base));
  }
}

TilesetWriter::TilesetWriter(const Options& o, std::string name) : opt_(o), name_(std::move(name)) {}

int TilesetWriter::tile(const std::string& frameName, int wUnits, int hUnits, const std::function<void(Canvas&)>& draw,
                        std::vector<TileShape> shapes) {
  // The frame name is also the file name, so a repeat would overwrite the images of the earlier
  // tile.
  for (const Tile& t : tiles_)
    if (t.frame == frameName) throw std::runtime_error("tileset " + name_ + ": frame " + frameName + " twice");
  Canvas hd(wUnits * 2, hUnits * 2, 2.0);
  draw(hd);
  Canvas plain = hd.downscaled(2);
  // With this variable set, reports drawings that reach the canvas border, where they may be cut
  // off. It only prints, and a corner pixel counts twice, once in each loop.
  if (std::getenv("ASSETGEN_EDGES")) {
    int touches = 0;
    for (int y = 0; y < hd.height(); ++y)
      for (int x : {0, hd.width() - 1}) touches += hd.at(x, y)[3] > 0.3f;
    for (int x = 0; x < hd.width(); ++x)
      for (int y : {0, hd.height() - 1}) touches += hd.at(x, y)[3] > 0.3f;
    if (touches) std::fprintf(stderr, "edge: %s/%s (%d px)\n", name_.c_str(), frameName.c_str(), touches);
  }
  const std::string dir = opt_.outDir + "/images/tiles/" + name_ + "/";
  savePng(plain, dir + frameName + ".png");
  savePng(hd, dir + frameName + "-hd.png");
  Tile t{frameName, wUnits, hUnits, std::move(shapes), nullptr};
  // A thumbnail exists only when a sheet is wanted, and writeSheet() relies on that. Tiles above
  // 25600 square units keep the smaller canvas. Both canvases are already saved, so they can be
  // moved from here.
  if (!opt_.sheetDir.empty()) t.thumb = std::make_unique<Canvas>(wUnits * hUnits > 160 * 160 ? std::move(plain) : std::move(hd));
  tiles_.push_back(std::move(t));
  // The id is the position in tiles_, so the order of the calls to tile() decides the ids in the
  // tileset.
  return static_cast<int>(tiles_.size()) - 1;
}

void TilesetWriter::animation(const std::string& name, const std::vector<int>& tiles, const std::vector<int>& durationsMs,
                              int loops) {
  if (tiles.empty() || tiles.size() != durationsMs.size()) throw std::runtime_error("animation " + name + ": bad frames");
  for (const Anim& a : anims_) {
    if (a.name == name) throw std::runtime_error("animation " + name + " twice");
    // finish() stores an animation on its first tile, and a tile has room for one only.
    if (a.tiles.front() == tiles.front()) throw std::runtime_error("animations " + a.name + " and " + name + " share a first tile");
  }
  anims_.push_back({name, tiles, durationsMs, loops});
}

void TilesetWriter::finish() {
  using nlohmann::ordered_json;
  // ordered_json writes keys in the order they are assigned, so the order of the statements below
  // is the order in the file.
  int maxW = 1, maxH = 1;
  for (const Tile& t : tiles_) {
    maxW = std::max(maxW, t.w);
    maxH = std::max(maxH, t.h);
  }
  ordered_json tiles = ordered_json::array();
  for (std::size_t id = 0; id < tiles_.size(); ++id) {
    const Tile& t = tiles_[id];
    ordered_json jt;
    const Anim* anim = nullptr;
    // animation() refuses a shared first tile, so at most one entry matches.
    for (const Anim& a : anims_)
      if (a.tiles.front() == static_cast<int>(id)) anim = &a;
    if (anim) {
      ordered_json frames = ordered_json::array();
      for (std::size_t i = 0; i < anim->tiles.size(); ++i)
        frames.push_back({{"duration", anim->durations[i]}, {"tileid", anim->tiles[i]}});
      jt["animation"] = frames;
    }
    jt["id"] = id;
    // Relative to documents/tilesets, where the .tsj itself is written.
    jt["image"] = "../../images/tiles/" + name_ + "/" + t.frame + ".png";
    jt["imageheight"] = t.h;
    jt["imagewidth"] = t.w;
    if (!t.shapes.empty()) {
      ordered_json objects = ordered_json::array();
      int oid = 1;
      for (const TileShape& s : t.shapes) {
        ordered_json o;
        // Round shapes go out as octagons: bodies are polygons, and an octagon rolls and
        // touches like the disc it stands for.
        const bool octagon = s.ellipse;
        // A polygon object has no size of its own; its points are relative to x and y.
        o["height"] = octagon ? 0.0 : s.h;
        o["id"] = oid++;
        o["name"] = "";
        if (octagon) {
          ordered_json pts = ordered_json::array();
          for (int i = 0; i < 8; ++i) {
            // The half step turns the octagon so that flat sides face up, down, left and right.
            // For a width and height of 10 the first corner is at 5 + 5 * cos(22.5°) = 9.619 and 5
            // + 5 * sin(22.5°) = 6.913. The corners lie on the ellipse, so the flat sides run
            // slightly inside it.
            const double a = (i + 0.5) * 3.14159265358979323846 / 4;
            auto r3 = [](double v) { return std::round(v * 1000) / 1000; };
            pts.push_back({{"x", r3(s.w / 2 + s.w / 2 * std::cos(a))}, {"y", r3(s.h / 2 + s.h / 2 * std::sin(a))}});
          }
          o["polygon"] = pts;
        }
        if (s.sensor) o["properties"] = ordered_json::array({{{"name", "isSensor"}, {"type", "bool"}, {"value", true}}});
        o["rotation"] = 0;
        o["type"] = "";
        o["visible"] = true;
        o["width"] = octagon ? 0.0 : s.w;
        o["x"] = s.x;
        o["y"] = s.y;
        objects.push_back(o);
      }
      jt["objectgroup"] = {{"draworder", "index"}, {"name", ""}, {"objects", objects}, {"opacity", 1},
                           {"type", "objectgroup"}, {"visible", true}, {"x", 0}, {"y", 0}};
    }
    if (anim) {
      ordered_json props = ordered_json::array();
      props.push_back({{"name", "animation"}, {"type", "string"}, {"value", anim->name}});
      // A loop count of 0 is left out, so a reader has to take a missing property as 0.
      if (anim->loops != 0) props.push_back({{"name", "loops"}, {"type", "int"}, {"value", anim->loops}});
      jt["properties"] = props;
    }
    tiles.push_back(jt);
  }
  ordered_json ts;
  ts["columns"] = 0;
  ts["grid"] = {{"height", 1}, {"orientation", "orthogonal"}, {"width", 1}};
  ts["margin"] = 0;
  ts["name"] = name_;
  ts["spacing"] = 0;
  ts["tilecount"] = tiles_.size();
  ts["tiledversion"] = "1.8.2";
  ts["tileheight"] = maxH;
  ts["tiles"] = tiles;
  ts["tilewidth"] = maxW;
  ts["type"] = "tileset";
  ts["version"] = "1.8";
  const std::string text = ts.dump(1) + "\n";
  writeBytes(opt_.outDir + "/documents/tilesets/" + name_ + ".tsj", text.data(), text.size());
  if (!opt_.sheetDir.empty()) writeSheet();
}

// One row per animation (its frames, then its name), then the tiles no animation uses.
void TilesetWriter::writeSheet() const {
  constexpr int kMaxCell = 260, kPad = 8, kLabel = 22;
  // Fits the longer side into kMaxCell but enlarges at most twice: 100 x 50 is shown at 200 x 100,
  // and 520 x 130 at 260 x 65. The lower bound of 1 keeps very thin tiles visible.
  auto cellSize = [&](const Tile& t, int& w, int& h) {
    w = t.thumb->width();
    h = t.thumb->height();
    const double k = std::min(2.0, static_cast<double>(kMaxCell) / std::max(w, h));
    w = std::max(1, static_cast<int>(w * k));
    h = std::max(1, static_cast<int>(h * k));
  };
  struct Row {
    std::string label;
    std::vector<int> tiles;
  };
  std::vector<Row> rows;
  std::set<int> used;
  for (const Anim& a : anims_) {
    rows.push_back({a.name + (a.loops ? " (x" + std::to_string(a.loops) + ")" : ""), a.tiles});
    used.insert(a.tiles.begin(), a.tiles.end());
  }
  Row loose{"", {}};
  for (std::size_t i = 0; i < tiles_.size(); ++i)
    if (!used.count(static_cast<int>(i))) loose.tiles.push_back(static_cast<int>(i));
  // Wrap loose tiles into rows of limited width.
  std::vector<Row> looseRows;
  {
    Row cur{"", {}};
    int width = 0;
    for (int id : loose.tiles) {
      int w, h;
      cellSize(tiles_[id], w, h);
      // The check for an empty row keeps a blank line from being added before the first tile.
      if (width + w + kPad > 1400 && !cur.tiles.empty()) {
        looseRows.push_back(cur);
        cur = Row{"", {}};
        width = 0;
      }
      cur.tiles.push_back(id);
      // A narrow loose tile still takes 90 pixels, to leave room for the name under it.
      width += std::max(w, 90) + kPad;
    }
    if (!cur.tiles.empty()) looseRows.push_back(cur);
  }
  rows.insert(rows.end(), looseRows.begin(), looseRows.end());
  int sheetW = 200, sheetH = kPad;
  std::vector<int> rowH;
  // The first pass only measures. Its advances must stay equal to those of the drawing loop below,
  // or tiles would run off the sheet.
  for (const Row& r : rows) {
    int x = kPad + (r.label.empty() ? 0 : 190), h = 0;
    for (int id : r.tiles) {
      int w, th;
      cellSize(tiles_[id], w, th);
      x += std::max(w, r.label.empty() ? 90 : w) + kPad;
      h = std::max(h, th);
    }
    sheetW = std::max(sheetW, x);
    rowH.push_back(h + kLabel);
    sheetH += h + kLabel + kPad;
  }
  Canvas sheet(sheetW, sheetH, 1.0);
  sheet.rect(0, 0, sheetW, sheetH, rgb(0x8a9199));
  int y = kPad;
  for (std::size_t ri = 0; ri < rows.size(); ++ri) {
    const Row& r = rows[ri];
    int x = kPad;
    if (!r.label.empty()) {
      sheet.text(r.label, {x + 90.0, y + rowH[ri] / 2.0}, 15, rgb(0xffffff), 1.5, rgb(0x20242a));
      x += 190;
    }
    for (int id : r.tiles) {
      const Tile& t = tiles_[id];
      int w, h;
      cellSize(t, w, h);
      // Checkered backing shows transparency.
      for (int cy = 0; cy < h; cy += 8)
        for (int cx = 0; cx < w; cx += 8)
          sheet.rect(x + cx, y + cy, std::min(8, w - cx), std::min(8, h - cy), ((cx + cy) / 8) % 2 ? rgb(0xb8bcc2) : rgb(0xa0a5ab));
      // Nearest-pixel scaling: at double size, column 151 reads source column 75. The values are
      // copied as stored, so draw() can blend them over the checks.
      Canvas scaled(w, h, 1.0);
      for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
          const int sx = std::min(t.thumb->width() - 1, px * t.thumb->width() / w);
          const int sy = std::min(t.thumb->height() - 1, py * t.thumb->height() / h);
          const float* s = t.thumb->at(sx, sy);
          float* d = scaled.at(px, py);
          for (int k = 0; k < 4; ++k) d[k] = s[k];
        }
      sheet.draw(scaled, x, y);
      if (r.label.empty()) sheet.text(t.frame, {x + std::max(w, 90) / 2.0, y + h + 10.0}, 11, rgb(0x101216), 0, {}, false);
      x += std::max(w, r.label.empty() ? 90 : w) + kPad;
    }
    y += rowH[ri] + kPad;
  }
  savePng(sheet, opt_.sheetDir + "/" + name_ + ".png");
}

}  // namespace assetgen
