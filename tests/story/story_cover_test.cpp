// Every story's scenery reaches both side edges of every screen from 4:3 to 21:9, from the
// start of its timeline to its end: no strip of the black behind it shows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/display/draw_order.h"
#include "engine/render/renderer.h"
#include "tests/support/screen_edges.h"
#include "engine/engine.h"
#include "engine/document/level_document.h"
#include "runtime/scene_report.h"

namespace {

using screen_edges::bareEdgeRows;

// Enters the story in a fresh game at w x h, as it is entered from the title or a level, and
// runs the check at each moment (ms after entry).
template <typename Check>
void atMoments(int w, int h, const std::string& story, const std::vector<double>& moments, Check check) {
  game::GameHarness::Options o;
  o.screenWidth = w;
  o.screenHeight = h;
  game::GameHarness harness(o);
  harness.runFrames(60);
  harness.engine().scenes().gotoScene(story, engine::Effect::fade, 1000);
  harness.engine().endOfEvent();
  const double t0 = harness.nowMs();
  for (double ms : moments) {
    harness.advanceMs(t0 + ms - harness.nowMs());
    ASSERT_EQ(harness.currentScene(), story);
    check(harness, ms);
  }
}

TEST(StoryCover, EveryStoryReachesBothSideEdgesOfEveryScreenShapeThroughItsTimeline) {
  // Moments after entry: early, middle and late in each timeline, past the fade in.
  const std::vector<std::pair<std::string, std::vector<double>>> stories = {
      {"story1", {3000, 20000, 45000, 64000, 90000, 120000}},
      {"story2dt", {3000, 9000, 14000}},
      {"story3constr", {3000, 9000, 17000}},
      {"story4ao", {3000, 12000, 22000}},
      {"story5finalbegin", {3000, 30000, 57000, 90000, 120000, 140000}},
      {"story5final", {3000, 30000, 57000, 90000, 120000, 140000}},
  };
  // Coverage depends on the shape only: 4:3, 16:9, 21:9 and the widest shown.
  // Plain names, not bindings: a lambda takes no binding in Debian's clang 14.
  for (const auto& shape : {std::pair{1024, 768}, {1136, 640}, {2520, 1080}, {3440, 1440}}) {
    const int w = shape.first, h = shape.second;
    for (const auto& row : stories) {
      const std::string& story = row.first;
      atMoments(w, h, story, row.second, [&](game::GameHarness& harness, double ms) {
        EXPECT_EQ(bareEdgeRows(harness, w, h), 0) << story << " at " << ms << " ms on " << w << "x" << h;
      });
    }
  }
}

// The opening story's screen-wide pictures cover the whole picture while they show, so no box
// of them with the night or the street at their sides stands on the wide screens: the evening
// sky, which fades in over the night while the story zooms it 2.5 times, and the fire over
// the street while the boss lands.
TEST(StoryCover, TheOpeningStorysScreenWidePicturesCoverTheWholePictureWhileTheyShow) {
  struct Wide {
    const char* what;
    const char* tag;
    std::vector<double> moments;  // ms after entry
  };
  const Wide wide[] = {{"the evening sky", "BG2", {300, 1000, 2000, 3000, 4000, 5000}},
                       {"the fire", "TESTBG", {63000, 66000, 71000}}};
  for (const auto& shape : {std::pair{1024, 768}, {1136, 640}, {2400, 1080}, {2520, 1080}, {3440, 1440}}) {
    const int w = shape.first, h = shape.second;
    for (const Wide& pic : wide)
      atMoments(w, h, "story1", pic.moments, [&](game::GameHarness& harness, double ms) {
        auto* doc = game::inspect(*harness.engine().scenes().find("story1"))->inspectedDocument();
        // The sky is BG2 1; the fire, TESTBG 5.
        const auto s = doc->spritesByTag(pic.tag).at(std::string(pic.tag) == "BG2" ? 1 : 5);
        ASSERT_TRUE(s);
        const screen_edges::Box b = screen_edges::boxOnScreen(*s);
        const engine::Stage::Area shown = harness.engine().stage().shownArea();
        EXPECT_TRUE(b.left <= shown.left && b.right >= shown.right && b.top <= shown.top && b.bottom >= shown.bottom)
            << pic.what << " spans " << b.left << " to " << b.right << " by " << b.top << " to " << b.bottom
            << ", the screen " << shown.left << " to " << shown.right << " by " << shown.top << " to " << shown.bottom
            << ", at " << ms << " ms on " << w << "x" << h;
      });
  }
}

// A picture of a story as wide as the content area (a sky, a ground, a screen-wide overlay)
// reaches both side edges of the widest screens whenever it shows, so its sides never stand
// in the picture as a box's.
TEST(StoryCover, EveryScreenWidePictureOfAStoryReachesBothSidesOfTheWidestScreens) {
  const std::vector<std::pair<std::string, std::vector<double>>> stories = {
      {"story1", {3000, 6000, 20000, 45000, 64000, 70000, 90000, 120000}},
      {"story2dt", {1500, 3000, 9000, 14000}},
      {"story3constr", {1500, 3000, 9000, 17000}},
      {"story4ao", {1500, 3000, 12000, 22000}},
      {"story5finalbegin", {1500, 3000, 30000, 57000, 90000, 120000, 140000}},
      {"story5final", {1500, 3000, 30000, 57000, 90000, 120000, 140000}},
  };
  for (const auto& shape : {std::pair{2400, 1080}, {2520, 1080}, {3440, 1440}}) {
    const int w = shape.first, h = shape.second;
    for (const auto& row : stories) {
      const std::string& story = row.first;
      atMoments(w, h, story, row.second, [&](game::GameHarness& harness, double ms) {
        engine::Stage& stage = harness.engine().stage();
        const engine::Stage::Area shown = stage.shownArea();
        engine::walkDrawOrder(stage.root(), engine::Affine{}, 1.0, [&](const engine::DrawTurn& t) {
          const auto* img = dynamic_cast<const engine::Image*>(&t.object);
          if (!t.shown || t.alpha < 0.05 || !img || img->file().empty()) return;
          const screen_edges::Box b = screen_edges::boxOf(t.object, t.transform);
          if (b.right - b.left < stage.contentWidth() || b.bottom <= shown.top || b.top >= shown.bottom) return;
          EXPECT_TRUE(b.left <= shown.left + 0.5 && b.right >= shown.right - 0.5)
              << story << ": " << img->file() << " spans " << b.left << " to " << b.right << ", the screen " << shown.left
              << " to " << shown.right << ", at " << ms << " ms on " << w << "x" << h;
        });
      });
    }
  }
}

}  // namespace
