#include "engine/render/texture_cache.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/engine.h"
#include "engine/platform/background_worker.h"
#include "tests/engine/render/image_files.h"

namespace {

using display_test::Rgb;
using engine::OffscreenRenderer;

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

bool is(OffscreenRenderer::Pixel p, Rgb c) {
  auto close = [](int a, int b) { return std::abs(a - b) <= 8; };
  return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

struct CacheFixture : ::testing::Test {
  display_test::AssetsFolder assets;
  std::vector<std::string> console;
  engine::Engine e;
  std::unique_ptr<OffscreenRenderer> r;
  void SetUp() override {
    engine::setLogSink([this](const std::string& l) { console.push_back(l); });
    e.stage().setContentSize(100, 50);
    useRenderer(200, 100);
  }
  void TearDown() override { engine::setLogSink({}); }
  void useRenderer(int w, int h) {
    r = std::make_unique<OffscreenRenderer>(e, w, h);
    ASSERT_TRUE(r->ok());
    r->setAssetsRoot(assets.root());
  }
  std::shared_ptr<engine::Image> image(const std::string& file, double x = 50, double y = 25) {
    auto img = e.stage().make<engine::Image>(file, 20, 20);
    img->setPosition(x, y);
    return img;
  }
  OffscreenRenderer::Pixel at(double x, double y) {
    double px, py;
    r->letterbox().toPixels(x, y, px, py);
    return r->pixel(static_cast<int>(px), static_cast<int>(py));
  }
};

TEST_F(CacheFixture, AMissingImageIsAMagentaBoxAndOneConsoleLine) {
  image("nowhere.png");
  for (int i = 0; i < 5; ++i) r->draw();
  EXPECT_TRUE(is(at(50, 25), {255, 0, 255}));
  ASSERT_EQ(console.size(), 1u) << "once per name, not per frame";
  EXPECT_NE(console[0].find("nowhere.png"), std::string::npos) << console[0];
}

TEST_F(CacheFixture, AnUnreadableFileIsReportedAndDrawnAsAPlaceholder) {
  assets.garbage("images/broken.png");
  image("broken.png");
  r->draw();
  r->draw();
  EXPECT_TRUE(is(at(50, 25), {255, 0, 255}));
  ASSERT_EQ(console.size(), 1u);
  EXPECT_NE(console[0].find("broken.png"), std::string::npos);
  EXPECT_NE(console[0].find("unreadable"), std::string::npos) << console[0];
}

TEST_F(CacheFixture, PathsThatLeaveTheAssetsFolderAreRefused) {
  // A file outside the assets folder that a climbing path would reach.
  assets.solid("images/inside.png", 4, 4, kGreen);
  const std::string names[] = {"../outside.png", "images/../../outside.png", "images/../images/inside.png",
                               "/etc/outside.png", assets.root() + "/images/inside.png", "..\\outside.png"};
  for (const auto& n : names) {
    SCOPED_TRACE(n);
    EXPECT_EQ(engine::TextureCache::resolve(assets.root(), n), "");
    console.clear();
    auto img = image(n);
    r->draw();
    r->draw();
    EXPECT_TRUE(is(at(50, 25), {255, 0, 255}));
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find("refused"), std::string::npos) << console[0];
    img->removeSelf();
  }
}

TEST_F(CacheFixture, BareNamesLiveInTheImagesFolderAndPathsUnderTheAssetsRoot) {
  assets.solid("images/button.png", 4, 4, kRed);
  assets.solid("images/tiles/player/hrun_1.png", 4, 4, kBlue);
  assets.solid("documents/tiles/ground.jpg", 8, 8, kGreen);
  EXPECT_EQ(engine::TextureCache::resolve("/a", "button.png"), "/a/images/button.png");
  EXPECT_EQ(engine::TextureCache::resolve("/a", "images/tiles/x.png"), "/a/images/tiles/x.png");
  image("button.png", 20, 25);
  image("images/tiles/player/hrun_1.png", 50, 25);
  image("documents/tiles/ground.jpg", 80, 25);
  r->draw();
  EXPECT_TRUE(console.empty()) << console.front();
  EXPECT_TRUE(is(at(20, 25), kRed));
  EXPECT_TRUE(is(at(50, 25), kBlue));
  EXPECT_TRUE(is(at(80, 25), kGreen)) << "JPEG";
}

TEST_F(CacheFixture, SuffixedFilesAreChosenByTheContentScale) {
  assets.solid("images/both.png", 10, 10, kRed);
  assets.solid("images/both-hd.png", 20, 20, kBlue);
  assets.solid("images/plainonly.png", 10, 10, kRed);
  assets.solid("images/hdonly-hd.png", 20, 20, kBlue);
  assets.solid("images/standin-hd.png", 20, 20, kBlue);
  // The page's stand-in for a plain file still to come: empty.
  std::ofstream(assets.root() + "/images/standin.png");
  const std::vector<engine::ImageSuffix> twoRows{{"-hd", 2.0}, {"", 1.5}}, oneRow{{"-hd", 1.5}};
  struct Case {
    const char* what;
    int w, h;  // renderer size for content 100 by 50
    const std::vector<engine::ImageSuffix>* table;
    const char* file;
    Rgb want;
  } cases[] = {
      {"scale 2 reaches -hd at 2", 200, 100, &twoRows, "both.png", kBlue},
      {"scale 1.5 stays plain", 150, 75, &twoRows, "both.png", kRed},
      {"scale 1.5 reaches -hd at 1.5", 150, 75, &oneRow, "both.png", kBlue},
      {"scale 1 stays plain", 100, 50, &oneRow, "both.png", kRed},
      {"no -hd file: plain", 200, 100, &twoRows, "plainonly.png", kRed},
      {"no table: plain", 400, 200, nullptr, "both.png", kRed},
      {"scale 1, no plain file: the -hd one shrunk", 100, 50, &twoRows, "hdonly.png", kBlue},
      {"scale 1, an empty plain file: the -hd one shrunk", 100, 50, &oneRow, "standin.png", kBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e.stage().setImageSuffixes(c.table ? *c.table : std::vector<engine::ImageSuffix>{});
    useRenderer(c.w, c.h);
    auto img = image(c.file);
    r->draw();
    EXPECT_TRUE(is(at(50, 25), c.want));
    img->removeSelf();
  }
  EXPECT_TRUE(console.empty());
}

TEST_F(CacheFixture, ASheetFrameIsCutTheSameFromTheSuffixedFile) {
  // Two frames side by side; the -hd sheet has twice the pixels.
  assets.write("images/sheet.png", 20, 10, [](int x, int) { return x < 10 ? kRed : kGreen; });
  assets.write("images/sheet-hd.png", 40, 20, [](int x, int) { return x < 20 ? kRed : kBlue; });
  e.stage().setImageSuffixes({{"-hd", 2.0}});
  auto img = image("sheet.png");
  img->setSource({10, 0, 10, 10});
  r->draw();
  EXPECT_TRUE(is(at(43, 18), kBlue));
  EXPECT_TRUE(is(at(57, 32), kBlue));
  useRenderer(100, 50);  // below the -hd scale
  r->draw();
  EXPECT_TRUE(is(at(43, 18), kGreen));
  EXPECT_TRUE(is(at(57, 32), kGreen));
}

TEST_F(CacheFixture, ATextureIsLoadedOnceAndFreedWhenNothingNamesIt) {
  assets.solid("images/a.png", 4, 4, kRed);
  assets.solid("images/b.png", 4, 4, kBlue);
  auto a1 = image("a.png", 20, 25), a2 = image("a.png", 50, 25), b = image("b.png", 80, 25);
  for (int i = 0; i < 3; ++i) r->draw();
  EXPECT_EQ(r->textures().loadCount(), 2);
  EXPECT_EQ(r->textures().size(), 2u);

  b->setVisible(false);  // hidden still counts as in use
  a1->removeSelf();
  e.requestCollect();
  e.endOfEvent();
  EXPECT_EQ(r->textures().size(), 2u);

  a2->removeSelf();
  e.requestCollect();
  e.endOfEvent();
  EXPECT_FALSE(r->textures().loaded("a.png"));
  EXPECT_TRUE(r->textures().loaded("b.png"));

  image("a.png");
  r->draw();
  EXPECT_EQ(r->textures().loadCount(), 3) << "loaded again once needed again";
}

// The file follows the content scale the frame is drawn at, as a window is put in full
// screen and back, and the texture keeps the file's own pixels: a scale that takes the same
// file loads nothing, however much larger than its pixels it draws the file.
TEST_F(CacheFixture, TheFileFollowsTheContentScaleAndKeepsItsPixels) {
  assets.solid("images/face.png", 20, 10, kRed);
  assets.solid("images/face-hd.png", 40, 20, kBlue);
  const std::vector<engine::ImageSuffix> table{{"-hd", 2.0}, {"", 1.5}};
  struct Step {
    double scale;
    const char* file;
    int width, loads;  // the texture's width; loads from disk so far
  };
  const Step steps[] = {
      {1.0, "face.png", 20, 1},     {0.5, "face.png", 20, 1},     {1.7, "face.png", 20, 1},
      {2.0, "face-hd.png", 40, 2},  {3.4, "face-hd.png", 40, 2},  {1.0, "face.png", 20, 3},
  };
  auto& cache = r->textures();
  for (const Step& s : steps) {
    SCOPED_TRACE("scale " + std::to_string(s.scale));
    const auto* t = cache.get("face.png", s.scale, table);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->path.substr(t->path.find_last_of('/') + 1), s.file);
    EXPECT_EQ(t->width, s.width);
    EXPECT_EQ(t->height, s.width / 2);
    EXPECT_EQ(cache.loadCount(), s.loads);
    EXPECT_EQ(cache.size(), 1u);
  }
  EXPECT_TRUE(console.empty());
}

// A file drawn larger than itself is filtered, not blocks of texels: upright, as SDL's
// software renderer scales a copy, from the file's own pixels; mirrored or turned (drawn as
// triangles, which take the nearest texel) from a texture enlarged once for that size.
TEST_F(CacheFixture, AFileDrawnLargerThanItselfIsFilteredOnEveryPath) {
  assets.write("images/ramp.png", 4, 4, [](int x, int) { return x < 2 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; });
  struct Case {
    const char* what;
    double rotation, xScale;
    bool enlarged;
  };
  const Case cases[] = {
      {"upright", 0, 1, false},
      {"mirrored", 0, -1, true},
      {"turned a little", 3, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r->textures().clear();
    auto img = image("ramp.png", 50, 25);
    img->setSize(40, 40);  // 20 pixels a texel
    img->setRotation(c.rotation);
    img->setXScale(c.xScale);
    r->draw();
    const auto* t = r->textures().get("ramp.png", r->letterbox().scale, e.stage().imageSuffixes());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width > 4, c.enlarged) << "texture " << t->width << " wide";
    // Across the middle, from black to white in many steps rather than one.
    std::set<int> levels;
    for (double x = 40; x < 60; x += 0.5) levels.insert(at(x, 25).r);
    EXPECT_GT(levels.size(), 10u);
    const int enlargements = r->textures().enlargeCount();
    for (int i = 0; i < 3; ++i) r->draw();
    EXPECT_EQ(r->textures().enlargeCount(), enlargements) << "once, not every frame";
    img->removeSelf();
  }
}

TEST_F(CacheFixture, APalettedFilesClearColourStaysClearWhenDrawnLarger) {
  // Read with a colour key, which the software renderer's textures turn into alpha.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 8, SDL_PIXELFORMAT_INDEX8);
  const SDL_Color colours[2] = {{255, 0, 0, 255}, {0, 255, 0, 0}};
  SDL_SetPaletteColors(s->format->palette, colours, 0, 2);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) static_cast<Uint8*>(s->pixels)[y * s->pitch + x] = x < 2 ? 0 : 1;
  IMG_SavePNG(s, (assets.root() + "/images/half.png").c_str());
  SDL_FreeSurface(s);
  auto under = e.stage().make<engine::RectShape>(40, 40, engine::Color{0, 0, 1, 1});
  under->setPosition(50, 25);
  auto img = image("half.png", 50, 25);
  img->setSize(40, 40);
  r->draw();
  EXPECT_TRUE(is(at(35, 25), kRed));
  EXPECT_TRUE(is(at(65, 25), kBlue)) << "the clear half lets what is under it show";
}

