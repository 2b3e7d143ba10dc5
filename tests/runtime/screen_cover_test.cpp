// The level backdrop and the pause image reach every edge of the screen at every shape from
// 4:3 to 21:9, on every level that has them, whatever the place its configuration gives them.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "engine/engine.h"
#include "levels/register_levels.h"
#include "runtime/level_scene.h"

namespace {

TEST(ScreenCover, TheLevelBackdropAndPauseImageCoverTheWholeScreenAtEveryShape) {
  for (auto [w, h] : {std::pair{1024, 768}, {1136, 640}, {1280, 720}, {1920, 1080}, {2340, 1080}, {2400, 1080},
                      {2048, 1536}, {2520, 1080}}) {
    engine::Engine eng;
    eng.stage().setPixelSize(w, h);
    eng.stage().applyContentSettings(game::displayContentSettings(w, h));
    const engine::Stage::Area shown = eng.stage().shownArea();
    for (const auto& config : levels::allLevelConfigs()) {
      game::LevelScene scene(eng, config);
      scene.prepare();
      // The backdrop, where the level has one (else black there by its own rules), and the
      // pause image that dims the level under the menus.
      struct Shown {
        const char* what;
        bool configured;
        engine::Handle<engine::Image> image;
      };
      for (const auto& [what, configured, image] : {Shown{"backdrop", !config->backdrop.file.empty(), scene.backdrop},
                                                    Shown{"pause image", !config->pauseImage.empty(), scene.pauseOverlay}}) {
        if (!configured) continue;
        auto b = image.lock();
        ASSERT_TRUE(b) << config->scene << " " << what;
        const double left = b->x(), right = b->x() + b->width() * b->xScale();
        const double top = b->y(), bottom = b->y() + b->height() * b->yScale();
        EXPECT_TRUE(left <= shown.left && right >= shown.right && top <= shown.top && bottom >= shown.bottom)
            << config->scene << " at " << w << "x" << h << ": the " << what << " spans " << left << " to " << right
            << " by " << top << " to " << bottom << ", the screen " << shown.left << " to " << shown.right << " by "
            << shown.top << " to " << shown.bottom;
      }
      scene.release();
    }
  }
}

}  // namespace
