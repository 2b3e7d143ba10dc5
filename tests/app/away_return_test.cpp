// A game put away at any moment of a level's road comes back to something the player sees:
// the menu that holds it, drawn above any fade, or play that never paused. A phone call
// during a level's load once brought the player back to a black screen with the spinner,
// the menu that held the level under the fade.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/render/renderer.h"
#include "engine/engine.h"
#include "runtime/level_scene.h"

namespace {

// The share of the drawn frame's pixels that are all but black.
double darkShare(game::GameHarness& h) {
  engine::Renderer* r = h.drawer();
  if (!r || !h.draw()) return -1;
  SDL_RenderFlush(r->sdl());
  const int w = r->outputWidth(), ht = r->outputHeight();
  std::vector<Uint32> px(static_cast<std::size_t>(w) * ht);
  SDL_RenderReadPixels(r->sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
  std::size_t dark = 0;
  for (Uint32 p : px) dark += ((p >> 16) & 0xff) < 24 && ((p >> 8) & 0xff) < 24 && (p & 0xff) < 24;
  return static_cast<double>(dark) / static_cast<double>(px.size());
}

struct Back {
  std::string scene;
  std::string phase;  // the level's, when a level is current
  bool resumeShown = false;
  double dark = 0;
};

// Away at `atMs` after `lead` has run, three seconds away, then `backMs` back.
template <typename Lead>
Back awayAt(double atMs, Lead lead, double backMs = 3000) {
  game::GameHarness h(game::GameHarness::Options{});
  lead(h);
  h.advanceMs(atMs);
  h.setAway(true);
  h.advanceMs(3000);
  h.setAway(false);
  h.advanceMs(backMs);
  Back b;
  b.scene = h.currentScene();
  if (auto* lv = dynamic_cast<game::LevelScene*>(h.engine().scenes().currentScene())) {
    b.phase = std::string(game::phaseName(lv->state().phase));
    auto resume = lv->state().resumeBtn.lock();
    b.resumeShown = resume && resume->visibleInTree();
  }
  b.dark = darkShare(h);
  return b;
}

void expectSeen(const Back& b, const std::string& when) {
  SCOPED_TRACE(when + ": back in " + b.scene + (b.phase.empty() ? "" : " (" + b.phase + ")"));
  if (b.phase == "phasePaused") {
    EXPECT_TRUE(b.resumeShown);
  }
  // Before, the frame was black but for the spinner: over 98 % of it.
  EXPECT_LT(b.dark, 0.9);
}

TEST(AwayReturn, ThroughALevelsLoadFadeInAndFirstSecondTheMenuOrPlayShows) {
  // The load transit's second, the fade's second and the level's first.
  for (double at = 0; at <= 3000; at += 100)
    expectSeen(awayAt(at, [](game::GameHarness& h) { h.replaceScene("urb1load"); }),
               "away " + std::to_string(static_cast<int>(at)) + " ms into urb1load");
}

TEST(AwayReturn, ThroughAQuitsFadeTheGameComesBackToWhatFollows) {
  auto quitting = [](game::GameHarness& h) {
    h.replaceScene("urb1load");
    ASSERT_TRUE(h.waitForScene("urb1", 5000));
    h.advanceMs(500);
    auto* lv = dynamic_cast<game::LevelScene*>(h.engine().scenes().currentScene());
    ASSERT_TRUE(lv);
    auto pause = lv->state().pause2sBtn.lock();
    ASSERT_TRUE(pause);
    h.tap(game::GameHarness::centreOf(*pause));
    h.advanceMs(200);
    auto quit = lv->state().quitBtn.lock();
    ASSERT_TRUE(quit && quit->visibleInTree());
    h.tap(game::GameHarness::centreOf(*quit));
  };
  // The quit leads to the title, whose intro comes up out of black over its first seconds.
  for (double at = 0; at <= 2500; at += 100) {
    const Back b = awayAt(at, quitting, 8000);
    EXPECT_EQ(b.scene, "titlescreen");
    expectSeen(b, "away " + std::to_string(static_cast<int>(at)) + " ms into urb1's quit");
  }
}

}  // namespace
