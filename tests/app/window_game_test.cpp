// The game in its desktop window (on the headless video driver), the window resized through
// shapes it was not opened at: level 1's controls are drawn whole inside the window at each,
// and a click where the pause and resume buttons are drawn takes them. At 800 by 600 they were
// once cut in half at the edges, the layout keeping the launch shape but not the picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/startup.h"
#include "engine/platform/window.h"
#include "engine/engine.h"
#include "runtime/level_scene.h"
#include "tests/engine/store/store_fixture.h"

namespace {

TEST(GameWindow, ResizedItsControlsAreDrawnWholeAndAClickAtThemTakesThem) {
  engine::Engine e;
  e.setAssetsRoot(game::findAssets());
  auto win = engine::Window::open(
      e, {.title = "test", .width = 1136, .height = 640, .fitDisplay = false, .content = game::displayContentSettings});
  if (!win) GTEST_SKIP() << "no video driver";
  store_test::TempFolder saves;
  game::startGame(e, {.saveFolder = saves.path, .randomSeed = 1});
  e.scenes().gotoScene("urb1load");
  e.endOfEvent();
  // Drawn too: a fade waits for the pictures its window loads ahead as it draws.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      e.runFrame();
      win->renderer().draw();
    }
  };
  frames(150);
  auto* lv = dynamic_cast<game::LevelScene*>(e.scenes().find("urb1"));
  ASSERT_TRUE(lv);
  ASSERT_EQ(lv->phase(), game::LevelPhase::phasePlaying);
  SDL_Window* window = SDL_RenderGetWindow(win->renderer().sdl());
  const auto& at = lv->config().buttons;

  // Where a button is drawn in the window: its box, in pixels.
  struct Box {
    double left, top, right, bottom;
  };
  auto drawn = [&](std::size_t p) {
    auto s = lv->buttonList.list.at(p);
    const auto lb = win->renderer().letterbox();
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const auto& [lx, ly] : {std::pair{0.0, 0.0}, {s->width(), s->height()}}) {
      double cx = 0, cy = 0, px = 0, py = 0;
      s->worldTransform().apply(lx, ly, cx, cy);
      lb.toPixels(cx, cy, px, py);
      b = {std::min(b.left, px), std::min(b.top, py), std::max(b.right, px), std::max(b.bottom, py)};
    }
    return b;
  };
  auto click = [&](std::size_t p) {
    const Box b = drawn(p);
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
      SDL_Event ev{};
      ev.type = type;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.x = static_cast<int>((b.left + b.right) / 2);
      ev.button.y = static_cast<int>((b.top + b.bottom) / 2);
      SDL_PushEvent(&ev);
    }
    ASSERT_TRUE(win->step());
    frames(1);
  };
  for (const auto& [w, h] : {std::pair{800, 600}, {1000, 1000}, {1440, 1080}, {2560, 1080}, {1136, 640}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SDL_SetWindowSize(window, w, h);
    ASSERT_TRUE(win->step());
    for (const std::size_t p : {at.pause, at.heart1, at.heart2, at.jump, at.left, at.right}) {
      const Box b = drawn(p);
      EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= w && b.bottom <= h)
          << "BUTTON " << p << " drawn at (" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
    }
    click(at.pause);
    EXPECT_EQ(lv->phase(), game::LevelPhase::phasePaused);
    for (const std::size_t p : {at.resume, at.restart, at.quit}) {
      const Box b = drawn(p);
      EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= w && b.bottom <= h) << "BUTTON " << p;
    }
    click(at.resume);
    EXPECT_EQ(lv->phase(), game::LevelPhase::phasePlaying);
  }
}

}  // namespace
