#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <tuple>
#include <optional>

#include "engine/platform/background_worker.h"
#include "engine/platform/gpu_window.h"
#include "engine/engine.h"
#include "tests/engine/render/image_files.h"

namespace {

using engine::Color;
using engine::OffscreenRenderer;
using display_test::Rgb;

::testing::AssertionResult near(OffscreenRenderer::Pixel p, Rgb want, int tolerance = 3) {
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(p.r, want.r) || off(p.g, want.g) || off(p.b, want.b))
    return ::testing::AssertionFailure() << "got (" << int(p.r) << "," << int(p.g) << "," << int(p.b) << ") want ("
                                         << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
  return ::testing::AssertionSuccess();
}

constexpr Rgb kBackground{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

// Content 100 by 50 drawn at 2 pixels per unit into 200 by 100: no margins.
struct RenderFixture : ::testing::Test {
  display_test::AssetsFolder assets;
  engine::Engine e;
  std::unique_ptr<OffscreenRenderer> r;
  void SetUp() override {
    e.stage().setContentSize(100, 50);
    // Left half red, right half blue; a white one for tints.
    assets.write("images/halves.png", 20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
    assets.solid("images/white.png", 8, 8, kWhite);
    // A sheet of two frames, red then green.
    assets.write("images/sheet.png", 20, 10, [](int x, int) { return x < 10 ? kRed : kGreen; });
    useRenderer(200, 100);
  }
  // Each texel as it is, where a test follows texels to where they land.
  bool unfiltered = false;
  void useRenderer(int w, int h) {
    r = std::make_unique<OffscreenRenderer>(e, w, h);
    ASSERT_TRUE(r->ok());
    r->setAssetsRoot(assets.root());
    r->textures().setResampling(!unfiltered);
  }
  // The pixel at content point (x, y).
  OffscreenRenderer::Pixel at(double x, double y) {
    auto lb = r->letterbox();
    double px, py;
    lb.toPixels(x, y, px, py);
    return r->pixel(static_cast<int>(px), static_cast<int>(py));
  }
  engine::Group& root() { return e.stage().root(); }
};

TEST_F(RenderFixture, ShapesAndImagesLandWhereTheirTransformsPutThem) {
  auto rect = root().make<engine::RectShape>(20, 10, Color{0, 1, 0, 1});
  rect->setPosition(20, 10);  // centred: covers 10..30 by 5..15
  auto topLeft = root().make<engine::RectShape>(10, 10, Color{0, 0, 1, 1});
  topLeft->setAnchor(0, 0);
  topLeft->setPosition(60, 30);  // covers 60..70 by 30..40
  auto tall = root().make<engine::RectShape>(30, 4, Color{1, 0, 0, 1});
  tall->setPosition(85, 25);
  tall->setRotation(90);  // now 4 across, 30 high
  r->draw();
  EXPECT_TRUE(near(at(20, 10), kGreen));
  EXPECT_TRUE(near(at(12, 6), kGreen));
  EXPECT_TRUE(near(at(35, 10), kBackground));
  EXPECT_TRUE(near(at(61, 31), kBlue));
  EXPECT_TRUE(near(at(59, 29), kBackground));
  EXPECT_TRUE(near(at(85, 14), kRed)) << "rotated upright";
  EXPECT_TRUE(near(at(95, 25), kBackground)) << "no longer across";
}

TEST_F(RenderFixture, NegativeScaleMirrorsAnImage) {
  auto plain = root().make<engine::Image>("halves.png", 20, 10);
  plain->setPosition(25, 25);
  auto mirrored = root().make<engine::Image>("halves.png", 20, 10);
  mirrored->setPosition(75, 25);
  mirrored->setXScale(-1);
  r->draw();
  EXPECT_TRUE(near(at(19, 25), kRed));
  EXPECT_TRUE(near(at(31, 25), kBlue));
  EXPECT_TRUE(near(at(69, 25), kBlue)) << "mirrored: blue on the left";
  EXPECT_TRUE(near(at(81, 25), kRed));
}

TEST_F(RenderFixture, AlphaMultipliesDownTheTreeAndTintMultipliesColour) {
  auto group = root().make<engine::Group>();
  group->setAlpha(0.5);
  auto half = group->make<engine::RectShape>(10, 10, Color{1, 1, 1, 1});
  half->setPosition(10, 10);
  auto quarter = group->make<engine::RectShape>(10, 10, Color{1, 1, 1, 1});
  quarter->setPosition(30, 10);
  quarter->setAlpha(0.5);
  auto tinted = root().make<engine::Image>("white.png", 10, 10);
  tinted->setPosition(50, 10);
  tinted->setTint({1, 0.5, 0, 1});
  auto tintedRect = root().make<engine::RectShape>(10, 10, Color{0, 1, 1, 1});
  tintedRect->setPosition(70, 10);
  tintedRect->setTint({1, 0, 1, 1});
  r->draw();
  EXPECT_TRUE(near(at(10, 10), {128, 128, 128}, 4));
  EXPECT_TRUE(near(at(30, 10), {64, 64, 64}, 4));
  EXPECT_TRUE(near(at(50, 10), {255, 128, 0}, 4));
  EXPECT_TRUE(near(at(70, 10), {0, 0, 255}));
}

TEST_F(RenderFixture, AFilteredCopyKeepsItsTurnAmongWhatSDLDraws) {
  // The software renderer writes its filtered copies itself, while SDL queues its own
  // rectangles, triangles and fades: each must still land in the tree's order.
  auto under = root().make<engine::RectShape>(100, 50, Color{0, 1, 0, 1});
  under->setPosition(50, 25);
  auto copy = root().make<engine::Image>("halves.png", 40, 20);  // drawn 4 pixels a texel
  copy->setPosition(30, 25);
  auto over = root().make<engine::RectShape>(10, 10, Color{1, 1, 1, 1});
  over->setPosition(20, 25);
  auto mirrored = root().make<engine::Image>("halves.png", 40, 20);
  mirrored->setPosition(75, 25);
  mirrored->setXScale(-1);
  auto copyOverTriangles = root().make<engine::Image>("white.png", 10, 10);
  copyOverTriangles->setPosition(85, 25);
  copyOverTriangles->setTint({0, 0, 1, 1});
  r->draw();
  EXPECT_TRUE(near(at(12, 25), kRed)) << "the copy over the rectangle before it";
  EXPECT_TRUE(near(at(45, 25), kBlue));
  EXPECT_TRUE(near(at(20, 25), kWhite)) << "the rectangle after it over the copy";
  EXPECT_TRUE(near(at(5, 3), kGreen)) << "the rectangle round it";
  EXPECT_TRUE(near(at(62, 25), kBlue)) << "the mirrored image after the copies";
  EXPECT_TRUE(near(at(85, 25), kBlue)) << "a tinted copy over the triangles";
  EXPECT_TRUE(near(at(92, 25), kRed));
}

TEST_F(RenderFixture, HiddenObjectsAndEverythingUnderAHiddenGroupAreNotDrawn) {
  auto shown = root().make<engine::RectShape>(10, 10, Color{1, 0, 0, 1});
  shown->setPosition(10, 10);
  auto hidden = root().make<engine::RectShape>(10, 10, Color{1, 0, 0, 1});
  hidden->setPosition(30, 10);
  hidden->setVisible(false);
  auto group = root().make<engine::Group>();
  group->setVisible(false);
  group->make<engine::RectShape>(10, 10, Color{1, 0, 0, 1})->setPosition(50, 10);
  r->draw();
  EXPECT_TRUE(near(at(10, 10), kRed));
  EXPECT_TRUE(near(at(30, 10), kBackground));
  EXPECT_TRUE(near(at(50, 10), kBackground));
}

TEST_F(RenderFixture, AnImageWithoutAFileDrawsNothingAndSaysNothing) {
  std::vector<std::string> console;
  engine::setLogSink([&](const std::string& l) { console.push_back(l); });
  root().make<engine::Image>("", 20, 20)->setPosition(10, 10);
  r->draw();
  engine::setLogSink({});
  EXPECT_TRUE(near(at(10, 10), kBackground));
  EXPECT_TRUE(console.empty());
}

TEST_F(RenderFixture, LaterChildrenDrawInFrontAndToFrontToBackReorder) {
  auto a = root().make<engine::RectShape>(20, 20, Color{1, 0, 0, 1});
  auto b = root().make<engine::RectShape>(20, 20, Color{0, 0, 1, 1});
  a->setPosition(50, 25);
  b->setPosition(50, 25);
  r->draw();
  EXPECT_TRUE(near(at(50, 25), kBlue));
  a->toFront();
  r->draw();
  EXPECT_TRUE(near(at(50, 25), kRed));
  a->toBack();
  r->draw();
  EXPECT_TRUE(near(at(50, 25), kBlue));
}

TEST_F(RenderFixture, ASourceRectangleCutsOneFrameOutOfASheet) {
  auto frame2 = root().make<engine::Image>("sheet.png", 10, 10);
  frame2->setSource({10, 0, 10, 10});
  frame2->setPosition(50, 25);
  r->draw();
  EXPECT_TRUE(near(at(46, 25), kGreen));
  EXPECT_TRUE(near(at(54, 25), kGreen));
}

TEST_F(RenderFixture, ALetterboxShowsObjectsOutsideTheContentAreaInItsMargins) {
  useRenderer(230, 100);  // 2 pixels per unit, 15-pixel margins left and right
  auto lb = r->letterbox();
  EXPECT_DOUBLE_EQ(lb.scale, 2);
  EXPECT_DOUBLE_EQ(lb.offsetX, 15);
  EXPECT_DOUBLE_EQ(lb.offsetY, 0);
  auto left = root().make<engine::RectShape>(4, 10, Color{1, 0, 0, 1});
  left->setPosition(-5, 25);
  auto right = root().make<engine::RectShape>(4, 10, Color{0, 0, 1, 1});
  right->setPosition(105, 25);
  auto origin = root().make<engine::RectShape>(2, 2, Color{0, 1, 0, 1});
  origin->setAnchor(0, 0);
  r->draw();
  EXPECT_TRUE(near(r->pixel(5, 50), kRed)) << "x = -5 is pixel 5, in the left margin";
  EXPECT_TRUE(near(r->pixel(225, 50), kBlue)) << "x = 105 is pixel 225, in the right margin";
  EXPECT_TRUE(near(r->pixel(16, 1), kGreen)) << "content origin at the margin's edge";
  EXPECT_TRUE(near(r->pixel(13, 1), kBackground));
}

// Wider than the widest shape shown (43:18), the picture keeps to that width between bars.
TEST_F(RenderFixture, AScreenWiderThanTheWidestShapeKeepsBarsAtItsSides) {
  useRenderer(300, 100);  // 2 pixels per unit; 239 pixels shown, 30.5-pixel bars
  auto wide = root().make<engine::RectShape>(200, 50, Color{1, 0, 0, 1});
  wide->setPosition(50, 25);
  r->draw();
  EXPECT_TRUE(near(r->pixel(29, 50), kBackground)) << "the left bar";
  EXPECT_TRUE(near(r->pixel(32, 50), kRed)) << "inside the left bar";
  EXPECT_TRUE(near(r->pixel(267, 50), kRed)) << "inside the right bar";
  EXPECT_TRUE(near(r->pixel(270, 50), kBackground)) << "the right bar";
}

TEST_F(RenderFixture, AScreenshotSavesWhatWasDrawn) {
  root().make<engine::RectShape>(10, 10, Color{0, 0, 1, 1})->setPosition(50, 25);
  r->draw();
  const std::string path = assets.root() + "/shot.png";
  ASSERT_TRUE(r->savePng(path));
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 200);
  EXPECT_EQ(s->h, 100);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  auto* px = static_cast<std::uint8_t*>(rgba->pixels) + 50 * rgba->pitch + 100 * 4;
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[2], 255);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
}