// A small file drawn far larger than itself (a soft cloud stretched over the sky, a sprite
// scaled up) is resampled again for that size: its edge is a ramp, not a block of texels.
TEST_F(CacheFixture, AFileDrawnFarLargerThanItselfIsResampledForThatSize) {
  assets.write("images/ramp.png", 4, 4, [](int x, int) { return x < 2 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; });
  auto img = image("ramp.png", 50, 25);
  img->setSize(80, 40);  // 40 pixels a texel
  r->draw();
  const auto* t = r->textures().enlarge("ramp.png", 1, 1);
  ASSERT_NE(t, nullptr);
  EXPECT_GE(t->width, 100) << "resampled for the size drawn";
  EXPECT_EQ(r->textures().loadCount(), 1);
  // Across the middle, from black to white in many steps rather than one.
  std::set<int> levels;
  for (double x = 30; x < 70; x += 0.5) levels.insert(at(x, 25).r);
  EXPECT_GT(levels.size(), 20u);
  const int resampled = r->textures().enlargeCount();
  for (int i = 0; i < 3; ++i) r->draw();
  EXPECT_EQ(r->textures().enlargeCount(), resampled) << "once, not every frame";

  // A band stretched across (and mirrored, so drawn as triangles): about the pixels it
  // covers, not a square of its width.
  assets.solid("images/band.png", 16, 16, kBlue);
  auto band = image("band.png", 50, 45);
  band->setSize(90, 5);  // 180 by 10 pixels
  band->setXScale(-1);
  r->draw();
  const auto* b = r->textures().enlarge("band.png", 1, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_GE(b->width, 170);
  EXPECT_LE(b->height, 40);

  // Asked to grow far past the bound, and then further along one side: within it still.
  for (auto [across, down] : {std::pair{400.0, 400.0}, {800.0, 1.0}}) {
    const auto* big = r->textures().enlarge("band.png", across, down);
    ASSERT_NE(big, nullptr);
    EXPECT_LE(double(big->width) * big->height, engine::TextureCache::kMostPixels) << across << " by " << down;
  }
}

// The same through the renderer: the window grows past the -hd scale and the frame draws
// the -hd file, and back.
TEST_F(CacheFixture, AWindowThatGrowsDrawsTheFilesOfItsNewScale) {
  assets.solid("images/face.png", 20, 20, kRed);
  assets.solid("images/face-hd.png", 40, 40, kBlue);
  e.stage().setImageSuffixes({{"-hd", 2.0}, {"", 1.5}});
  auto img = image("face.png");
  for (auto [content, want] : {std::pair{200, kRed}, {100, kBlue}, {200, kRed}}) {
    e.stage().setContentSize(content, content / 2);  // 200 by 100 pixels: scale 1 or 2
    img->setPosition(content / 2.0, content / 4.0);
    r->draw();
    EXPECT_TRUE(is(at(content / 2.0, content / 4.0), want)) << "content " << content;
  }
}

// A lost device takes its textures with it: the next frame loads again what it draws, and
// looks as the frame before.
TEST_F(CacheFixture, AResetDeviceLoadsItsTexturesAgain) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  assets.write("images/a.png", 10, 10, [](int x, int) { return x < 5 ? kRed : kGreen; });
  assets.solid("images/b.png", 4, 4, kBlue);
  image("a.png", 30, 25);
  image("b.png", 70, 25);
  auto frame = [&] {
    std::vector<OffscreenRenderer::Pixel> px;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) px.push_back(r->pixel(x, y));
    return px;
  };
  for (Uint32 type : {Uint32(SDL_RENDER_DEVICE_RESET), Uint32(SDL_RENDER_TARGETS_RESET)}) {
    SCOPED_TRACE(type == SDL_RENDER_DEVICE_RESET ? "device reset" : "targets reset");
    r->draw();
    const auto before = frame();
    const int loads = r->textures().loadCount();
    SDL_Event ev{};
    ev.type = type;
    SDL_PushEvent(&ev);
    SDL_FlushEvent(type);
    r->draw();
    EXPECT_EQ(r->textures().loadCount(), loads + 2) << "both images loaded again";
    EXPECT_TRUE(frame() == before);
    r->draw();
    EXPECT_EQ(r->textures().loadCount(), loads + 2) << "once";
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// A window resized to a size that takes other files draws on with the textures it has and
// replaces them a budget's worth a frame, one at the least. Through a software window (the
// dummy video driver), whose size can change. Each face is red in its plain file and blue in
// its -hd one; one is mirrored (drawn as triangles), one is a sheet's second frame.
struct WindowSwapFixture : ::testing::Test {
  display_test::AssetsFolder assets;
  engine::Engine e;
  SDL_Window* window = nullptr;
  std::unique_ptr<engine::WindowRenderer> r;
  std::vector<std::shared_ptr<engine::Image>> faces;
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    window = SDL_CreateWindow("swap", 0, 0, 100, 50, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    r = std::make_unique<engine::WindowRenderer>(e, window);
    ASSERT_TRUE(r->ok());
    r->setAssetsRoot(assets.root());
    r->textures().setReplaceBudget(0);
    e.stage().setContentSize(100, 50);
    e.stage().setImageSuffixes({{"-hd", 2.0}, {"", 1.5}});
    for (const char* name : {"a.png", "b.png", "d.png", "late.png"}) face(name);
    assets.write("images/c.png", 32, 16, [](int x, int) { return x < 16 ? kGreen : kRed; });
    assets.write("images/c-hd.png", 64, 32, [](int x, int) { return x < 32 ? kGreen : kBlue; });
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
      faces.push_back(e.stage().make<engine::Image>(name, 16, 16));
      faces.back()->setPosition(12 + 25 * static_cast<double>(faces.size() - 1), 14);
    }
    faces[1]->setXScale(-1);
    faces[2]->setSource({16, 0, 16, 16});
  }
  void TearDown() override {
    faces.clear();
    r.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void face(const std::string& name) {
    assets.solid("images/" + name, 16, 16, kRed);
    assets.solid("images/" + engine::TextureCache::withSuffix(name, "-hd"), 32, 32, kBlue);
  }
  void resize(int w, int h) {
    SDL_SetWindowSize(window, w, h);
    SDL_PumpEvents();
  }
  OffscreenRenderer::Pixel at(int x, int y) {
    Uint32 v = 0;
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(r->sdl(), &one, SDL_PIXELFORMAT_ARGB8888, &v, 4);
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255};
  }
  // Each image whole in one colour, its centre's and its corners': 'r'ed or 'b'lue, else '?'.
  std::string colours() {
    std::string out;
    for (const auto& img : faces) {
      char seen = 0;
      for (auto [dx, dy] : {std::pair{0.0, 0.0}, {-6.5, -6.5}, {6.5, -6.5}, {-6.5, 6.5}, {6.5, 6.5}}) {
        double px, py;
        r->letterbox().toPixels(img->x() + dx, img->y() + dy, px, py);
        const auto p = at(static_cast<int>(px), static_cast<int>(py));
        const char c = is(p, kRed) ? 'r' : is(p, kBlue) ? 'b' : '?';
        seen = seen == 0 || seen == c ? c : '?';
      }
      out += seen;
    }
    return out;
  }
  // The window's picture is the one an off-screen renderer of its size draws, which loads
  // every file at once.
  void expectLaunchedPicture() {
    const int w = r->outputWidth(), h = r->outputHeight();
    OffscreenRenderer off(e, w, h);
    off.setAssetsRoot(assets.root());
    off.draw();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const auto want = off.pixel(x, y), got = at(x, y);
        ASSERT_TRUE(std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.b - want.b) <= 1)
            << "at " << x << "," << y << " of " << w << "x" << h;
      }
  }
};

