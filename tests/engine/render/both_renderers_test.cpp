// The software renderer beside a GPU's (SDL's OpenGL renderer on the offscreen video
// driver) drawing one stage: what a player sees on a phone is what the screenshots show.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gpu_window.h"
#include "engine/render/renderer.h"
#include "engine/engine.h"
#include "tests/engine/render/image_files.h"

namespace {

using display_test::Rgb;
using engine::Color;

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

// Both renderers draw 320 by 200 pixels of content 188 by 118, so a unit is 1.7 pixels: a
// file drawn at its size is enlarged as -hd files are on a wide phone.
struct BothFixture : ::testing::Test {
  static constexpr int kW = 320, kH = 200;
  display_test::AssetsFolder assets;
  engine::Engine e;
  std::unique_ptr<engine::GpuWindow> window;
  std::unique_ptr<engine::WindowRenderer> gpu;
  std::unique_ptr<engine::OffscreenRenderer> soft;
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's GL drivers are unloaded holding allocations that LeakSanitizer then reports
    // from an unknown module, which no suppression can name.
    GTEST_SKIP() << "the system's GL drivers under LeakSanitizer";
#endif
    window = std::make_unique<engine::GpuWindow>(kW, kH);
    if (!window->window) GTEST_SKIP() << "no window on the offscreen video driver: " << SDL_GetError();
    gpu = std::make_unique<engine::WindowRenderer>(e, window->window);
    if (!gpu->ok() || !gpu->accelerated()) GTEST_SKIP() << "no accelerated renderer";
    soft = std::make_unique<engine::OffscreenRenderer>(e, kW, kH);
    ASSERT_TRUE(soft->ok());
    e.stage().setContentSize(kW / 1.7, kH / 1.7);
    gpu->setAssetsRoot(assets.root());
    soft->setAssetsRoot(assets.root());
  }
  void TearDown() override {
    gpu.reset();  // before its window
    window.reset();
  }
  void drawBoth() {
    gpu->draw();
    soft->draw();
  }
  static std::vector<Uint32> picture(engine::Renderer& r) {
    std::vector<Uint32> px(kW * kH);
    SDL_RenderFlush(r.sdl());
    SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
    return px;
  }
  static int channel(Uint32 p, int shift) { return static_cast<int>((p >> shift) & 255); }
  static int difference(Uint32 a, Uint32 b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(channel(a, shift) - channel(b, shift)));
    return most;
  }
  // The pixel at content point (x, y).
  static Uint32 at(const std::vector<Uint32>& px, engine::Renderer& r, double x, double y) {
    double ox, oy;
    r.letterbox().toPixels(x, y, ox, oy);
    return px[static_cast<std::size_t>(oy) * kW + static_cast<std::size_t>(ox)];
  }
};