TEST_F(RenderFixture, TheActivityIndicatorShowsAtTheFootOfTheScreenWhileOn) {
  e.stage().setContentSize(490, 320);
  // Plain names, not bindings: a lambda takes no binding in Debian's clang 14.
  for (const auto& shape : {std::pair{1136, 640}, {1024, 768}, {2400, 1080}}) {
    const int w = shape.first, h = shape.second;
    useRenderer(w, h);
    auto lit = [&](int x0, int y0, int x1, int y1) {
      int n = 0;
      for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
          if (r->pixel(x, y).r > 0) ++n;
      return n;
    };
    r->draw();
    EXPECT_EQ(lit(0, 0, w, h), 0);
    e.setActivityIndicator(true);
    r->draw();
    // All of it within its ring, which lies in the middle third across and the bottom fifth.
    const auto ring = e.stage().indicatorRing();
    const auto lb = r->letterbox();
    double cx = 0, cy = 0;
    lb.toPixels(ring.x, ring.y, cx, cy);
    const double reach = ring.radius * lb.scale;
    const int all = lit(0, 0, w, h);
    EXPECT_GT(all, 20) << w << "x" << h;
    EXPECT_EQ(lit(int(cx - reach) - 1, int(cy - reach) - 1, int(cx + reach) + 2, int(cy + reach) + 2), all) << w << "x" << h;
    EXPECT_EQ(lit(w / 3, h - h / 5, w - w / 3, h), all) << w << "x" << h;
    e.setActivityIndicator(false);
  }
}