TEST_F(WindowSwapFixture, AResizeThatTakesOtherFilesReplacesThemWithinTheBudgetAFrame) {
  namespace budget = engine::platform::frame_budget;
  struct Case {
    const char* what;
    double budget;  // negative: the frame's one budget, its pass begun `ago`
    std::chrono::milliseconds ago;
    std::vector<std::string> frames;  // the faces' colours, a frame after another from the resize
    std::size_t building = 0;         // of those, the first so many build a part of a scene
  };
  const auto ms20 = std::chrono::milliseconds(20);
  const Case cases[] = {
      {"nothing to spare: one a frame", 0, {}, {"brrr", "bbrr", "bbbr", "bbbb"}},
      {"time to spare: all at once", 1e9, {}, {"bbbb"}},
      {"the frame's budget, none of it left: one a frame", -1, ms20, {"brrr", "bbrr", "bbbr", "bbbb"}},
      {"none left, frames that build a part: none in those", -1, ms20, {"rrrr", "rrrr", "brrr", "bbrr", "bbbr", "bbbb"}, 2},
  };
  auto& cache = r->textures();
  auto draw = [&](const Case& c, bool building = false) {
    budget::beginPass(budget::Clock::now() - c.ago);
    if (building) budget::buildsPart();
    r->draw();
    budget::endPass();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cache.clear();
    if (c.budget < 0)
      cache.useFrameBudget();
    else
      cache.setReplaceBudget(c.budget);
    resize(100, 50);
    draw(c);
    ASSERT_EQ(colours(), "rrrr");
    const int loads = cache.loadCount();
    resize(200, 100);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      draw(c, i < c.building);
      const auto replaced = static_cast<int>(std::count(c.frames[i].begin(), c.frames[i].end(), 'b'));
      EXPECT_EQ(colours(), c.frames[i]) << "frame " << i;
      EXPECT_EQ(cache.loadCount(), loads + replaced) << "frame " << i;
      EXPECT_EQ(cache.waiting(), 4u - replaced) << "frame " << i;
      EXPECT_EQ(cache.size(), 4u);
    }
    r->draw();
    EXPECT_EQ(cache.loadCount(), loads + 4) << "each once";
    EXPECT_EQ(cache.enlargeCount(), 0) << "the mirrored face, drawn larger than its old file, is not enlarged";
    // Each texture, and its texels kept beside it for the software renderer.
    EXPECT_EQ(cache.bytes(), 2 * 4u * (3 * 32 * 32 + 64 * 32)) << "the old textures freed";
    expectLaunchedPicture();
  }
}

