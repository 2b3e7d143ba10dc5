// Every fade a player sets off starts from one picture on both renderers: the software one the
// screenshots come from and a GPU (SDL's OpenGL renderer on the offscreen video driver).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/harness/game_harness.h"
#include "engine/engine.h"
#include "runtime/button_sheet.h"
#include "story/story_scene.h"
#include "tests/support/renderer_pictures.h"
#include "tests/support/run_frames.h"
#include "tools/scenario/scenario.h"

namespace {

using json = run_frames::json;

// A recorded clear run up to its last touch: what follows (the waits, the snapshot) is the
// fade's to take.
bool playClearRun(game::GameHarness& h, const std::string& scene) {
  json run = run_frames::recordedRun(scene);
  // Without a recorded list of steps the road counts as failed, instead of running an empty script
  // that would seem to succeed.
  if (!run.is_array()) return false;
  while (!run.empty() && !run.back().contains("touch")) run.erase(run.size() - 1);
  // The runner's output is collected only to keep it out of the test's; the exit code alone
  // decides.
  std::ostringstream lines, err;
  return scenario::run(scenario::parse(run.dump()), h, {}, lines, err) == scenario::kExitOk;
}

void tapButton(game::GameHarness& h, std::size_t position) {
  // A button that is not found is passed over in silence; the miss shows later, when
  // firstFrameOfFade reports that no fade began.
  if (auto at = h.centreOf("BUTTON", position)) h.tap(*at);
}

// The road is cut in two so that firstFrameOfFade can draw a frame between them, with the screen
// as the player sees it just before the touch.
struct Road {
  const char* name;
  std::function<bool(game::GameHarness&)> reach;  // to the moment before the player's touch
  std::function<void(game::GameHarness&)> touch;  // what sets the fade off; none: it comes by itself
};

const game::ButtonPositions kHud;

// Enters through the level's load scene, lets the level run for a second and opens the pause menu,
// so that the road's own touch finds quit and restart there.
bool inLevel(game::GameHarness& h, const std::string& scene) {
  h.enterScene(scene + "load");
  if (!h.waitForScene(scene, 8000)) return false;
  h.advanceMs(1000);
  tapButton(h, kHud.pause);
  h.advanceMs(500);
  return true;
}

const Road kRoads[] = {
    {"dt1's clear screen, quit into its story", [](auto& h) { return playClearRun(h, "dt1"); },
     [](auto& h) {
       // playClearRun drops everything after the last recorded touch, waits included, so the time
       // for the clear screen to come up has to be spent here.
       h.advanceMs(1500);
       tapButton(h, kHud.quit);
     }},
    {"dt1's clear screen, restart", [](auto& h) { return playClearRun(h, "dt1"); },
     [](auto& h) {
       h.advanceMs(1500);
       tapButton(h, kHud.restart);
     }},
    {"mallp1's clear screen, on into mallp2", [](auto& h) { return playClearRun(h, "mallp1"); },
     [](auto& h) {
       h.advanceMs(1500);
       tapButton(h, kHud.quit);
     }},
    {"spc7f's win into the closing story", [](auto& h) { return playClearRun(h, "spc7f"); }, nullptr},
    {"dt1's pause menu, quit", [](auto& h) { return inLevel(h, "dt1"); },
     [](auto& h) { tapButton(h, kHud.quit); }},
    {"dt1's pause menu, restart", [](auto& h) { return inLevel(h, "dt1"); },
     [](auto& h) { tapButton(h, kHud.restart); }},
    {"the map's go",
     [](auto& h) {
       h.enterScene("titlescreenload");
       if (!h.waitForScene("spc1", 5000)) return false;
       h.advanceMs(3000);
       return true;
     },
     [](auto& h) { tapButton(h, 2); }},
    {"story2dt's skip",
     [](auto& h) {
       h.enterScene("story2dt");
       if (!h.waitForScene("story2dt", 3000)) return false;
       h.advanceMs(10000);
       // A touch anywhere brings up the story's skip button, which hides again after 3000 ms; the
       // tap on it has to follow within that time.
       h.tap({20, 20});
       h.advanceMs(100);
       return true;
     },
     [](auto& h) {
       auto* s = dynamic_cast<story::StoryScene*>(h.engine().scenes().find("story2dt"));
       if (!s) return;
       if (auto b = s->skipButton().lock()) h.tap(game::GameHarness::centreOf(*b));
     }},
};

struct FirstFrame {
  pictures::Picture picture;
  // Both stay empty when the picture was taken. On the GPU run noGpu skips the test, while problem
  // fails it.
  std::string noGpu, problem;
};

FirstFrame firstFrameOfFade(const Road& road, int w, int h, bool gpu) {
  game::GameHarness::Options o;
  o.screenWidth = w;
  o.screenHeight = h;
  o.gpu = gpu;
  game::GameHarness harness(o);
  FirstFrame f;
  engine::Renderer* r = harness.drawer();
  if (!r) {
    f.noGpu = harness.gpuProblem();
    return f;
  }
  if (!road.reach(harness)) {
    f.problem = "the road to the touch failed";
    return f;
  }
  // A device draws every frame: the one before the touch is on screen.
  r->draw();
  if (road.touch) road.touch(harness);
  auto& scenes = harness.engine().scenes();
  // Runs one frame at a time so as to stop at the very first of the fade. It gives up after 721
  // frames, some twelve seconds at 60 a second, which leaves room for the road whose fade comes
  // without a touch.
  for (int frame = 0; !scenes.showingLeftPicture(); ++frame) {
    if (frame > 60 * 12) {
      f.problem = "no fade began";
      return f;
    }
    harness.runFrames(1);
  }
  f.picture = pictures::drawn(*r);
  return f;
}

TEST(FadesOnBothRenderers, EveryFadeBeginsFromOnePictureOnBoth) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the system's GL drivers under LeakSanitizer";
#endif
  for (const Road& road : kRoads)
    for (auto [w, h] : {std::pair{1136, 640}, std::pair{2400, 1080}}) {
      const std::string what = std::string(road.name) + " at " + std::to_string(w) + "x" + std::to_string(h);
      SCOPED_TRACE(what);
      const FirstFrame gpu = firstFrameOfFade(road, w, h, true);
      // The GPU run goes first, so a machine without one skips before any time is spent on the
      // software run.
      if (!gpu.noGpu.empty()) GTEST_SKIP() << gpu.noGpu;
      ASSERT_TRUE(gpu.problem.empty()) << gpu.problem;
      const FirstFrame soft = firstFrameOfFade(road, w, h, false);
      ASSERT_TRUE(soft.problem.empty()) << soft.problem;
      // Two measures, because each misses something: a small patch that is wholly wrong hardly
      // moves the mean, and a slight shift over the whole picture puts no pixel far apart.
      const auto [mean, farShare] = pictures::apart(gpu.picture, soft.picture);
      // Recorded before the checks, so the report holds the figures of passing roads as well.
      RecordProperty(what + " mean", std::to_string(mean));
      RecordProperty(what + " far", std::to_string(farShare));
      EXPECT_LT(mean, pictures::kMeanBound) << "mean difference per pixel, of 255";
      EXPECT_LT(farShare, pictures::kFarBound) << "share of pixels more than 32 of 255 apart";
    }
}

}  // namespace
