// The level backdrop reaches every edge of the screen at every shape from 4:3 to 21:9, on
// every level that has one, whatever the place its configuration gives it.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "engine/engine.h"
#include "levels/register_levels.h"
#include "runtime/level_scene.h"

namespace {

TEST(ScreenCover, TheLevelBackdropCoversTheWholeScreenAtEveryShape) {
  for (auto [w, h] : {std::pair{1024, 768}, {1136, 640}, {1280, 720}, {1920, 1080}, {2340, 1080}, {2400, 1080},
                      {2048, 1536}, {2520, 1080}}) {
    engine::Engine eng;
    eng.stage().setPixelSize(w, h);
    eng.stage().applyContentSettings(game::displayContentSettings(w, h));
    const engine::Stage::Area shown = eng.stage().shownArea();
    for (const auto& config : levels::allLevelConfigs()) {
      if (config->backdrop.file.empty()) continue;  // black there by the level's own rules
      game::LevelScene scene(eng, config);
      scene.prepare();
      auto b = scene.backdrop.lock();
      ASSERT_TRUE(b) << config->scene;
      const double left = b->x(), right = b->x() + b->width() * b->xScale();
      const double top = b->y(), bottom = b->y() + b->height() * b->yScale();
      EXPECT_TRUE(left <= shown.left && right >= shown.right && top <= shown.top && bottom >= shown.bottom)
          << config->scene << " at " << w << "x" << h << ": the backdrop spans " << left << " to " << right << " by "
          << top << " to " << bottom << ", the screen " << shown.left << " to " << shown.right << " by " << shown.top
          << " to " << shown.bottom;
      scene.release();
    }
  }
}

}  // namespace
