#include "engine/display/renderer.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

#include <cstdlib>
#include <optional>

#include "engine/engine.h"
#include "tests/engine/display/image_files.h"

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
  void useRenderer(int w, int h) {
    r = std::make_unique<OffscreenRenderer>(e, w, h);
    ASSERT_TRUE(r->ok());
    r->setAssetsRoot(assets.root());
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

TEST_F(RenderFixture, TheActivityIndicatorShowsAtTheCentreWhileOnClearOfTheCornersAndEdges) {
  e.stage().setContentSize(490, 320);
  for (auto [w, h] : {std::pair{1136, 640}, {1024, 768}, {2400, 1080}}) {
    useRenderer(w, h);
    auto lit = [&](int x0, int y0, int x1, int y1) {
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          if (r->pixel(x, y).r > 0) ++n;
      return n;
    };
    r->draw();
    EXPECT_EQ(lit(0, 0, w, h), 0);
    e.setActivityIndicator(true);
    r->draw();
    // The ring spans about 23 content units; the middle third of each side holds it all.
    const int all = lit(0, 0, w, h);
    EXPECT_GT(all, 20) << w << "x" << h;
    EXPECT_EQ(lit(w / 3, h / 3, w - w / 3, h - h / 3), all) << w << "x" << h << ": only around the centre";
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
TEST_F(RenderFixture, AFadeDarkensTheWholePictureLeftThenTheOneEntered) {
  e.scenes().registerScene("left", [](engine::Engine& en) { return std::make_unique<SquareScene>(en, Color{1, 1, 1, 1}, std::nullopt); });
  e.scenes().registerScene("entered", [](engine::Engine& en) {
    return std::make_unique<SquareScene>(en, Color{0, 1, 0, 1}, Color{1, 0, 0, 1});
  });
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
      // Copies are scaled smoothly: red and blue blend over a texel on either side.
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