TEST_F(WindowSwapFixture, ANameFirstAskedForDuringTheSwapLoadsItsNewFileAtOnce) {
  r->draw();
  resize(200, 100);
  r->draw();
  ASSERT_EQ(colours(), "brrr");
  const int loads = r->textures().loadCount();
  faces.push_back(e.stage().make<engine::Image>("late.png", 16, 16));
  faces.back()->setPosition(50, 38);
  r->draw();
  EXPECT_EQ(colours(), "bbrrb");
  EXPECT_EQ(r->textures().loadCount(), loads + 2) << "the new name, and one replaced as before";
  for (int i = 0; i < 2; ++i) r->draw();
  EXPECT_EQ(colours(), "bbbbb");
  expectLaunchedPicture();
}

// The next scene's files loaded ahead: only in a frame with budget left, the decode alone,
// the rest after it; then its first draw loads nothing.
TEST_F(WindowSwapFixture, ANameLoadedAheadWaitsForAFrameWithBudgetLeft) {
  namespace budget = engine::platform::frame_budget;
  auto& cache = r->textures();
  cache.useFrameBudget();
  const auto& suffixes = e.stage().imageSuffixes();
  r->draw();
  budget::beginPass(budget::Clock::now() - std::chrono::milliseconds(20));
  EXPECT_FALSE(cache.loadAhead("late.png", 1, suffixes)) << "no time left in this frame";
  EXPECT_EQ(cache.loadingAhead(), 0u);
  budget::endPass();
  budget::beginFrame();
  EXPECT_FALSE(cache.loadAhead("late.png", 1, suffixes)) << "decoded: the rest in the frames after";
  EXPECT_EQ(cache.loadingAhead(), 1u);
  budget::beginFrame();
  EXPECT_TRUE(cache.loadAhead("late.png", 1, suffixes));
  EXPECT_TRUE(cache.loaded("late.png"));
  const int loads = cache.loadCount();
  faces.push_back(e.stage().make<engine::Image>("late.png", 16, 16));
  faces.back()->setPosition(50, 38);
  r->draw();
  EXPECT_EQ(cache.loadCount(), loads) << "its first draw loads nothing";
  EXPECT_EQ(colours(), "rrrrr");
}

