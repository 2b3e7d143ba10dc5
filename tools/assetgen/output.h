// Where generated files go, and the tileset writer (Tiled 1.8 image-collection tilesets).
#pragma once

#include "tools/assetgen/raster.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace assetgen {

struct Options {
  std::string outDir;    // the assets/ folder
  std::string sheetDir;  // empty: no contact sheets
};

void writeBytes(const std::string& path, const void* data, std::size_t size);
void ensureParent(const std::string& path);
void savePng(const Canvas& c, const std::string& path);
void saveJpg(const Canvas& c, const std::string& path, int quality);

// A loose image file: `name` plus its "-hd" twin at double size. `draw` paints the -hd canvas
// in units (2 pixels per unit).
void image(const Options& o, const std::string& fileName, int wUnits, int hUnits, const std::function<void(Canvas&)>& draw);

// A collision shape of a tile, in units relative to the tile's top-left corner.
struct TileShape {
  double x = 0, y = 0, w = 0, h = 0;
  bool sensor = false;
  bool ellipse = false;
};

class TilesetWriter {
 public:
  TilesetWriter(const Options& o, std::string name);
  // Draws one tile image (at -hd scale), writes both files and returns its tile id.
  int tile(const std::string& frameName, int wUnits, int hUnits, const std::function<void(Canvas&)>& draw,
           std::vector<TileShape> shapes = {});
  // A named animation over tiles; the first tile carries the name and the frame list.
  void animation(const std::string& name, const std::vector<int>& tiles, const std::vector<int>& durationsMs, int loops = 0);
  void animation(const std::string& name, const std::vector<int>& tiles, int durationMs, int loops = 0) {
    animation(name, tiles, std::vector<int>(tiles.size(), durationMs), loops);
  }
  // Writes the .tsj (and the contact sheet when asked for).
  void finish();

 private:
  struct Tile {
    std::string frame;
    int w, h;
    std::vector<TileShape> shapes;
    std::unique_ptr<Canvas> thumb;  // for the contact sheet
  };
  struct Anim {
    std::string name;
    std::vector<int> tiles, durations;
    int loops;
  };
  void writeSheet() const;
  const Options& opt_;
  std::string name_;
  std::vector<Tile> tiles_;
  std::vector<Anim> anims_;
};

}  // namespace assetgen
