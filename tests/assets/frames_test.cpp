// Every frame of a character, pickup or street-life sheet shows its whole figure: a pose that
// reaches past the frame is cut along a straight edge, which the player sees at once. The
// bottom edge is left alone, because that is where the feet stand.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = GAME_ASSETS_DIR;

// A pixel counts once a quarter of it is covered; anti-aliased fringes stay under that.
constexpr int kOpaque = 64;

// Straight RGBA8 alpha of an image, row by row.
struct Alpha {
  int w = 0, h = 0;
  std::vector<std::uint8_t> a;
  int at(int x, int y) const { return a[static_cast<std::size_t>(y) * w + x]; }
};

Alpha alphaOf(const fs::path& p) {
  Alpha out;
  SDL_Surface* loaded = IMG_Load(p.string().c_str());
  if (!loaded) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return out;
  out.w = s->w;
  out.h = s->h;
  out.a.resize(static_cast<std::size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) out.a[static_cast<std::size_t>(y) * s->w + x] = static_cast<const std::uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
  SDL_FreeSurface(s);
  return out;
}

// The longest run of opaque pixels along one edge, when it is long enough to read as a cut:
// 6 pixels or more and at least an eighth of the edge. Zero otherwise.
template <typename At>
int cutAlong(int length, At alphaAt) {
  int best = 0, run = 0;
  for (int i = 0; i < length; ++i) {
    run = alphaAt(i) >= kOpaque ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best >= 6 && best >= length / 8 ? best : 0;
}

// "left 17 px, top 8 px", or empty when the figure is whole.
std::string cuts(const Alpha& img) {
  std::string out;
  auto note = [&](const char* edge, int run) {
    if (run) out += (out.empty() ? "" : ", ") + std::string(edge) + " " + std::to_string(run) + " px";
  };
  note("left", cutAlong(img.h, [&](int y) { return img.at(0, y); }));
  note("right", cutAlong(img.h, [&](int y) { return img.at(img.w - 1, y); }));
  note("top", cutAlong(img.w, [&](int x) { return img.at(x, 0); }));
  return out;
}

Alpha blank(int w, int h) { return {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, 0)}; }

void paint(Alpha& img, int x0, int y0, int x1, int y1, std::uint8_t a = 255) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) img.a[static_cast<std::size_t>(y) * img.w + x] = a;
}

TEST(CharacterFrames, TheEdgeCheckTellsACutFromAFigureThatOnlyComesNear) {
  struct Case {
    const char* what;
    int w, h, x0, y0, x1, y1;
    std::uint8_t alpha;
    const char* expected;
  };
  const Case cases[] = {
      {"an arm cut by the left edge", 31, 90, 0, 30, 5, 42, 255, "left 12 px"},
      {"a cap cut by the top edge", 31, 90, 8, 0, 22, 6, 255, "top 14 px"},
      {"a lamp cut by the right edge of a car", 128, 58, 120, 20, 128, 36, 255, "right 16 px"},
      {"a foot on the bottom edge", 31, 90, 10, 84, 22, 90, 255, ""},
      {"a fingertip: 5 px", 31, 90, 0, 40, 3, 45, 255, ""},
      {"6 px on a tall edge is under an eighth of it", 62, 200, 0, 40, 3, 46, 255, ""},
      {"6 px on a small edge", 26, 26, 0, 10, 3, 16, 255, "left 6 px"},
      {"a faint glow", 31, 90, 0, 20, 4, 60, 40, ""},
      {"one pixel in from the edge", 31, 90, 1, 20, 6, 60, 255, ""},
  };
  for (const Case& c : cases) {
    Alpha img = blank(c.w, c.h);
    paint(img, c.x0, c.y0, c.x1, c.y1, c.alpha);
    EXPECT_EQ(cuts(img), c.expected) << c.what;
  }
}

TEST(CharacterFrames, EveryFrameOfTheFigureSheetsIsDrawnInsideItsFrameAtBothDensities) {
  std::vector<std::string> faults;
  for (const char* sheet : {"player", "playerao", "enemy", "enemyao", "boss", "mapchar", "pickups", "streetlife"}) {
    const fs::path tsj = kAssets / "documents" / "tilesets" / (std::string(sheet) + ".tsj");
    std::ifstream in(tsj);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << tsj;
    int frames = 0;
    for (const nlohmann::json& t : j.value("tiles", nlohmann::json::array())) {
      const fs::path plain = (tsj.parent_path() / t.value("image", "")).lexically_normal();
      const fs::path hd = plain.parent_path() / (plain.stem().string() + "-hd" + plain.extension().string());
      for (const fs::path& file : {plain, hd}) {
        const Alpha img = alphaOf(file);
        ASSERT_GT(img.w, 0) << file << ": " << IMG_GetError();
        if (const std::string c = cuts(img); !c.empty()) faults.push_back(std::string(sheet) + "/" + file.filename().string() + ": " + c);
      }
      ++frames;
    }
    EXPECT_GT(frames, 0) << sheet << " has no frames";
  }
  std::string list;
  for (const std::string& f : faults) list += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " images cut by their frame:" << list;
}

}  // namespace