// A scene that puts one square in its view and, like a level's backdrop, one on the stage.
class SquareScene : public engine::Scene {
 public:
  SquareScene(engine::Engine& e, Color viewColour, std::optional<Color> stageColour)
      : Scene(e), view_(viewColour), stage_(stageColour) {}
  void prepare() override {
    if (stage_) {
      stageSquare_ = engine().stage().make<engine::RectShape>(20, 20, *stage_);
      stageSquare_->setPosition(75, 25);
    }
  }
  void build(engine::Group& view) override { view.make<engine::RectShape>(20, 20, view_)->setPosition(25, 25); }
  ~SquareScene() override {
    if (stageSquare_) stageSquare_->removeSelf();
  }

 private:
  Color view_;
  std::optional<Color> stage_;
  std::shared_ptr<engine::RectShape> stageSquare_;
};

// A fade darkens the whole picture as one, what lies on the stage (a backdrop, a HUD) with
// the views: the picture left goes down to black, then the entered one comes up out of it,
// so nothing of the entered scene shows at full strength as its fade begins.
// "left": a white square in its view at (25, 25); "entered": a green one there and a red one
// on the stage at (75, 25).
void registerSquareScenes(engine::Engine& e) {
  e.scenes().registerScene("left", [](engine::Engine& en) { return std::make_unique<SquareScene>(en, Color{1, 1, 1, 1}, std::nullopt); });
  e.scenes().registerScene("entered", [](engine::Engine& en) {
    return std::make_unique<SquareScene>(en, Color{0, 1, 0, 1}, Color{1, 0, 0, 1});
  });
}

TEST_F(RenderFixture, AFadeDarkensTheWholePictureLeftThenTheOneEntered) {
  registerSquareScenes(e);
  e.scenes().gotoScene("left");
  e.endOfEvent();
  r->draw();
  e.scenes().gotoScene("entered", engine::Effect::fade, 1000);
  e.endOfEvent();
  r->draw();
  EXPECT_TRUE(near(at(25, 25), kWhite, 10)) << "the picture left, at the fade's start";
  EXPECT_TRUE(near(at(75, 25), kBackground)) << "nothing of the scene entered";
  e.runFrames(15);  // a quarter through
  r->draw();
  EXPECT_TRUE(near(at(25, 25), {128, 128, 128}, 10));
  EXPECT_TRUE(near(at(75, 25), kBackground));
  e.runFrames(16);  // just past the middle
  r->draw();
  EXPECT_LT(at(25, 25).r, 20) << "the left scene's view is gone";
  EXPECT_LT(at(25, 25).g, 20) << "the entered scene's view comes up from black";
  EXPECT_LT(at(75, 25).r, 20) << "and its stage square with it";
  e.runFrames(14);  // three quarters
  r->draw();
  EXPECT_TRUE(near(at(75, 25), {128, 0, 0}, 10));
  e.runFrames(20);
  r->draw();
  EXPECT_TRUE(near(at(75, 25), kRed));
  EXPECT_TRUE(near(at(25, 25), kGreen));
}

// A big image turned and reaching past the output on every side, as a tilted full-screen
// overlay does: drawn whole over the output, the margins' corners included (the software
// renderer once read past such a texture and faulted).
TEST_F(RenderFixture, ABigTurnedImagePastEveryEdgeIsDrawnOverTheWholeOutput) {
  assets.solid("images/big.png", 512, 512, kWhite);
  e.stage().setContentSize(490, 320);
  useRenderer(1136, 640);
  auto big = root().make<engine::Image>("images/big.png", 920, 720);
  big->setPosition(270, 210);
  big->setRotation(40);
  r->draw();
  for (auto [x, y] : {std::pair{1, 1}, {1134, 1}, {1, 638}, {1134, 638}, {568, 320}}) {
    const auto p = r->pixel(x, y);
    EXPECT_TRUE(near(p, kWhite)) << "pixel " << x << ", " << y;
  }
}

// The fade starts from the tree as it stands when the entry is asked for, not from the frame
// drawn last: what the leaving scene changed in that same event (a teardown) is in it, the
// tree is drawn once for it, and the copy goes once the picture left is no longer shown.
TEST_F(RenderFixture, AFadeStartsFromTheTreeAsTheEntryFindsItAndLetsItGo) {
  registerSquareScenes(e);
  e.scenes().gotoScene("left");
  e.endOfEvent();
  r->draw();
  ASSERT_TRUE(near(at(25, 25), kWhite));
  const std::uint64_t drawn = r->pictureDraws();
  // A teardown in the event that asks for the entry, with no frame drawn between.
  auto torn = root().make<engine::RectShape>(20, 20, Color{0, 0, 1, 1});
  torn->setPosition(25, 25);
  e.scenes().gotoScene("entered", engine::Effect::fade, 1000);
  e.endOfEvent();
  for (int frame = 0; e.scenes().showingLeftPicture(); ++frame) {
    r->draw();
    EXPECT_EQ(at(25, 25).r, 0) << "frame " << frame << ": the frame drawn before the teardown";
    EXPECT_GT(at(25, 25).b, 5) << "frame " << frame << ": the torn-down picture, darkening";
    e.runFrame();
  }
  EXPECT_EQ(r->pictureDraws(), drawn + 1) << "the first half drew the tree more than once";
  torn->removeSelf();
  r->draw();
  EXPECT_FALSE(r->holdsLeftPicture()) << "the copy outlived the first half";
  e.runFrames(40);
  r->draw();
  EXPECT_FALSE(e.scenes().transitioning());
  EXPECT_FALSE(r->holdsLeftPicture());
  EXPECT_TRUE(near(at(75, 25), kRed));
}

// The indicator is drawn live over the fade, so the copy holds what lay under it, not the
// dots of the frame it was taken from.
TEST_F(RenderFixture, ThePictureAFadeLeavesHoldsNoIndicatorDots) {
  registerSquareScenes(e);
  e.scenes().gotoScene("left");
  e.endOfEvent();
  e.setActivityIndicator(true);
  r->draw();
  e.scenes().gotoScene("entered", engine::Effect::fade, 1000);
  e.endOfEvent();
  e.setActivityIndicator(false);
  r->draw();
  int lit = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (const auto p = r->pixel(x, y); p.r > 0 && p.g > 0 && !near(p, kWhite, 10)) ++lit;
  EXPECT_EQ(lit, 0) << "grey dots in the picture left";
  EXPECT_TRUE(near(at(25, 25), kWhite, 10));
}

// Where no copy of the picture left can be had, the first half is black: never the scene
// entered at full strength; a window resized or turned in the first half draws the picture
// left again at its new size. Drawn through a software window (the dummy video driver), whose
// size can change.
struct WindowFadeFixture : ::testing::Test {
  engine::Engine e;
  SDL_Window* window = nullptr;
  std::unique_ptr<engine::WindowRenderer> r;
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    window = SDL_CreateWindow("fade", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    r = std::make_unique<engine::WindowRenderer>(e, window);
    ASSERT_TRUE(r->ok());
    e.stage().setContentSize(100, 50);
    registerSquareScenes(e);
  }
  void TearDown() override {
    r.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  OffscreenRenderer::Pixel at(double x, double y) {
    double px, py;
    r->letterbox().toPixels(x, y, px, py);
    Uint32 v = 0;
    const SDL_Rect one{static_cast<int>(px), static_cast<int>(py), 1, 1};
    SDL_RenderReadPixels(r->sdl(), &one, SDL_PIXELFORMAT_ARGB8888, &v, 4);
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255};
  }
  void reset(Uint32 type) {
    SDL_Event ev{};
    ev.type = type;
    SDL_PushEvent(&ev);
    SDL_FlushEvent(type);
  }
};