// Back to the size before halfway through: the textures not yet replaced have the right
// files already, and those replaced load their old ones again.
TEST_F(WindowSwapFixture, AResizeBackDuringTheSwapEndsWithTheFilesOfThatSize) {
  auto& cache = r->textures();
  r->draw();
  resize(200, 100);
  for (int i = 0; i < 2; ++i) r->draw();
  ASSERT_EQ(colours(), "bbrr");
  const int loads = cache.loadCount();
  resize(100, 50);
  r->draw();
  EXPECT_EQ(colours(), "rbrr");
  EXPECT_EQ(cache.loadCount(), loads + 1);
  r->draw();
  EXPECT_EQ(colours(), "rrrr");
  r->draw();
  EXPECT_EQ(cache.loadCount(), loads + 2) << "only the two replaced load again";
  EXPECT_EQ(cache.waiting(), 0u);
  expectLaunchedPicture();
}

}  // namespace

namespace {
// A cache of its own on a software renderer of a surface, so that a texture drawn whole at
// its size can be read back pixel for pixel.
struct DirectCache {
  SDL_Surface* target;
  SDL_Renderer* sdl;
  engine::TextureCache cache;
  DirectCache(const std::string& root, bool smooth, int w, int h)
      : target(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        sdl(SDL_CreateSoftwareRenderer(target)),
        cache(sdl, root, smooth) {}
  ~DirectCache() {
    cache.clear();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
  }
  std::vector<Uint32> drawn(const engine::TextureCache::Texture& t) {
    SDL_SetRenderDrawColor(sdl, 10, 20, 30, 255);
    SDL_RenderClear(sdl);
    const SDL_Rect whole{0, 0, t.width, t.height};
    SDL_RenderCopy(sdl, t.texture, nullptr, &whole);
    SDL_RenderFlush(sdl);
    std::vector<Uint32> out;
    for (int y = 0; y < target->h; ++y)
      for (int x = 0; x < target->w; ++x)
        out.push_back(static_cast<const Uint32*>(target->pixels)[y * (target->pitch / 4) + x]);
    return out;
  }
};
}  // namespace

namespace {
// The most any channel of a pixel differs between two pictures of one size.
int mostApart(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
  int most = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      most = std::max(most, std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)));
  return a.size() == b.size() ? most : 255;
}

