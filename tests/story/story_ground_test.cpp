// Every story's ground reaches the bottom edge of every screen from 4:3 to 21:9 while it
// stands (the sky behind it never shows under it), and no piece of another part of a story
// stands in the picture out of its part.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/display/draw_order.h"
#include "engine/document/level_document.h"
#include "engine/engine.h"
#include "runtime/scene_report.h"
#include "tests/support/screen_edges.h"

namespace {

using game::GameHarness;

using screen_edges::Box;
using screen_edges::boxOf;
using screen_edges::boxOnScreen;

bool contains(const engine::DisplayObject& s, const engine::Affine& m, double x, double y) {
  double lx = 0, ly = 0;
  m.inverse().apply(x, y, lx, ly);
  return lx >= 0 && ly >= 0 && lx <= s.width() && ly <= s.height();
}

// Points along the bottom edge of the screen where the picture in front is one that reaches
// the screen's top as well: a sky or backdrop showing under the ground.
int skyAtTheBottom(GameHarness& h) {
  const engine::Stage& stage = h.engine().stage();
  const engine::Stage::Area shown = stage.shownArea();
  const double y = shown.bottom - 0.25;
  int n = 0;
  for (double x = shown.left + 0.25; x < shown.right; x += 8) {
    const engine::DisplayObject* front = nullptr;
    Box frontBox{};
    engine::walkDrawOrder(h.engine().stage().root(), engine::Affine{}, 1.0, [&](const engine::DrawTurn& t) {
      if (!t.shown || t.alpha < 0.99) return;
      const auto* img = dynamic_cast<const engine::Image*>(&t.object);
      if (!img || img->file().empty() || !contains(t.object, t.transform, x, y)) return;
      front = &t.object;
      frontBox = boxOf(t.object, t.transform);
    });
    if (front && frontBox.top <= shown.top) ++n;
  }
  return n;
}

GameHarness::Options screen(int w, int h) {
  GameHarness::Options o;
  o.screenWidth = w;
  o.screenHeight = h;
  return o;
}

engine::LevelDocument& documentOf(GameHarness& harness, const std::string& story) {
  return *game::inspect(*harness.engine().scenes().find(story))->inspectedDocument();
}

void enterStory(GameHarness& harness, const std::string& story) {
  harness.runFrames(60);
  harness.engine().scenes().gotoScene(story, engine::Effect::fade, 1000);
  harness.engine().endOfEvent();
}

TEST(StoryGround, EveryStorysGroundReachesTheBottomEdgeOfEveryScreenShapeThroughItsTimeline) {
  const std::vector<std::pair<std::string, std::vector<double>>> stories = {
      {"story1", {500, 3000, 20000, 45000, 64000, 90000, 120000}},
      {"story2dt", {500, 3000, 9000, 14000}},
      {"story3constr", {500, 3000, 9000, 17000}},
      {"story4ao", {500, 3000, 12000, 22000}},
      // Till the closing stories' ground, sunk from 70 s on, fades (78 s), leaving the hero in the sky.
      {"story5finalbegin", {500, 1500, 3000, 30000, 57000, 69000, 72000, 77000}},
      {"story5final", {500, 1500, 3000, 30000, 57000, 69000, 72000, 77000}},
  };
  // Each row of the stories' camera table, and the widest screens.
  for (auto [w, h] : {std::pair{1024, 768}, {2048, 1536}, {1280, 800}, {1280, 740}, {1136, 640}, {2400, 1080},
                      {2520, 1080}, {3440, 1440}}) {
    for (const auto& [story, moments] : stories) {
      GameHarness harness(screen(w, h));
      enterStory(harness, story);
      const double t0 = harness.nowMs();
      for (double ms : moments) {
        harness.advanceMs(t0 + ms - harness.nowMs());
        ASSERT_EQ(harness.currentScene(), story);
        EXPECT_EQ(skyAtTheBottom(harness), 0) << story << " at " << ms << " ms on " << w << "x" << h;
      }
    }
  }
}

// What a story shows of another part: a piece that waits for its part standing in the picture
// before its time (the opening story's planet, clouds, ledges and journey, the building site's
// girder and block), or the skyline at the foot of the closing stories' evening sky showing
// through their city blocks as both fade in (the skyline must lie under the ground).
TEST(StoryGround, NoPieceOfAnotherPartShowsOnTheWidestScreens) {
  for (auto [w, h] : {std::pair{1024, 768}, {2400, 1080}, {2520, 1080}, {3440, 1440}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // The pieces that wait outside the picture until their part: the opening story's planet
    // that crosses the evening sky, the clouds, balloon and ledges of the way up, the journey's
    // map and its places; the girder and the block that swing in at the building site.
    struct Waiting {
      const char* tag;
      std::size_t from, to;
      double until;  // ms: the step that moves them in
    };
    struct Story {
      const char* name;
      std::vector<Waiting> waiting;
      std::vector<double> moments;
    };
    const Story stories[] = {
        {"story1",
         {{"SWRBG", 2, 2, 5000},
          {"JUMPLTF", 2, 4, 21000},
          {"JUMPLTF", 5, 5, 28000},
          {"JUMPLTF", 6, 7, 42000},
          {"JUMPLTF", 8, 8, 46000},
          {"JUMPLTF", 9, 9, 49000},
          {"JUMPLTF", 10, 10, 52000},
          {"SLIDET", 1, 8, 100000}},
         {500, 3000, 4900, 13000, 20900, 25000, 27900, 41900, 45900, 48900, 51900}},
        {"story3constr", {{"SWRBG", 1, 1, 1000}, {"SWRBG", 2, 2, 4500}}, {300, 900, 4400}},
    };
    for (const Story& story : stories) {
      GameHarness harness(screen(w, h));
      enterStory(harness, story.name);
      const double t0 = harness.nowMs();
      for (double ms : story.moments) {
        harness.advanceMs(t0 + ms - harness.nowMs());
        const engine::Stage::Area shown = harness.engine().stage().shownArea();
        ASSERT_EQ(harness.currentScene(), story.name);
        for (const Waiting& piece : story.waiting) {
          if (ms >= piece.until) continue;
          const auto list = documentOf(harness, story.name).spritesByTag(piece.tag);
          ASSERT_GE(list.size(), piece.to) << piece.tag;
          for (std::size_t k = piece.from; k <= piece.to; ++k) {
            const Box b = boxOnScreen(*list.at(k));
            EXPECT_TRUE(b.right <= shown.left || b.left >= shown.right || b.bottom <= shown.top || b.top >= shown.bottom)
                << story.name << ": " << piece.tag << " " << k << " in the picture at " << ms << " ms, before its part";
          }
        }
      }
    }
    for (const char* story : {"story5final", "story5finalbegin"}) {
      GameHarness harness(screen(w, h));
      enterStory(harness, story);
      harness.advanceMs(2800);  // the evening city fading in
      ASSERT_EQ(harness.currentScene(), story);
      const auto& doc = documentOf(harness, story);
      const auto sky = doc.spritesByTag("SWRBG").at(1), ground = doc.spritesByTag("SLIDET").at(3);
      const Box s = boxOnScreen(*sky), g = boxOnScreen(*ground);
      // Where the skyline of the sky's picture (skybg1024u2.png, 362 high) begins.
      const double skyline = s.top + (s.bottom - s.top) * 243.0 / 362.0;
      EXPECT_GE(skyline, g.top) << story << ": the sky's skyline stands above the ground";
    }
  }
}

}  // namespace