TEST_F(WindowFadeFixture, AWindowsFilteredCopiesAreTheOffscreenOnesAtEverySizeItTakes) {
  if (r->accelerated()) GTEST_SKIP() << "a GPU filters the copies itself";
  display_test::AssetsFolder assets;
  // Texels small enough at every size for a copy (texels over 32 pixels go as triangles).
  assets.write("images/ramp.png", 14, 10, [](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(x * 18), static_cast<std::uint8_t>(y * 25), 90};
  });
  r->setAssetsRoot(assets.root());
  auto img = e.stage().root().make<engine::Image>("ramp.png", 90, 40);
  img->setPosition(50, 25);
  img->setAlpha(0.75);
  // After a resize the copies go to the window's new surface, not the one it had.
  for (auto [w, h] : {std::pair{200, 100}, {300, 150}, {160, 80}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SDL_SetWindowSize(window, w, h);
    SDL_PumpEvents();
    OffscreenRenderer off(e, w, h);
    off.setAssetsRoot(assets.root());
    off.draw();
    r->draw();
    ASSERT_EQ(r->outputWidth(), w);
    for (int y = 0; y < h; y += 7)
      for (int x = 0; x < w; x += 5) {
        Uint32 v = 0;
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(r->sdl(), &one, SDL_PIXELFORMAT_ARGB8888, &v, 4);
        const OffscreenRenderer::Pixel p = off.pixel(x, y);
        ASSERT_TRUE(near({static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255},
                         {p.r, p.g, p.b}, 1))
            << "at " << x << "," << y;
      }
  }
}

TEST_F(WindowFadeFixture, WithoutACopyOfThePictureLeftTheFirstHalfIsBlack) {
  struct Case {
    const char* name;
    bool drawnBefore;
    std::function<void(WindowFadeFixture&)> inFirstHalf;
    bool keepsPicture;  // the picture left, drawn again at the new size
  };
  const Case cases[] = {
      {"nothing drawn before the fade", false, nullptr, false},
      {"the window resized", true, [](WindowFadeFixture& f) { SDL_SetWindowSize(f.window, 240, 100); }, true},
      {"the window turned", true, [](WindowFadeFixture& f) { SDL_SetWindowSize(f.window, 100, 200); }, true},
      {"render targets reset", true, [](WindowFadeFixture& f) { f.reset(SDL_RENDER_TARGETS_RESET); }, false},
      {"render device reset", true, [](WindowFadeFixture& f) { f.reset(SDL_RENDER_DEVICE_RESET); }, false},
  };
  for (const Case& c : cases) {
    SDL_SetWindowSize(window, 200, 100);
    e.scenes().gotoScene("left");
    e.endOfEvent();
    if (c.drawnBefore) r->draw();
    e.scenes().gotoScene("entered", engine::Effect::fade, 1000);
    e.endOfEvent();
    if (c.inFirstHalf) c.inFirstHalf(*this);
    for (int frame = 0; frame < 30; frame += 14) {
      ASSERT_TRUE(e.scenes().showingLeftPicture()) << c.name;
      r->draw();
      EXPECT_TRUE(near(at(75, 25), kBackground)) << c.name << ", frame " << frame << ": where the stage square is";
      if (c.keepsPicture) {
        const auto left = at(25, 25);
        EXPECT_GT(left.r, 8) << c.name << ", frame " << frame << ": the left scene's white square, darkening";
        EXPECT_TRUE(left.r == left.g && left.g == left.b) << c.name << ", frame " << frame << ": nothing of the green one";
      } else {
        EXPECT_TRUE(near(at(25, 25), kBackground)) << c.name << ", frame " << frame << ": where the views' squares are";
      }
      e.runFrames(14);
    }
    e.scenes().finishTransition();
    e.scenes().removeScene("left");
    e.scenes().gotoScene("left");
    e.scenes().removeScene("entered");
    e.endOfEvent();
  }
}

// A window's renderer makes the first fade's target ahead, in a frame whose budget is unspent,
// so that the entry does not pay for it; at each size the window takes; and the fade begun
// then draws the picture left into it, nothing of an earlier picture showing.
TEST_F(WindowFadeFixture, TheFirstFadesTargetIsMadeAheadInAFrameWithBudgetToSpare) {
  namespace budget = engine::platform::frame_budget;
  r->textures().useFrameBudget();
  e.scenes().gotoScene("left");
  e.endOfEvent();
  auto drawFrames = [&](int n, bool spent) {
    for (int i = 0; i < n; ++i) {
      budget::beginPass(budget::Clock::now());
      if (spent) budget::charge(budget::kMost);
      r->draw();
      budget::endPass();
    }
  };
  drawFrames(30, true);
  EXPECT_FALSE(r->holdsFadeTarget()) << "made in a frame whose budget was spent";
  drawFrames(1, false);
  EXPECT_TRUE(r->holdsFadeTarget());
  EXPECT_TRUE(near(at(25, 25), kWhite)) << "the frame it was made in lost its picture";
  SDL_SetWindowSize(window, 240, 120);
  SDL_PumpEvents();
  drawFrames(1, false);
  EXPECT_TRUE(r->holdsFadeTarget()) << "at the window's new size";
  e.scenes().gotoScene("entered", engine::Effect::fade, 1000);
  e.endOfEvent();
  r->draw();
  EXPECT_FALSE(r->holdsFadeTarget()) << "the fade took it";
  const auto left = at(25, 25);
  EXPECT_GT(left.r, 200) << "the left scene's white square";
  EXPECT_TRUE(left.r == left.g && left.g == left.b) << "nothing of the green one";
  EXPECT_TRUE(near(at(75, 25), kBackground)) << "nothing of the scene entered";
}

// A scene of twenty big images side by side: more than the fade's first half loads ahead on a
// slow device, a piece a frame.
class PicturedScene : public engine::Scene {
 public:
  using Scene::Scene;
  static constexpr int kImages = 20;
  void build(engine::Group& view) override {
    for (int i = 0; i < kImages; ++i) view.make<engine::Image>("big" + std::to_string(i) + ".png", 5, 40)->setPosition(2.5 + 5 * i, 25);
  }
};

