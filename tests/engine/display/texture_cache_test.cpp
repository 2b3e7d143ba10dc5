/*
 * Draws images with an offscreen renderer and reads pixels back to check how an image's name
 * becomes a file, which variant of the file is used, and when its texture is loaded and let go. A
 * test writes its own picture files, puts images on the engine's stage, draws, then judges by
 * pixel colour, by the log lines caught in `console` or by the cache's counters. Suffix tables
 * belong to the stage, while the scale they are compared with comes from the renderer's size, so
 * tests change either one to move between variants.
 */
#include "engine/display/texture_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/display/renderer.h"
#include "engine/engine.h"
#include "tests/engine/display/image_files.h"

namespace {

using display_test::Rgb;
using engine::OffscreenRenderer;

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

bool is(OffscreenRenderer::Pixel p, Rgb c) {
  auto close = [](int a, int b) { return std::abs(a - b) <= 8; };
  return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

// Members are destroyed in reverse order, so the renderer goes before the engine it was built on.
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
  // The sink holds `this`; left in place, a later log line would be pushed into a destroyed
  // vector.
  void TearDown() override { engine::setLogSink({}); }
  void useRenderer(int w, int h) {
    r = std::make_unique<OffscreenRenderer>(e, w, h);
    // A failed ASSERT leaves only this function: a test that calls it directly carries on, with no
    // assets root set.
    ASSERT_TRUE(r->ok());
    r->setAssetsRoot(assets.root());
  }
  // The stage keeps the image, so callers may drop the result. By default it covers 40..60 by
  // 15..35, around the point most tests sample.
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
  // The file exists here, so the wording must tell a failed decode from a missing file.
  EXPECT_NE(console[0].find("unreadable"), std::string::npos) << console[0];
}

TEST_F(CacheFixture, PathsThatLeaveTheAssetsFolderAreRefused) {
  // A file outside the assets folder that a climbing path would reach.
  assets.solid("images/inside.png", 4, 4, kGreen);
  // Two of these names end at inside.png, which exists: refusal goes by how the name is written,
  // not by where it lands. Were one let through, the box would be green.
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
    // Every name draws at the same spot, so a box left behind could supply the magenta for the
    // next one.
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
  // The message is evaluated only on failure, when there is a line for front() to return.
  EXPECT_TRUE(console.empty()) << console.front();
  EXPECT_TRUE(is(at(20, 25), kRed));
  EXPECT_TRUE(is(at(50, 25), kBlue));
  EXPECT_TRUE(is(at(80, 25), kGreen)) << "JPEG";
}

TEST_F(CacheFixture, SuffixedFilesAreChosenByTheContentScale) {
  assets.solid("images/both.png", 10, 10, kRed);
  assets.solid("images/both-hd.png", 20, 20, kBlue);
  assets.solid("images/plainonly.png", 10, 10, kRed);
  // Scale is width over 100, so 150 pixels give 1.5: short of 2 in twoRows, which falls to the
  // plain row, but enough for -hd in oneRow.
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A case without a table sets an empty one, or the previous case's rows would still apply.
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
  // The rectangle is in the plain file's pixels: 10..20 across must become 20..40 in the -hd
  // sheet. Used unscaled it would cut red from the first frame. The second frames differ in colour
  // to show which file was read.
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
  // One user of a.png goes, but a2 still names it, so both textures stay.
  a1->removeSelf();
  e.requestCollect();
  e.endOfEvent();
  EXPECT_EQ(r->textures().size(), 2u);

  // The test still holds a1 and a2, so being off the stage is what frees the texture, not the end
  // of the last handle.
  a2->removeSelf();
  e.requestCollect();
  e.endOfEvent();
  EXPECT_FALSE(r->textures().loaded("a.png"));
  EXPECT_TRUE(r->textures().loaded("b.png"));

  image("a.png");
  r->draw();
  // loadCount is a running total that freeing does not lower: two first loads and one reload make
  // 3.
  EXPECT_EQ(r->textures().loadCount(), 3) << "loaded again once needed again";
}

}  // namespace