// A soft round sprite, a one-texel rim and thin stripes, upright, mirrored and turned: each
// pixel of the software picture within a few levels of the GPU's, where the nearest texel
// made blocks, stair-steps and hard bands of 2 or 3 pixels.
TEST_F(BothFixture, AnEnlargedImageLooksAsTheGpuDrawsIt) {
  assets.write("images/round.png", 24, 24, [](int x, int y) {
    const double d = std::hypot(x - 11.5, y - 11.5);
    const auto v = static_cast<std::uint8_t>(std::clamp(255 * (11 - d) / 4, 0.0, 255.0));
    return Rgb{v, v, 255};
  });
  assets.write("images/rim.png", 30, 20, [](int x, int y) {
    return x == 0 || y == 0 || x == 29 || y == 19 ? kWhite : Rgb{40, 60, 200};
  });
  assets.write("images/stripes.png", 16, 8, [](int x, int) { return x % 2 ? kWhite : kBlack; });
  // Upright ones with their edges on whole pixels (multiples of 10 units), where both
  // sample each pixel at the same place in the file.
  struct Placed {
    const char* file;
    double w, h, left, top, xScale, rotation;
  };
  const Placed placed[] = {
      {"round.png", 24, 24, 10, 10, 1, 0},    {"rim.png", 30, 20, 50, 10, 1, 0},
      {"stripes.png", 16, 8, 100, 10, 1, 0},  {"round.png", 24, 24, 10, 60, -1, 0},
      {"rim.png", 30, 20, 50, 60, -1, 0},     {"stripes.png", 16, 8, 100, 60, 1, 20},
      {"round.png", 24, 24, 140, 60, 1, 33},
  };
  for (const Placed& p : placed) {
    auto img = e.stage().root().make<engine::Image>(p.file, p.w, p.h);
    img->setPosition(p.left + p.w / 2, p.top + p.h / 2);
    img->setXScale(p.xScale);
    img->setRotation(p.rotation);
  }
  drawBoth();
  const auto g = picture(*gpu), s = picture(*soft);
  int far = 0, total = 0;
  for (std::size_t i = 0; i < g.size(); ++i) {
    const int d = difference(g[i], s[i]);
    far += d > 48;
    total += d;
  }
  // What is left: the turned stripes, which a GPU filters as it turns them, and sizes that
  // are not whole pixels (each rounds its own way). Unfiltered, 787 pixels and 1.82.
  EXPECT_LT(far, 200) << "pixels far from the GPU's";
  EXPECT_LT(double(total) / g.size(), 0.8) << "mean difference per pixel";
}

// A fade begun while another brings its scene up starts from the picture on screen, its
// darkness included, on both renderers alike: never from the scene at full strength.
TEST_F(BothFixture, AFadeBegunInAFadeStartsFromThePictureOnScreen) {
  struct Square : engine::Scene {
    Square(engine::Engine& en, Color c) : engine::Scene(en), c_(c) {}
    void build(engine::Group& view) override { view.make<engine::RectShape>(40, 40, c_)->setPosition(50, 50); }
    Color c_;
  };
  e.scenes().registerScene("left", [](engine::Engine& en) { return std::make_unique<Square>(en, Color{1, 1, 1, 1}); });
  e.scenes().registerScene("entered", [](engine::Engine& en) { return std::make_unique<Square>(en, Color{0, 1, 0, 1}); });
  struct Case {
    const char* when;
    int frames;  // into the first fade, of 60
  };
  for (const Case& c : {Case{"in its first half", 15}, Case{"in its second half", 45}}) {
    SCOPED_TRACE(c.when);
    e.scenes().gotoScene("left");
    e.endOfEvent();
    drawBoth();
    gpu->present();
    e.scenes().gotoScene("entered", engine::Effect::fade, 1000);
    e.endOfEvent();
    for (int i = 0; i < c.frames; ++i) {
      e.runFrame();
      drawBoth();
      if (i + 1 < c.frames) gpu->present();
    }
    const Uint32 shownGpu = at(picture(*gpu), *gpu, 50, 50), shownSoft = at(picture(*soft), *soft, 50, 50);
    gpu->present();
    EXPECT_LE(difference(shownGpu, shownSoft), 4) << "the frames before the second fade";
    EXPECT_GT(std::max(channel(shownSoft, 8), channel(shownSoft, 16)), 40);
    EXPECT_LT(channel(shownSoft, 8), 215) << "the square darkened";
    // Back while the first runs.
    e.scenes().gotoScene("left", engine::Effect::fade, 1000);
    e.endOfEvent();
    drawBoth();
    const Uint32 firstGpu = at(picture(*gpu), *gpu, 50, 50), firstSoft = at(picture(*soft), *soft, 50, 50);
    gpu->present();
    EXPECT_LE(difference(firstGpu, shownGpu), 6) << "the GPU's first frame of the new fade";
    EXPECT_LE(difference(firstSoft, shownSoft), 6) << "the software renderer's";
    e.scenes().finishTransition();
    e.endOfEvent();
  }
}