// A browser's decoder as the cache meets it: the file's RGBA pixels ready at the first look,
// each take's rows counted.
struct StandInDecoder {
  std::map<int, SDL_Surface*> decoded;
  int next = 1, mostRows = 0, takes = 0;
  ~StandInDecoder() {
    for (auto& [t, s] : decoded) SDL_FreeSurface(s);
  }
  engine::TextureCache::DecoderBeside beside() {
    return {[this](const std::string& file) {
              SDL_Surface* f = IMG_Load(file.c_str());
              if (!f) return 0;
              decoded[next] = SDL_ConvertSurfaceFormat(f, SDL_PIXELFORMAT_RGBA32, 0);
              SDL_FreeSurface(f);
              return next++;
            },
            [this](int t, int& w, int& h) {
              if (!decoded.count(t)) return -1;
              w = decoded[t]->w;
              h = decoded[t]->h;
              return 1;
            },
            [this](int t, void* into, int first, int rows) {
              SDL_Surface* s = decoded.at(t);
              for (int y = first; y < first + rows; ++y)
                std::memcpy(static_cast<Uint8*>(into) + y * s->w * 4, static_cast<Uint8*>(s->pixels) + y * s->pitch, s->w * 4);
              mostRows = std::max(mostRows, rows);
              ++takes;
              return true;
            },
            [this](int t) {
              if (!decoded.count(t)) return;
              SDL_FreeSurface(decoded[t]);
              decoded.erase(t);
            }};
  }
};
}  // namespace

