// The game's own pictures, drawn by the software renderer the screenshots come from and by a
// GPU (SDL's OpenGL renderer on the offscreen video driver): they differ only where the
// GPU's filtering rounds its own way, on the screens where files are drawn larger than
// their pixels as on the widest.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/display/renderer.h"
#include "engine/engine.h"
#include "tests/support/renderer_pictures.h"

namespace {

struct Picture : pictures::Picture {
  std::string noGpu;    // why the GPU's renderer could not be made
  std::string problem;  // the scene was not reached
};

// The scene as a player reaches it: the title a second after start-up, the map and a level
// a little after they are entered (their fades over).
Picture draw(int w, int h, const std::string& scene, bool gpu) {
  game::GameHarness::Options o;
  o.screenWidth = w;
  o.screenHeight = h;
  o.gpu = gpu;
  game::GameHarness harness(o);
  Picture p;
  engine::Renderer* r = harness.drawer();
  if (!r) {
    p.noGpu = harness.gpuProblem();
    return p;
  }
  if (scene == "title") {
    harness.advanceMs(1000);
  } else {
    harness.enterScene(scene == "spc1" ? "spc1" : scene + "load");
    if (!harness.waitForScene(scene, 8000)) {
      p.problem = "never reached " + scene;
      return p;
    }
    harness.advanceMs(500);
  }
  static_cast<pictures::Picture&>(p) = pictures::drawn(*r);
  return p;
}

TEST(RenderersAlike, TheGamesPicturesDifferOnlyWhereTheGpuFilters) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the system's GL drivers under LeakSanitizer";
#endif
  struct Screen {
    int w, h;
  };
  for (Screen s : {Screen{1136, 640}, Screen{2400, 1080}, Screen{2520, 1080}})
    for (const char* scene : {"title", "spc1", "dt1"}) {
      const std::string what = std::string(scene) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
      SCOPED_TRACE(what);
      const Picture gpu = draw(s.w, s.h, scene, true);
      if (!gpu.noGpu.empty()) GTEST_SKIP() << gpu.noGpu;
      ASSERT_TRUE(gpu.problem.empty()) << gpu.problem;
      const Picture soft = draw(s.w, s.h, scene, false);
      ASSERT_TRUE(soft.problem.empty()) << soft.problem;
      ASSERT_EQ(gpu.px.size(), soft.px.size());
      const auto [mean, farShare] = pictures::apart(gpu, soft);
      RecordProperty(what + " mean", std::to_string(mean));
      RecordProperty(what + " far", std::to_string(farShare));
      // Measured: a mean of 0.10 to 1.38 and 0.03 % to 1.49 % far apart (the most on the
      // map, whose outlines lie at half pixels, which a GPU blends and the software
      // renderer rounds to whole ones: its controls, kept a thumb's margin in from the
      // edges, stand at fractions of a pixel at 1136x640); with each texel as it is, at
      // 2400x1080 and 2520x1080, up to 2.29 and 1.67 %.
      EXPECT_LT(mean, pictures::kMeanBound) << "mean difference per pixel, of 255";
      EXPECT_LT(farShare, pictures::kFarBound) << "share of pixels more than 32 of 255 apart";
    }
}

}  // namespace