// A window's renderer loads the entered scene's images ahead while its fade stands at black at
// the midpoint, so that no frame loads them at once: the first frame that shows the scene
// finds every image it draws loaded, and draws them. A frame at black takes its larger budget.
TEST_F(WindowFadeFixture, AFadeWaitsAtBlackWhileTheEnteredScenesImagesLoadAhead) {
  namespace budget = engine::platform::frame_budget;
  display_test::AssetsFolder assets;
  for (int i = 0; i < PicturedScene::kImages; ++i) assets.solid("images/big" + std::to_string(i) + ".png", 600, 600, kRed);
  r->setAssetsRoot(assets.root());
  r->textures().useFrameBudget();
  e.scenes().registerScene("pictured", [](engine::Engine& en) { return std::make_unique<PicturedScene>(en); });
  e.scenes().gotoScene("left");
  e.endOfEvent();
  r->draw();
  e.scenes().gotoScene("pictured", engine::Effect::fade, 1000);
  e.endOfEvent();
  int atBlack = 0, frames = 0;
  bool shown = false;
  budget::Clock::duration mostAtBlack{};
  while (e.scenes().transitioning() && ++frames < 400) {
    // A slow device's frames: three in four with the budget spent before the work beside the game.
    budget::beginPass(budget::Clock::now() - std::chrono::milliseconds(frames % 4 ? 20 : 0));
    e.runFrame();
    const bool black = e.scenes().showingLeftPicture() && e.scenes().fadeCover() == 1;
    if (black) ++atBlack;
    const bool first = !shown && !e.scenes().showingLeftPicture();
    if (first) {
      shown = true;
      for (int i = 0; i < PicturedScene::kImages; ++i)
        EXPECT_TRUE(r->textures().loaded("big" + std::to_string(i) + ".png")) << "big" << i << " left to the frame that shows it";
    }
    r->draw();
    int left = 0;
    for (int i = 0; i < PicturedScene::kImages; ++i) left += !r->textures().loaded("big" + std::to_string(i) + ".png");
    if (black && left > 0) mostAtBlack = std::max(mostAtBlack, budget::spent());
    budget::endPass();
    if (first) e.runFrames(30);
  }
  EXPECT_TRUE(shown);
  EXPECT_GT(atBlack, 1) << "the images came in within the first half: the case shows nothing";
  EXPECT_GE(mostAtBlack, budget::kMostAtBlack) << "a frame at black, which shows nothing late, loads no more than one that plays";
  r->draw();
  EXPECT_TRUE(near(at(50, 25), kRed)) << "the entered scene drawn";
}

// A scene whose tree holds a picture it does not show yet (a layout shown later).
class LaterPictureScene : public engine::Scene {
 public:
  using Scene::Scene;
  void build(engine::Group& view) override { view.make<engine::Image>("later.png", 5, 5)->setVisible(false); }
};

// What the stage holds and has not drawn is looked for and loaded ahead after the entry, but
// not in a frame that builds a part of the scene: looking through a level's whole tree is a
// part's worth of work on a phone.
TEST_F(WindowFadeFixture, TheStageIsLookedThroughForItsPicturesOnlyInAFrameThatBuildsNoPart) {
  namespace budget = engine::platform::frame_budget;
  display_test::AssetsFolder assets;
  assets.solid("images/later.png", 20, 20, kRed);
  r->setAssetsRoot(assets.root());
  r->textures().useFrameBudget();
  e.scenes().registerScene("later", [](engine::Engine& en) { return std::make_unique<LaterPictureScene>(en); });
  e.scenes().gotoScene("later");
  e.endOfEvent();
  auto drawFrame = [&](bool buildsPart) {
    budget::beginPass(budget::Clock::now());
    if (buildsPart) budget::buildsPart();
    r->draw();
    budget::endPass();
  };
  auto sought = [&] { return r->textures().loaded("later.png") || r->textures().loadingAhead() > 0; };
  drawFrame(false);
  EXPECT_FALSE(sought()) << "in the entry's own frame";
  for (int i = 0; i < 3; ++i) drawFrame(true);
  EXPECT_FALSE(sought()) << "in a frame that builds a part";
  drawFrame(false);
  EXPECT_TRUE(sought()) << "in the first frame after the parts";
}

}  // namespace

// --- quads at the output's edges and beyond ------------------------------------------

// Where a point lies from a convex quad's edges, in pixels: positive inside.
double insideBy(const double (&qx)[4], const double (&qy)[4], double x, double y) {
  double orientation = (qx[1] - qx[0]) * (qy[2] - qy[0]) - (qy[1] - qy[0]) * (qx[2] - qx[0]);
  double least = HUGE_VAL;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const double ex = qx[j] - qx[i], ey = qy[j] - qy[i], len = std::hypot(ex, ey);
    if (len == 0) return -HUGE_VAL;
    least = std::min(least, (orientation > 0 ? 1 : -1) * (ex * (y - qy[i]) - ey * (x - qx[i])) / len);
  }
  return least;
}

struct HostileQuad {
  const char* what;
  double x, y, scale, rotation;
  double xMirror = 1, yMirror = 1;
};