// The next scene's picture loaded ahead a piece at a time (no time to spare: one piece a
// call) is the picture a whole load gives, texel for texel, whatever the file's format and
// whichever renderer keeps it, decoded here or by a decoder beside the game (its pixels
// taken a strip a piece); asked for halfway, the rest is done at once.
TEST(TextureCacheAhead, APictureLoadedInPiecesIsThePictureAWholeLoadGives) {
  namespace budget = engine::platform::frame_budget;
  display_test::AssetsFolder assets;
  constexpr int kW = 300, kH = 500;  // several strips of each kind
  assets.writeRgba("images/clear.png", kW, kH, [](int x, int y) {
    const auto a = static_cast<std::uint8_t>((x / 7 + y / 5) % 3 == 0 ? 0 : (x * 3 + y) % 256);
    return display_test::Rgba{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, a};
  });
  assets.write("images/opaque.png", kW, kH, [](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x ^ y)};
  });
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 8, SDL_PIXELFORMAT_INDEX8);
    const SDL_Color colours[2] = {{255, 0, 0, 255}, {0, 255, 0, 0}};
    SDL_SetPaletteColors(s->format->palette, colours, 0, 2);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) static_cast<Uint8*>(s->pixels)[y * s->pitch + x] = (x / 10 + y / 10) % 2;
    IMG_SavePNG(s, (assets.root() + "/images/paletted.png").c_str());
    SDL_FreeSurface(s);
  }
  const std::vector<engine::ImageSuffix> suffixes;
  for (const bool smooth : {false, true})
    for (const char* name : {"clear.png", "opaque.png", "paletted.png"})
      for (const int askedAfter : {-1, 3})
        for (const bool besideTheGame : {false, true}) {
          SCOPED_TRACE(std::string(name) + (smooth ? ", a GPU's way" : ", the software renderer's way") +
                       (besideTheGame ? ", decoded beside the game" : "") + (askedAfter < 0 ? "" : ", asked for after 3 pieces"));
          DirectCache whole(assets.root(), smooth, kW, kH), ahead(assets.root(), smooth, kW, kH);
          const auto* wanted = whole.cache.get(name, 1, suffixes);
          ASSERT_NE(wanted, nullptr);
          ahead.cache.useFrameBudget();
          StandInDecoder decoder;
          if (besideTheGame) ahead.cache.useDecoderBeside(decoder.beside());
          int pieces = 0;
          bool done = false;
          while (!done && pieces < 1000 && pieces != askedAfter) {
            // The decode in a frame with time for it, the rest in frames with none to spare.
            budget::beginPass(budget::Clock::now() - std::chrono::milliseconds(pieces == 0 ? 0 : 20));
            done = ahead.cache.loadAhead(name, 1, suffixes);
            budget::endPass();
            ++pieces;
          }
          const int loads = ahead.cache.loadCount();
          if (besideTheGame) {
            EXPECT_EQ(decoder.mostRows, engine::TextureCache::kStripPixels / kW) << "taken a strip a piece";
            EXPECT_EQ(decoder.takes, askedAfter < 0 ? 3 : 2);
          }
          if (askedAfter < 0) {
            EXPECT_TRUE(done);
            EXPECT_GT(pieces, 4) << "decoded, then in strips";
            EXPECT_TRUE(ahead.cache.loaded(name));
          } else {
            EXPECT_FALSE(done);
            EXPECT_FALSE(ahead.cache.loaded(name));
            EXPECT_EQ(ahead.cache.loadingAhead(), 1u);
          }
          const auto* got = ahead.cache.get(name, 1, suffixes);
          ASSERT_NE(got, nullptr);
          EXPECT_EQ(ahead.cache.loadCount(), askedAfter < 0 ? loads : loads + 1) << "loaded once";
          EXPECT_EQ(ahead.cache.loadingAhead(), 0u);
          EXPECT_EQ(got->width, kW);
          EXPECT_EQ(got->readable(), wanted->readable());
          if (wanted->readable()) {
            EXPECT_TRUE(*got->texels == *wanted->texels);
            EXPECT_EQ(got->opaque, wanted->opaque);
          }
          // SDL's software blend rounds a texture of the browser's byte order by a step or two
          // apart from one of its own: a row out of place would be far more.
          const int within = besideTheGame && smooth ? 2 : 0;
          EXPECT_LE(mostApart(ahead.drawn(*got), whole.drawn(*wanted)), within);
          if (besideTheGame) {
            EXPECT_EQ(decoder.takes, 3) << "the rest taken, not decoded again";
            EXPECT_TRUE(decoder.decoded.empty()) << "every ticket forgotten";
          }
        }
}

