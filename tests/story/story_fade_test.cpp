// The closing stories come up out of the boss fight's 3000 ms fade with their ground whole: the
// fade darkens the whole picture, so pieces that overlap show no lighter seams where both
// are drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "app/harness/game_harness.h"
#include "engine/render/renderer.h"
#include "engine/engine.h"

namespace {

TEST(ClosingStoryFade, TheGroundComesUpEvenlyWithNoSeams) {
  for (const char* story : {"story5finalbegin", "story5final"}) {
    game::GameHarness h;
    h.runFrames(60);
    h.engine().scenes().gotoScene(story, engine::Effect::fade, 3000);
    h.engine().endOfEvent();
    h.runFrames(135);  // halfway through the fade-in: the screen half dark
    ASSERT_TRUE(h.draw());
    auto* r = h.renderer();
    ASSERT_NE(r, nullptr);
    constexpr int kRows[] = {540, 580, 620};
    std::vector<engine::OffscreenRenderer::Pixel> half;
    for (int y : kRows)
      for (int x = 0; x < 1136; x += 3) half.push_back(r->pixel(x, y));
    h.runFrames(46);  // the fade over, before the story's own first fades at 2000 ms
    ASSERT_FALSE(h.engine().scenes().transitioning());
    ASSERT_TRUE(h.draw());
    int uneven = 0;
    std::size_t i = 0;
    for (int y : kRows)
      for (int x = 0; x < 1136; x += 3, ++i) {
        const auto whole = r->pixel(x, y);
        const auto near = [](int got, int full) { return std::abs(got - full / 2) <= 4; };
        if (!near(half[i].r, whole.r) || !near(half[i].g, whole.g) || !near(half[i].b, whole.b)) ++uneven;
      }
    EXPECT_EQ(uneven, 0) << story << ": pixels of the ground not at half their strength halfway through the fade";
  }
}

}  // namespace