// Each quad is drawn alone and every sampled pixel is held to the exact picture: red left of
// the image's middle, blue right of it, background outside, each more than a pixel from an
// edge (and a texel from the middle). A quad that brought SDL's software rasteriser down ends the test binary.
TEST_F(RenderFixture, HostileQuadsDrawWhereTheirTransformsPutThemAtEverySize) {
  // Large enough a file that SDL's texture lookup overflowed for quads spanning the screen.
  assets.write("images/big-halves.png", 1024, 512, [](int x, int) { return x < 512 ? kRed : kBlue; });
  std::vector<HostileQuad> quads = {
      {"in the middle", 50, 25, 1, 0},
      {"in the middle, mirrored", 50, 25, 1, 0, -1},
      {"tiny", 50, 25, 0.01, 0},
      {"tiny and turned", 50, 25, 0.02, 33},
      {"huge", 50, 25, 300, 0},
      {"huge and turned", 47, 22, 300, 30},
      {"huge, mirrored in x", 47, 22, 300, 0, -1},
      {"huge, mirrored in y and turned", 47, 22, 300, 100, 1, -1},
      {"far off the left", -1e7, 25, 1, 0},
      {"far off the right", 1e7, 25, 1, 0},
      {"far off the top", 50, -1e7, 1, 0},
      {"far off the bottom", 50, 1e7, 1, 0},
      {"far off and reaching in", -3000, 25, 320, 0},
      {"far off, reaching in turned", -3000, 25, 320, 2},
      // The water of level 11 at 1920 by 1080, turned to 343 degrees past the bottom edge.
      {"spanning the screen, turned, past the bottom", 55, 30, 3.7, 343},
  };
  const double edges[8][2] = {{0, 25}, {100, 25}, {50, 0}, {50, 50}, {0, 0}, {100, 0}, {0, 50}, {100, 50}};
  for (const auto& e : edges) {
    quads.push_back({"across an edge or corner", e[0], e[1], 3, 0});
    quads.push_back({"across an edge or corner, mirrored in x", e[0], e[1], 3, 0, -1});
    quads.push_back({"across an edge or corner, mirrored in y", e[0], e[1], 3, 0, 1, -1});
    quads.push_back({"across an edge or corner, mirrored both ways", e[0], e[1], 3, 0, -1, -1});
  }
  for (int deg = 0; deg < 360; deg += 30) {
    quads.push_back({"turning over a corner", 0, 0, 4, double(deg)});
    quads.push_back({"turning, mirrored, over the screen", 50, 25, 8, double(deg), -1});
  }
  for (auto [w, h] : {std::pair{200, 100}, {1920, 1080}, {2400, 1080}}) {
    useRenderer(w, h);
    const auto lb = r->letterbox();
    const engine::Affine screen = engine::Affine::translate(lb.offsetX, lb.offsetY) * engine::Affine::scale(lb.scale, lb.scale);
    const int step = std::max(1, w / 100);
    for (const auto& q : quads) {
      SCOPED_TRACE(std::string(q.what) + " at " + std::to_string(w) + "x" + std::to_string(h) + ", turned " +
                   std::to_string(q.rotation));
      auto img = root().make<engine::Image>("big-halves.png", 20, 10);
      img->setPosition(q.x, q.y);
      img->setScale(q.scale * q.xMirror, q.scale * q.yMirror);
      img->setRotation(q.rotation);
      r->draw();
      const engine::Affine m = screen * img->localTransform();
      // Red meets blue within a texel of the middle.
      const double texel = std::hypot(m.a, m.b) * 20 / 1024;
      double qx[4], qy[4], lx[4], ly[4];  // the quad, and its left half
      const double cx[4] = {0, 20, 20, 0}, cy[4] = {0, 0, 10, 10}, hx[4] = {0, 10, 10, 0};
      for (int i = 0; i < 4; ++i) {
        m.apply(cx[i], cy[i], qx[i], qy[i]);
        m.apply(hx[i], cy[i], lx[i], ly[i]);
      }
      int wrong = 0;
      std::string first;
      for (int y = step / 2; y < h; y += step)
        for (int x = step / 2; x < w; x += step) {
          const double in = insideBy(qx, qy, x + 0.5, y + 0.5);
          if (std::fabs(in) <= 1.5) continue;
          const double left = insideBy(lx, ly, x + 0.5, y + 0.5);
          if (in > 0 && std::fabs(left) <= 1.5 + texel) continue;
          const Rgb want = in < 0 ? kBackground : left > 0 ? kRed : kBlue;
          auto got = near(r->pixel(x, y), want);
          if (!got && wrong++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + got.message();
        }
      EXPECT_EQ(wrong, 0) << "first at " << first;
      img->removeSelf();
    }
  }
}

// --- one picture, whichever way a quad is drawn -----------------------------------------

namespace {

// The game's content (480 by 320 units) on the screens the pictures are held at.
constexpr std::pair<int, int> kScreens[] = {{1024, 768}, {1136, 640}, {2400, 1080}};

// 16 by 8 texels, each its own colour: column in red, row in green.
constexpr int kColumns = 16, kRows = 8;
Rgb texelColour(int column, int row) {
  return {static_cast<std::uint8_t>(40 + 12 * column), static_cast<std::uint8_t>(40 + 20 * row), 200};
}

struct QuadFixture : RenderFixture {
  void SetUp() override {
    unfiltered = true;
    RenderFixture::SetUp();
    e.stage().setContentSize(480, 320);
    assets.write("images/texels.png", kColumns, kRows, [](int x, int y) { return texelColour(x, y); });
    assets.solid("images/solid.png", 4, 4, kWhite);
  }
  engine::Affine screen() const {
    const auto lb = r->letterbox();
    return engine::Affine::translate(lb.offsetX, lb.offsetY) * engine::Affine::scale(lb.scale, lb.scale);
  }
  // Of the pixels more than a pixel inside the quad, how many show no texel of `texels.png`
  // that its transform puts within `slack` pixels of their centre (so a texel may land that
  // far away, but no colour is blended and none jumps further).
  int pixelsOffTheirTexels(const engine::DisplayObject& img, double slack, std::string& first) {
    const engine::Affine m = screen() * img.localTransform(), back = m.inverse();
    const double w = img.width(), h = img.height();
    double qx[4], qy[4];
    const double cx[4] = {0, w, w, 0}, cy[4] = {0, 0, h, h};
    for (int i = 0; i < 4; ++i) m.apply(cx[i], cy[i], qx[i], qy[i]);
    const int outW = r->outputWidth(), outH = r->outputHeight();
    const int x0 = std::max(0, int(std::floor(*std::min_element(qx, qx + 4)))), x1 = std::min(outW, int(std::ceil(*std::max_element(qx, qx + 4))));
    const int y0 = std::max(0, int(std::floor(*std::min_element(qy, qy + 4)))), y1 = std::min(outH, int(std::ceil(*std::max_element(qy, qy + 4))));
    int off = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        if (insideBy(qx, qy, x + 0.5, y + 0.5) <= 1) continue;
        const auto p = r->pixel(x, y);
        bool near = false;
        for (double dy = -slack; dy <= slack && !near; dy += 0.5)
          for (double dx = -slack; dx <= slack && !near; dx += 0.5) {
            double lx, ly;
            back.apply(x + 0.5 + dx, y + 0.5 + dy, lx, ly);
            const int column = std::clamp(int(std::floor(lx / w * kColumns)), 0, kColumns - 1);
            const int row = std::clamp(int(std::floor(ly / h * kRows)), 0, kRows - 1);
            const Rgb want = texelColour(column, row);
            near = std::abs(p.r - want.r) <= 2 && std::abs(p.g - want.g) <= 2 && std::abs(p.b - want.b) <= 2;
          }
        if (!near && off++ == 0)
          first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is (" + std::to_string(p.r) + "," +
                  std::to_string(p.g) + "," + std::to_string(p.b) + ")";
      }
    return off;
  }
};

struct Facing {
  const char* what;
  double rotation, xScale, yScale;
};
constexpr Facing kFacings[] = {
    {"upright", 0, 1, 1},          {"mirrored", 0, -1, 1},         {"upside down", 0, 1, -1},
    {"turned 180", 180, 1, 1},     {"turned 90", 90, 1, 1},        {"turned 30", 30, 1, 1},
    {"turned 343, mirrored", 343, -1, 1}, {"turned 360", 360, 1, 1}, {"turned -720", -720, 1, 1},
};

}  // namespace

// Every path samples alike (no texel blended on one path and not another) and puts each
// texel where the transform puts it, within a pixel: upright, mirrored or turned, small
// texels or large ones (those past 64 pixels are drawn as triangles even upright), in the
// middle or cut at an edge of the output at several places as it would scroll out.
TEST_F(QuadFixture, EveryFacingPutsItsTexelsWhereItsTransformDoesWholeOrCutAtAnEdge) {
  struct Size {
    const char* what;
    double w, h;
  };
  const Size sizes[] = {{"small texels", 8, 4}, {"large texels", 160, 80}};
  for (auto [w, h] : kScreens) {
    useRenderer(w, h);
    const auto lb = r->letterbox();
    // The output's edges in content units.
    const double left = -lb.offsetX / lb.scale, right = (w - lb.offsetX) / lb.scale;
    const double top = -lb.offsetY / lb.scale, bottom = (h - lb.offsetY) / lb.scale;
    for (const Size& size : sizes)
      for (const Facing& f : kFacings) {
        const double reach = std::max(size.w, size.h);  // the centre this far past an edge still shows a part
        struct Place {
          const char* what;
          double x, y;
        };
        const Place places[] = {{"in the middle", 240, 160},
                                {"cut at the left, mostly off", left - 0.37 * reach, 160},
                                {"cut at the left, half off", left - 0.013, 160},
                                {"cut at the left, a little off", left + 0.29 * reach, 160},
                                {"cut at the right", right + 0.21 * reach, 160},
                                {"cut at the top", 240, top - 0.17 * size.h},
                                {"cut at the bottom", 240, bottom + 0.31 * size.h}};
        for (const Place& at : places) {
          SCOPED_TRACE(std::string(f.what) + ", " + size.what + ", " + at.what + " at " + std::to_string(w) + "x" +
                       std::to_string(h));
          auto img = root().make<engine::Image>("texels.png", size.w, size.h);
          img->setPosition(at.x, at.y);
          img->setScale(f.xScale, f.yScale);
          img->setRotation(f.rotation);
          r->draw();
          // SDL puts a triangle's corners on whole pixels, which moves a slanted edge's
          // texels up to half a pixel more.
          const bool slanted = std::fmod(f.rotation, 90) != 0;
          std::string first;
          EXPECT_EQ(pixelsOffTheirTexels(*img, slanted ? 1.5 : 1, first), 0) << "first " << first;
          img->removeSelf();
        }
      }
  }
}

// A turn by whole rounds is no turn: the picture is the upright one, pixel for pixel.
TEST_F(QuadFixture, ATurnByWholeRoundsDrawsTheUprightPicture) {
  for (const auto& shape : kScreens) {
    const int w = shape.first, h = shape.second;
    useRenderer(w, h);
    auto img = root().make<engine::Image>("texels.png", 37.3, 18.9);
    img->setPosition(101.7, 93.2);
    auto picture = [&] {
      r->draw();
      std::vector<OffscreenRenderer::Pixel> out;
      for (int y = 0; y < h; y += 1)
        for (int x = 0; x < w; x += 1) out.push_back(r->pixel(x, y));
      return out;
    };
    const auto upright = picture();
    for (double turn : {360.0, -360.0, 720.0, 1080.0}) {
      img->setRotation(turn);
      EXPECT_TRUE(picture() == upright) << "turned " << turn << " at " << w << "x" << h;
    }
    img->removeSelf();
  }
}

// An upright quad covers the pixels whose centres lie inside its edges, each edge rounded
// on its own as a turned quad's are: a row of 32-unit tiles (68.27 pixels at 1024x768)
// has no gap, and a quad reaching past the output or just short of its last pixel's
// centre covers the last column and row.
TEST_F(QuadFixture, UprightQuadsCoverThePixelsTheirEdgesCoverAsTurnedOnesDo) {
  struct Kind {
    const char* what;
    const char* file;  // none: a rectangle
    double rotation, xScale;
  };
  const Kind kinds[] = {{"rectangle", nullptr, 0, 1},    {"rectangle, turned 180", nullptr, 180, 1},
                        {"image", "solid.png", 0, 1},    {"image, mirrored", "solid.png", 0, -1},
                        {"image, turned 180", "solid.png", 180, 1}, {"large texels", "texels.png", 0, 1}};
  auto make = [&](const Kind& k, double w, double h) -> std::shared_ptr<engine::DisplayObject> {
    std::shared_ptr<engine::DisplayObject> o;
    if (k.file)
      o = root().make<engine::Image>(k.file, w, h);
    else
      o = root().make<engine::RectShape>(w, h, Color{1, 1, 1, 1});
    o->setRotation(k.rotation);
    o->setXScale(k.xScale);
    return o;
  };
  int w = 0, h = 0;
  // Outside the output counts as left out, so that an edge there asks for nothing.
  auto covered = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && r->pixel(x, y) != OffscreenRenderer::Pixel{0, 0, 0, 255};
  };
  for (auto screenSize : kScreens) {
    std::tie(w, h) = screenSize;
    useRenderer(w, h);
    const auto lb = r->letterbox();
    auto toContentX = [&](double px) { return (px - lb.offsetX) / lb.scale; };
    auto toContentY = [&](double py) { return (py - lb.offsetY) / lb.scale; };
    for (const Kind& k : kinds) {
      SCOPED_TRACE(std::string(k.what) + " at " + std::to_string(w) + "x" + std::to_string(h));
      // A row of tiles: every pixel from the first tile's rounded left edge to the last one's
      // rounded right edge, and none beside.
      std::vector<std::shared_ptr<engine::DisplayObject>> row;
      for (int i = 0; i < 15; ++i) {
        row.push_back(make(k, 32, 32));
        row.back()->setPosition(16 + 32 * i, 160);
      }
      r->draw();
      double x0, y0, x1, y1;
      screen().apply(0, 144, x0, y0);
      screen().apply(480, 176, x1, y1);
      const int l = int(std::floor(x0 + 0.5)), rr = int(std::floor(x1 + 0.5));
      const int t = int(std::floor(y0 + 0.5)), b = int(std::floor(y1 + 0.5));
      int wrong = 0;
      std::string first;
      for (int y : {t - 1, t, (t + b) / 2, b - 1, b})
        for (int x = std::max(0, l - 2); x < std::min(w, rr + 2); ++x)
          if (covered(x, y) != (x >= std::max(l, 0) && x < std::min(rr, w) && y >= t && y < b) && wrong++ == 0)
            first = std::to_string(x) + ", " + std::to_string(y);
      for (int x : {l - 1, l, (l + rr) / 2, rr - 1, rr})
        for (int y = t - 2; y < b + 2; ++y)
          if (covered(x, y) != (x >= std::max(l, 0) && x < std::min(rr, w) && y >= t && y < b) && wrong++ == 0)
            first = std::to_string(x) + ", " + std::to_string(y);
      EXPECT_EQ(wrong, 0) << "the row of tiles, first at " << first;
      for (auto& o : row) o->removeSelf();

      // Past every edge, and just short of the last pixels' centres (its edges 0.4 pixels
      // into the last column and row).
      for (double past : {37.6, -0.4}) {
        auto big = make(k, toContentX(w + past) - toContentX(-past), toContentY(h + past) - toContentY(-past));
        big->setPosition((toContentX(w + past) + toContentX(-past)) / 2, (toContentY(h + past) + toContentY(-past)) / 2);
        r->draw();
        int missing = 0;
        for (int x = 0; x < w; ++x) missing += !covered(x, 0) + !covered(x, h - 1);
        for (int y = 0; y < h; ++y) missing += !covered(0, y) + !covered(w - 1, y);
        EXPECT_EQ(missing, 0) << "pixels of the output's outer columns and rows left out, edges " << past << " past";
        big->removeSelf();
      }
    }
  }
}