// What is under way goes with the names no longer wanted, and a file that cannot be read
// is left to the draw that reports it.
TEST(TextureCacheAhead, ALoadUnderWayEndsWithItsNameAndAnUnreadableFileIsLeftToTheDraw) {
  namespace budget = engine::platform::frame_budget;
  display_test::AssetsFolder assets;
  assets.solid("images/big.png", 400, 400, kRed);
  assets.garbage("images/bad.png");
  DirectCache c(assets.root(), true, 8, 8);
  c.cache.useFrameBudget();
  const std::vector<engine::ImageSuffix> suffixes;
  c.cache.get("big.png", 1, suffixes);
  c.cache.clear();
  budget::beginPass(budget::Clock::now());
  EXPECT_FALSE(c.cache.loadAhead("big.png", 1, suffixes));
  EXPECT_EQ(c.cache.loadingAhead(), 1u);
  c.cache.keepOnly({"other.png"});
  EXPECT_EQ(c.cache.loadingAhead(), 0u);
  budget::endPass();
  budget::beginPass(budget::Clock::now());
  EXPECT_TRUE(c.cache.loadAhead("bad.png", 1, suffixes)) << "nothing to wait for";
  EXPECT_TRUE(c.cache.loadAhead("bad.png", 1, suffixes));
  EXPECT_FALSE(c.cache.aheadWorked()) << "not decoded again in every frame";
  budget::endPass();
  EXPECT_FALSE(c.cache.loaded("bad.png"));
  EXPECT_EQ(c.cache.loadingAhead(), 0u);
  EXPECT_EQ(c.cache.get("bad.png", 1, suffixes), nullptr);
}
