// The game's own pictures, drawn by the software renderer the screenshots come from and by a
// GPU (SDL's OpenGL renderer on the offscreen video driver): they differ only where the
// GPU's filtering rounds its own way, on the screens where files are drawn larger than
// their pixels as on the widest.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/render/renderer.h"
#include "engine/engine.h"
#include "levels/register_levels.h"
#include "tests/support/level_printer.h"
#include "tests/support/renderer_pictures.h"
#include "tests/support/run_frames.h"
#include "tools/levelshots/level_shots.h"
#include "tools/scenario/scenario.h"

namespace {

struct Picture : pictures::Picture {
  std::string noGpu;    // why the GPU's renderer could not be made
  std::string problem;  // the scene was not reached
};

// The picture a game on this screen draws once `reach` has brought it to its moment (reach
// says what went wrong; empty when it got there).
Picture drawnAt(int w, int h, bool gpu, const std::function<std::string(game::GameHarness&)>& reach) {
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
  p.problem = reach(harness);
  if (p.problem.empty()) static_cast<pictures::Picture&>(p) = pictures::drawn(*r);
  return p;
}

// The scene as a player reaches it: the title a second after start-up, the map and a level
// a little after they are entered (their fades over).
Picture draw(int w, int h, const std::string& scene, bool gpu) {
  return drawnAt(w, h, gpu, [&](game::GameHarness& harness) -> std::string {
    if (scene == "title") {
      harness.advanceMs(1000);
      return "";
    }
    harness.enterScene(scene == "spc1" ? "spc1" : scene + "load");
    if (!harness.waitForScene(scene, 8000)) return "never reached " + scene;
    harness.advanceMs(500);
    return "";
  });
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

// Screens of the kind the team looks at, besides the three above.
constexpr std::pair<int, int> kScreens[] = {{1136, 640}, {2400, 1080}};

void expectAlike(const pictures::Picture& gpu, const pictures::Picture& soft, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(gpu.px.size(), soft.px.size());
  const auto plain = pictures::apart(gpu, soft);
  ::testing::Test::RecordProperty(what + " mean", std::to_string(plain.mean));
  ::testing::Test::RecordProperty(what + " far", std::to_string(plain.farShare));
  const auto [mean, farShare] = pictures::seenApart(gpu, soft);
  ::testing::Test::RecordProperty(what + " seen mean", std::to_string(mean));
  ::testing::Test::RecordProperty(what + " seen far", std::to_string(farShare));
  EXPECT_LT(mean, pictures::kSeenMeanBound) << "mean per pixel, of 255, beyond what lies within a pixel and a faint tint";
  EXPECT_LT(farShare, pictures::kSeenFarBound) << "share of pixels more than 32 of 255 out";
}

// The measure a player's eye is held to: what it lets through and what it catches, on a
// picture of stripes and a red block on white, inside a white margin.
TEST(RenderersAlike, TheSeenMeasurePassesWhatLiesWithinAPixelAndCatchesTheRest) {
  constexpr int kSize = 64;
  auto picture = [](int shift, int tint, bool block, bool halfway) {
    pictures::Picture p;
    p.w = p.h = kSize;
    auto at = [&](int x, int y) -> Uint32 {
      if (x < 4 || x >= kSize - 4) return 0xffffffffu;
      if (block && x - shift >= 20 && x - shift < 32 && y >= 20 && y < 32) return 0xffff0000u;
      return ((x - shift) % 8 + 8) % 8 < 2 ? 0xff000000u : 0xffffffffu;
    };
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        Uint32 c = at(x, y);
        if (halfway) {  // halfway to the next pixel, as a GPU blends an edge at half a pixel
          const Uint32 d = at(x - 1, y);
          Uint32 mixed = 0xff000000u;
          for (int s : {0, 8, 16}) mixed |= ((((c >> s) & 255) + ((d >> s) & 255) + 1) / 2) << s;
          c = mixed;
        }
        for (int s : {0, 8, 16}) {
          const int v = std::clamp(int((c >> s) & 255) - tint, 0, 255);
          c = (c & ~(255u << s)) | (Uint32(v) << s);
        }
        p.px.push_back(c);
      }
    return p;
  };
  const pictures::Picture base = picture(0, 0, true, false);
  struct Case {
    const char* what;
    pictures::Picture other;
    bool alike;
  };
  const Case cases[] = {
      {"the same", picture(0, 0, true, false), true},
      {"a pixel across", picture(1, 0, true, false), true},
      {"half a pixel across, blended", picture(0, 0, true, true), true},
      {"a faint tint", picture(0, 4, true, false), true},
      {"three pixels across", picture(3, 0, true, false), false},
      {"a tint a player sees", picture(0, 16, true, false), false},
      {"the block missing", picture(0, 0, false, false), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [mean, farShare] = pictures::seenApart(base, c.other);
    EXPECT_EQ(mean < pictures::kSeenMeanBound && farShare < pictures::kSeenFarBound, c.alike)
        << "mean " << mean << ", far " << farShare;
  }
}

// Each story a moment into its timeline, past its fade.
class StoryPictures : public ::testing::TestWithParam<const char*> {};

Picture storyPicture(int w, int h, const std::string& story, bool gpu) {
  return drawnAt(w, h, gpu, [&](game::GameHarness& harness) -> std::string {
    harness.enterScene(story);
    if (!harness.waitForScene(story, 3000)) return "never reached " + story;
    harness.advanceMs(2500);
    return "";
  });
}

TEST_P(StoryPictures, DifferOnlyWhereTheGpuFilters) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the system's GL drivers under LeakSanitizer";
#endif
  for (auto [w, h] : kScreens) {
    const Picture gpu = storyPicture(w, h, GetParam(), true);
    if (!gpu.noGpu.empty()) GTEST_SKIP() << gpu.noGpu;
    ASSERT_TRUE(gpu.problem.empty()) << gpu.problem;
    const Picture soft = storyPicture(w, h, GetParam(), false);
    ASSERT_TRUE(soft.problem.empty()) << soft.problem;
    expectAlike(gpu, soft, std::string(GetParam()) + " at " + std::to_string(w) + "x" + std::to_string(h));
  }
}

INSTANTIATE_TEST_SUITE_P(RenderersAlike, StoryPictures,
                         ::testing::Values("story1", "story2dt", "story3constr", "story4ao", "story5final",
                                           "story5finalbegin"));

// A level's play shot and clear screen, the moments its screenshots show, on both renderers.
struct LevelShots {
  std::vector<std::pair<std::string, pictures::Picture>> shots;  // by label: play, clear
  std::string noGpu, problem;
};

LevelShots levelShots(const game::LevelConfig& config, int w, int h, bool gpu) {
  LevelShots out;
  game::GameHarness::Options o;
  o.screenWidth = w;
  o.screenHeight = h;
  o.gpu = gpu;
  game::GameHarness harness(o);
  engine::Renderer* r = harness.drawer();
  if (!r) {
    out.noGpu = harness.gpuProblem();
    return out;
  }
  const run_frames::json run = run_frames::recordedRun(config.scene);
  if (!run.is_array()) {
    out.problem = "no clear run";
    return out;
  }
  const bool intoStory = !config.winScenes.empty();
  const scenario::Script script = scenario::parse(level_shots::withShots(run, config.playShotMs, !intoStory).dump());
  scenario::RunOptions ro;
  ro.atSnapshot = [&](const std::string& label) { out.shots.push_back({label, pictures::drawn(*r)}); };
  std::ostringstream lines, err;
  if (scenario::run(script, harness, ro, lines, err) != scenario::kExitOk) {
    out.problem = "the clear run stopped: " + err.str();
    return out;
  }
  if (intoStory) {
    if (!level_shots::reachTheStory(harness, config)) {
      out.problem = "its win entered no story";
      return out;
    }
    out.shots.push_back({"clear", pictures::drawn(*r)});
  }
  return out;
}

class LevelPictures : public ::testing::TestWithParam<std::shared_ptr<const game::LevelConfig>> {};

TEST_P(LevelPictures, PlayShotAndClearScreenDifferOnlyWhereTheGpuFilters) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the system's GL drivers under LeakSanitizer";
#endif
  const game::LevelConfig& config = *GetParam();
  for (auto [w, h] : kScreens) {
    const std::string at = " at " + std::to_string(w) + "x" + std::to_string(h);
    const LevelShots gpu = levelShots(config, w, h, true);
    if (!gpu.noGpu.empty()) GTEST_SKIP() << gpu.noGpu;
    ASSERT_TRUE(gpu.problem.empty()) << gpu.problem << at;
    const LevelShots soft = levelShots(config, w, h, false);
    ASSERT_TRUE(soft.problem.empty()) << soft.problem << at;
    ASSERT_EQ(gpu.shots.size(), 2u) << at;
    ASSERT_EQ(soft.shots.size(), gpu.shots.size()) << at;
    for (std::size_t i = 0; i < gpu.shots.size(); ++i)
      expectAlike(gpu.shots[i].second, soft.shots[i].second, config.scene + "'s " + gpu.shots[i].first + at);
  }
}

INSTANTIATE_TEST_SUITE_P(RenderersAlike, LevelPictures, ::testing::ValuesIn(levels::allLevelConfigs()),
                         ::testing::PrintToStringParamName());

}  // namespace
