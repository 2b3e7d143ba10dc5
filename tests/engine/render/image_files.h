#pragma once
// Writes small image files for the display tests into a fresh assets folder, so each
// test states the pixels it expects next to the file it draws.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace display_test {

struct Rgb {
  std::uint8_t r, g, b;
};

struct Rgba {
  std::uint8_t r, g, b, a;
};

// One folder per test, since ctest runs the tests side by side.
class AssetsFolder {
 public:
  AssetsFolder() : AssetsFolder(currentTestName()) {}
  explicit AssetsFolder(const std::string& name)
      : root_(std::filesystem::path(TEST_BINARY_DIR) / "display-assets" / name) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "images");
  }
  std::string root() const { return root_.string(); }

  // A w by h picture whose pixel (x, y) is colour(x, y); the relative path picks the
  // format by its extension (.png or .jpg).
  void write(const std::string& relative, int w, int h, const std::function<Rgb(int, int)>& colour) const {
    writeRgba(relative, w, h, [&](int x, int y) {
      const Rgb c = colour(x, y);
      return Rgba{c.r, c.g, c.b, 255};
    });
  }
  // ...with alpha (a .png).
  void writeRgba(const std::string& relative, int w, int h, const std::function<Rgba(int, int)>& colour) const {
    auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgba c = colour(x, y);
        auto* px = static_cast<std::uint32_t*>(s->pixels) + y * (s->pitch / 4) + x;
        *px = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
      }
    if (path.extension() == ".jpg")
      IMG_SaveJPG(s, path.string().c_str(), 95);
    else
      IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
  }
  void solid(const std::string& relative, int w, int h, Rgb c) const {
    write(relative, w, h, [c](int, int) { return c; });
  }
  void garbage(const std::string& relative) const {
    std::ofstream(root_ / relative) << "this is not a picture";
  }

 private:
  static std::string currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
  }
  std::filesystem::path root_;
};

}  // namespace display_test
