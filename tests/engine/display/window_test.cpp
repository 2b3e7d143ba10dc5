#include "engine/display/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/store/store_fixture.h"

namespace {

// Runs with the dummy video driver: a real window object without a screen.
struct WindowFixture : ::testing::Test {
  engine::Engine e;
  std::unique_ptr<engine::Window> win;
  int askedW = 0, askedH = 0;
  std::vector<std::string> journal;

  void SetUp() override {
    engine::WindowConfig config{.title = "test", .width = 1136, .height = 640};
    config.content = [this](int w, int h) {
      askedW = w;
      askedH = h;
      return engine::ContentSettings{490, 320, {{"-hd", 2.0}}};
    };
    win = engine::Window::open(e, config);
    if (!win) GTEST_SKIP() << "no video driver";
    auto box = e.stage().make<engine::RectShape>(20, 20, engine::Color{});
    box->setPosition(50, 25);
    box->addTouchListener([this](const engine::TouchEvent& ev) {
      journal.push_back(std::to_string(ev.id) + ":" + engine::touchPhaseName(ev.phase) + "@" +
                        std::to_string(static_cast<int>(ev.x)) + "," + std::to_string(static_cast<int>(ev.y)));
      return true;
    });
  }
  void push(SDL_Event ev) { SDL_PushEvent(&ev); }
  void mouse(Uint32 type, int x, int y) {
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEMOTION) {
      ev.motion.x = x;
      ev.motion.y = y;
    } else {
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.x = x;
      ev.button.y = y;
    }
    push(ev);
  }
  // Takes the pushed events in and runs one frame, which dispatches them.
  void deliver() {
    ASSERT_TRUE(win->step());
    e.runFrame();
  }
};

TEST_F(WindowFixture, TheScreenSizeChoosesTheContentSettings) {
  EXPECT_EQ(askedW, 640);
  EXPECT_EQ(askedH, 1136);
  EXPECT_DOUBLE_EQ(e.stage().contentWidth(), 490);
  EXPECT_DOUBLE_EQ(e.stage().contentHeight(), 320);
  EXPECT_DOUBLE_EQ(e.stage().contentScale(), 2.0);
  auto lb = win->renderer().letterbox();
  EXPECT_DOUBLE_EQ(lb.scale, 2.0);
  EXPECT_DOUBLE_EQ(lb.offsetX, 78);  // (1136 - 980) / 2
}

TEST_F(WindowFixture, TheLeftMouseButtonIsTouchZeroInContentCoordinates) {
  mouse(SDL_MOUSEBUTTONDOWN, 78 + 100, 50);
  mouse(SDL_MOUSEMOTION, 78 + 110, 52);
  mouse(SDL_MOUSEBUTTONUP, 78 + 110, 52);
  mouse(SDL_MOUSEMOTION, 78 + 100, 50);  // no button held: no touch
  deliver();
  EXPECT_EQ(journal, (std::vector<std::string>{"0:began@50,25", "0:moved@55,26", "0:ended@55,26"}));
}

TEST_F(WindowFixture, FingersAreTouchesOfTheirOwnAndCloseEndsTheLoop) {
  e.setMultitouch(true);
  SDL_Event ev{};
  ev.type = SDL_FINGERDOWN;
  ev.tfinger.fingerId = 77;
  ev.tfinger.x = (78 + 100) / 1136.0f;
  ev.tfinger.y = 50 / 640.0f;
  push(ev);
  ev.type = SDL_FINGERUP;
  push(ev);
  deliver();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].substr(0, 1), "1");
  EXPECT_NE(journal[0].find("began@50,25"), std::string::npos) << journal[0];

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_FALSE(win->step());
}

// The writer has the event's keys as the app is told it goes to the background; they must be
// on the device by the time the event has been sent, since a phone may end the app after it.
TEST_F(WindowFixture, GoingToTheBackgroundWaitsUntilTheSavesAreOnTheDevice) {
  store_test::TempFolder folder;
  ASSERT_TRUE(e.openStore(folder.path));
  for (int i = 0; i < 222; ++i) e.store().openSaveBox("k" + std::to_string(i)).commitValue("k" + std::to_string(i), true);
  e.endOfEvent();
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  push(background);
  EXPECT_EQ(store_test::onDevice(folder.path).size(), 222u);
}

}  // namespace