// Frames cut from one sheet show nothing of their neighbours, upright or turned, though
// both renderers filter.
TEST_F(BothFixture, AFrameOfASheetShowsNothingOfItsNeighbours) {
  // Three frames of 10 by 10 side by side: green, red, green.
  assets.write("images/sheet.png", 30, 10, [](int x, int) { return x >= 10 && x < 20 ? kRed : kGreen; });
  e.stage().root().make<engine::RectShape>(400, 400, Color{1, 0, 0, 1})->toBack();  // red round it too
  for (double rotation : {0.0, 20.0}) {
    auto img = e.stage().root().make<engine::Image>("sheet.png", 40, 40);
    img->setSource({10, 0, 10, 10});
    img->setPosition(90, 60);
    img->setRotation(rotation);
    drawBoth();
    for (engine::Renderer* r : {static_cast<engine::Renderer*>(gpu.get()), static_cast<engine::Renderer*>(soft.get())}) {
      const auto px = picture(*r);
      int most = 0;
      for (Uint32 p : px) most = std::max(most, channel(p, 8));
      EXPECT_LE(most, 6) << (r == gpu.get() ? "GPU" : "software") << ", turned " << rotation << ": green of the neighbours";
    }
    gpu->present();
    img->removeSelf();
  }
}

// A quad reaching far past the output, past what a float holds, still covers it on a GPU.
TEST_F(BothFixture, AQuadFarPastTheOutputStillCoversItOnAGpu) {
  for (double scale : {1e7, 1e9, 1e12, 1e40}) {
    SCOPED_TRACE(scale);
    auto rect = e.stage().root().make<engine::RectShape>(1, 1, Color{0, 1, 0, 1});
    rect->setPosition(90, 60);
    rect->setScale(scale, scale);
    rect->setRotation(10);
    gpu->draw();
    const auto px = picture(*gpu);
    gpu->present();
    int uncovered = 0;
    for (Uint32 p : px) uncovered += channel(p, 8) < 250;
    EXPECT_EQ(uncovered, 0);
    rect->removeSelf();
  }
}

// A sprite with a clear border, enlarged eight times over white: its filtered edge fades from
// its own red to white on both renderers, never through the black its clear texels hold (a red
// of 192 where straight colour was filtered), and the two pictures agree.
TEST_F(BothFixture, AnEnlargedEdgeKeepsItsColourOverLightGround) {
  assets.writeRgba("images/edge.png", 8, 8, [](int x, int y) {
    const bool art = x >= 2 && x < 6 && y >= 2 && y < 6;
    return art ? display_test::Rgba{255, 0, 0, 255} : display_test::Rgba{0, 0, 0, 0};
  });
  gpu->setBackground(Color{1, 1, 1, 1});
  soft->setBackground(Color{1, 1, 1, 1});
  constexpr double kSide = 64 / 1.7;  // 64 pixels: 8 to a texel
  auto img = e.stage().root().make<engine::Image>("edge.png", kSide, kSide);
  img->setPosition(20 + kSide / 2, 20 + kSide / 2);
  drawBoth();
  const auto g = picture(*gpu), s = picture(*soft);
  struct Shown {
    const char* renderer;
    const std::vector<Uint32>& px;
  };
  for (const Shown& shown : {Shown{"gpu", g}, Shown{"software", s}}) {
    SCOPED_TRACE(shown.renderer);
    int leastRed = 255, blended = 0;
    for (const Uint32 p : shown.px) {
      leastRed = std::min(leastRed, channel(p, 16));
      blended += channel(p, 8) > 30 && channel(p, 8) < 225;
    }
    EXPECT_GE(leastRed, 250);
    EXPECT_GT(blended, 100) << "the edge is filtered, not a hard step";
  }
  int most = 0;
  for (std::size_t i = 0; i < g.size(); ++i) most = std::max(most, difference(g[i], s[i]));
  EXPECT_LE(most, 48);
}

}  // namespace
