// Screenshots of dt2 in play and on the clear screen, for people to look at. Written only
// when DT2_SCREENSHOTS names a folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/content_settings.h"
#include "engine/display/renderer.h"
#include "tests/levels/dt2_play.h"

namespace {

using namespace dt2_testing;

// One picture size in pixels; the name goes into both the file names and the test's name.
struct Shot {
  int w, h;
  const char* name;
};

class Dt2Screens : public ::testing::TestWithParam<Shot> {};

// Enters dt2 in a fresh engine for each shape and draws two pictures from one run: one near the
// start, one after the autopilot has cleared the level.
TEST_P(Dt2Screens, InPlayAndCleared) {
  const char* dir = std::getenv("DT2_SCREENSHOTS");
  if (!dir) GTEST_SKIP() << "set DT2_SCREENSHOTS to a folder to write them";
  const Shot shot = GetParam();
  engine::Engine eng;
  useGameAssets(eng);
  const game::ContentSettings s = game::contentSettingsFor({shot.w, shot.h});
  engine::ContentSettings c{static_cast<double>(s.contentHeight), static_cast<double>(s.contentWidth), {}};
  for (const auto& row : s.suffixes) c.imageSuffixes.push_back({row.suffix, row.minScale});
  eng.stage().setPixelSize(shot.w, shot.h);
  eng.stage().applyContentSettings(c);
  levels::registerLevelScenes(eng.scenes());
  eng.scenes().gotoScene("dt2", engine::Effect::fade, 1000);
  eng.endOfEvent();
  // Outlasts the 1000 ms fade by 100 ms, so that the level is entered before it is looked up and
  // played.
  eng.advanceMs(1100);
  auto& lv = *dynamic_cast<game::LevelScene*>(eng.scenes().find("dt2"));
  engine::OffscreenRenderer r(eng, shot.w, shot.h);
  ASSERT_TRUE(r.ok());
  r.setAssetsRoot(assetsRoot().string());
  const std::string base = std::string(dir) + "/dt2-" + shot.name;

  Autopilot a(eng, lv);
  a.settle();
  a.walkTo(-60);
  a.waitMs(200);
  r.draw();
  EXPECT_TRUE(r.savePng(base + "-play.png"));
  playToTheGoal(a);
  // The route's waits end on a timeout too, so playToTheGoal() returns even from a run that got
  // stuck; the phase tells whether there is a clear screen to draw.
  ASSERT_EQ(lv.phase(), game::LevelPhase::phaseCleared);
  eng.advanceMs(300);
  r.draw();
  EXPECT_TRUE(r.savePng(base + "-clear.png"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, Dt2Screens, ::testing::Values(Shot{1136, 640, "1136x640"}, Shot{1024, 768, "1024x768"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