// --- on a GPU ---------------------------------------------------------------------------

namespace {

// The GPU's path (bench/gpu_window.h). Content and output are both 320 by 200, so a unit is
// a pixel.
struct GpuFixture : ::testing::Test {
  display_test::AssetsFolder assets;
  engine::Engine e;
  std::unique_ptr<engine::GpuWindow> gpu;
  std::unique_ptr<engine::WindowRenderer> r;
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's GL drivers are unloaded holding allocations that LeakSanitizer then reports
    // from an unknown module, which no suppression can name.
    GTEST_SKIP() << "the system's GL drivers under LeakSanitizer";
#endif
    gpu = std::make_unique<engine::GpuWindow>(320, 200);
    if (!gpu->window) GTEST_SKIP() << "no window on the offscreen video driver: " << SDL_GetError();
    r = std::make_unique<engine::WindowRenderer>(e, gpu->window);
    if (!r->ok() || !r->accelerated()) GTEST_SKIP() << "no accelerated renderer";
    e.stage().setContentSize(320, 200);
    r->setAssetsRoot(assets.root());
  }
  void TearDown() override {
    r.reset();  // before its window
    gpu.reset();
  }
  std::vector<Uint32> picture() {
    std::vector<Uint32> px(320 * 200);
    SDL_RenderReadPixels(r->sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 320 * 4);
    return px;
  }
};

}  // namespace

// However turned, mirrored, large or cut by the output's edges, a quad goes over whole.
TEST_F(GpuFixture, EachQuadGoesOverWhole) {
  assets.write("images/big-halves.png", 1024, 512, [](int x, int) { return x < 512 ? kRed : kBlue; });
  const HostileQuad quads[] = {
      {"in the middle", 160, 100, 1, 0},
      {"mirrored, across the left edge", 0, 100, 3, 0, -1},
      {"turned, across a corner", 0, 0, 4, 30},
      {"huge, turned, past every edge", 150, 90, 300, 30},
      {"large texels, upright, past every edge", 150, 90, 3000, 0},
      {"far off, reaching in turned", -3000, 100, 320, 2},
  };
  for (const auto& q : quads) {
    SCOPED_TRACE(q.what);
    auto img = e.stage().root().make<engine::Image>("big-halves.png", 20, 10);
    img->setPosition(q.x, q.y);
    img->setScale(q.scale * q.xMirror, q.scale * q.yMirror);
    img->setRotation(q.rotation);
    auto rect = e.stage().root().make<engine::RectShape>(20, 10, Color{0, 1, 0, 1});
    rect->setPosition(q.x, q.y);
    rect->setScale(q.scale * q.xMirror, q.scale * q.yMirror);
    rect->setRotation(q.rotation);
    r->draw();
    EXPECT_EQ(r->verticesHanded(), 8u) << "two quads of four corners";
    img->removeSelf();
    rect->removeSelf();
  }
}

// The GPU filters every path alike: a mirrored image is the upright one mirrored, its
// blended texels and all.
TEST_F(GpuFixture, AMirroredImageIsTheUprightOneMirrored) {
  assets.write("images/stripes.png", 8, 4, [](int x, int) { return x % 2 ? kWhite : Rgb{0, 0, 0}; });
  auto upright = e.stage().root().make<engine::Image>("stripes.png", 64, 32);
  upright->setPosition(100, 50);  // pixels 68 to 132 across
  auto mirrored = e.stage().root().make<engine::Image>("stripes.png", 64, 32);
  mirrored->setPosition(220, 50);  // 188 to 252
  mirrored->setXScale(-1);
  e.stage().root().make<engine::RectShape>(320, 200, Color{1, 0, 0, 1})->toBack();  // red behind: no black from a gap
  r->draw();
  const auto px = picture();
  int blended = 0, different = 0;
  for (int y = 36; y < 64; ++y)
    for (int i = 0; i < 64; ++i) {
      const Uint32 a = px[y * 320 + 68 + i], b = px[y * 320 + 252 - 1 - i];
      const int ga = (a >> 8) & 255, gb = (b >> 8) & 255;
      blended += ga > 16 && ga < 240;
      different += std::abs(ga - gb) > 3 || (a >> 16 & 255) != (b >> 16 & 255);
    }
  EXPECT_GT(blended, 0) << "the GPU filters the texels";
  EXPECT_EQ(different, 0);
}

// As an image scrolls out past the left edge, what still shows is what it showed whole,
// within a pixel: each pixel of the cut picture is the whole picture's pixel as many pixels
// to the right as the image moved, or one of that pixel's neighbours.
TEST_F(QuadFixture, AnImageCutAtTheLeftEdgeShowsWhatItShowedWhole) {
  const Facing facings[] = {kFacings[1], kFacings[2], kFacings[3], kFacings[5], kFacings[6]};
  for (auto [w, h] : kScreens) {
    useRenderer(w, h);
    const double scale = r->letterbox().scale, left = -r->letterbox().offsetX / scale;
    for (double size : {12.0, 120.0})
      for (const Facing& f : facings) {
        auto img = root().make<engine::Image>("texels.png", size, size / 2);
        img->setScale(f.xScale, f.yScale);
        img->setRotation(f.rotation);
        const double whole = left + 0.8 * size;  // its centre, the image all inside
        img->setPosition(whole, 160);
        r->draw();
        std::vector<OffscreenRenderer::Pixel> before(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) before[static_cast<std::size_t>(y) * w + x] = r->pixel(x, y);
        for (int moved : {int(0.3 * size * scale), int(0.8 * size * scale), int(1.1 * size * scale)}) {
          SCOPED_TRACE(std::string(f.what) + ", " + std::to_string(int(size)) + " units, moved " + std::to_string(moved) +
                       " pixels, at " + std::to_string(w) + "x" + std::to_string(h));
          img->setPosition(whole - moved / scale, 160);
          r->draw();
          int wrong = 0;
          std::string first;
          for (int y = 1; y + 1 < h; ++y)
            for (int x = 0; x + moved + 1 < w; ++x) {
              const auto p = r->pixel(x, y);
              bool near = false;
              for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                  const int wx = x + moved + dx;
                  near = wx >= 0 && before[static_cast<std::size_t>(y + dy) * w + wx] == p;
                }
              if (!near && wrong++ == 0) first = std::to_string(x) + ", " + std::to_string(y);
            }
          EXPECT_EQ(wrong, 0) << "first at " << first;
        }
        img->removeSelf();
      }
  }
}
