#include "engine/platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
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
    engine::WindowConfig config{.title = "test", .width = 1136, .height = 640, .fitDisplay = false};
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
  void padButton(Uint32 type, SDL_GameControllerButton b, SDL_JoystickID pad = 3) {
    SDL_Event ev{};
    ev.type = type;
    ev.cbutton.which = pad;
    ev.cbutton.button = static_cast<Uint8>(b);
    push(ev);
  }
  void padAxis(SDL_GameControllerAxis a, int value, SDL_JoystickID pad = 3) {
    SDL_Event ev{};
    ev.type = SDL_CONTROLLERAXISMOTION;
    ev.caxis.which = pad;
    ev.caxis.axis = static_cast<Uint8>(a);
    ev.caxis.value = static_cast<Sint16>(value);
    push(ev);
  }
  void padRemoved(SDL_JoystickID pad) {
    SDL_Event ev{};
    ev.type = SDL_CONTROLLERDEVICEREMOVED;
    ev.cdevice.which = pad;
    push(ev);
  }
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

// A scene that counts what the platform tells it.
struct AwayScene : engine::Scene {
  using engine::Scene::Scene;
  int putAways = 0, broughtBacks = 0;
  std::function<void()> onPutAway, onBack;
  void putAway() override {
    ++putAways;
    if (onPutAway) onPutAway();
  }
  void broughtBack() override {
    ++broughtBacks;
    if (onBack) onBack();
  }
};

// Minimised, hidden, unfocused or sent to the background, the game is away until the matching
// event: the current scene hears both once, and the loop sleeps meanwhile, running no frame,
// until the event that brings it back arrives. Out of sight it draws nothing; unfocused, still
// in sight, it draws what the scene put up as it went away (a pause menu), in place of what
// another window left on it.
TEST_F(WindowFixture, PutAwayTheLoopHoldsAndSleepsUntilTheGameIsBack) {
  e.scenes().registerScene("away", [](engine::Engine& en) { return std::make_unique<AwayScene>(en); });
  e.scenes().gotoScene("away");
  e.endOfEvent();
  auto* scene = dynamic_cast<AwayScene*>(e.scenes().find("away"));
  ASSERT_TRUE(scene);
  auto windowEvent = [](Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    return ev;
  };
  auto appEvent = [](Uint32 type) {
    SDL_Event ev{};
    ev.type = type;
    return ev;
  };
  const struct {
    const char* name;
    SDL_Event away, back;
    bool drawnWhileAway;
  } cases[] = {
      {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED), false},
      {"hidden", windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_SHOWN), false},
      {"unfocused", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true},
      {"background", appEvent(SDL_APP_WILLENTERBACKGROUND), appEvent(SDL_APP_DIDENTERFOREGROUND), false},
  };
  // The scene's menu: a red square over the middle of the window, up from the moment it is
  // put away; what the window shows is read as it comes back.
  SDL_Renderer* sdl = win->renderer().sdl();
  std::shared_ptr<engine::RectShape> menu;
  std::uint64_t drawsAtBack = 0;
  std::array<Uint8, 4> shownAtBack{};
  scene->onPutAway = [&] {
    menu = e.stage().make<engine::RectShape>(400, 300, engine::Color{1, 0, 0, 1});
    menu->setPosition(245, 160);
  };
  scene->onBack = [&] {
    drawsAtBack = win->renderer().pictureDraws();
    SDL_Rect middle{568, 320, 1, 1};
    SDL_RenderReadPixels(sdl, &middle, SDL_PIXELFORMAT_ABGR8888, shownAtBack.data(), 4);
    menu->removeSelf();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(win->step());
    const auto draws = win->renderer().pictureDraws();
    const auto frame = e.clock().frame();
    const int away = scene->putAways, back = scene->broughtBacks;
    push(c.away);
    std::thread later([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      SDL_Event ev = c.back;
      SDL_PushEvent(&ev);
    });
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(win->step());
    const double slept = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    later.join();
    EXPECT_FALSE(e.away());
    EXPECT_EQ(scene->putAways, away + 1);
    EXPECT_EQ(scene->broughtBacks, back + 1);
    // One pass: it waited for the event, then drew the one frame it came back to.
    EXPECT_GE(slept, 0.25);
    EXPECT_EQ(drawsAtBack, draws + (c.drawnWhileAway ? 1 : 0));
    if (c.drawnWhileAway) {
      EXPECT_EQ(shownAtBack[0], 255);
      EXPECT_EQ(shownAtBack[1], 0);
    }
    EXPECT_EQ(win->renderer().pictureDraws(), drawsAtBack + 1);
    EXPECT_LE(e.clock().frame() - frame, 1);
  }
}

// The window a display's usable area holds: its shape kept, a margin left all round, centred
// in the area (a 1024 by 600 display once got a 1136 by 640 window at (-56, -20)).
TEST(WindowPlace, FitsTheUsableAreaKeepingItsShape) {
  struct Case {
    engine::WindowPlace usable;
    int leastWidth;  // it takes what room there is
  };
  for (const Case c : {Case{{0, 0, 1024, 570}, 800}, Case{{0, 27, 2560, 1413}, 2000}, Case{{1920, 0, 1366, 728}, 1050},
                       Case{{0, 0, 1080, 1920}, 900}, Case{{0, 0, 320, 240}, 250}}) {
    const auto& u = c.usable;
    SCOPED_TRACE(std::to_string(u.width) + "x" + std::to_string(u.height));
    const engine::WindowPlace w = engine::fitToUsableArea(1136, 640, u);
    EXPECT_GE(w.x, u.x);
    EXPECT_GE(w.y, u.y);
    EXPECT_LE(w.x + w.width, u.x + u.width);
    EXPECT_LE(w.y + w.height, u.y + u.height);
    EXPECT_NEAR(w.x - u.x, u.x + u.width - (w.x + w.width), 1);
    EXPECT_NEAR(w.y - u.y, u.y + u.height - (w.y + w.height), 1);
    EXPECT_NEAR(static_cast<double>(w.width) / w.height, 1136.0 / 640, 0.01);
    EXPECT_GE(w.width, c.leastWidth);
  }
}

// A scene that places a dimming over the whole shown area and a control at three of its edges,
// at its build and again at every relayout, as the game's scenes place their HUD.
struct EdgesScene : engine::Scene {
  using engine::Scene::Scene;
  struct Control {
    const char* name;
    std::shared_ptr<engine::RectShape> box;
  };
  std::shared_ptr<engine::RectShape> dim;
  std::vector<Control> controls;
  std::vector<std::string>* taken = nullptr;
  void build(engine::Group&) override {
    dim = engine().stage().make<engine::RectShape>(1, 1, engine::Color{0, 0, 1, 1});
    dim->setAnchor(0, 0);
    for (const char* name : {"left", "right", "bottom"}) {
      auto box = engine().stage().make<engine::RectShape>(20, 20, engine::Color{1, 0, 0, 1});
      box->setAnchor(0, 0);
      box->addTouchListener([this, name = std::string(name)](const engine::TouchEvent& ev) {
        if (ev.phase == engine::TouchPhase::began && taken) taken->push_back(name);
        return true;
      });
      controls.push_back({name, box});
    }
    relayout();
  }
  void relayout() override {
    const auto area = engine().stage().shownArea();
    dim->setSize(area.right - area.left, area.bottom - area.top);
    dim->setPosition(area.left, area.top);
    controls[0].box->setPosition(area.left + 2, 150);
    controls[1].box->setPosition(area.right - 22, 10);
    controls[2].box->setPosition(240, area.bottom - 22);
  }
};

// However the window is resized, the game lays out for its new size: the picture is the whole
// window (but for the bars past 43:18), what a scene places at the shown area's edges (a control
// in each margin, a dimming over all of it, as a level's pause menu has) is drawn whole inside
// the window, the bars stay bare, and a click where a control is drawn takes it.
TEST_F(WindowFixture, AResizedWindowLaysOutForItsSizeAndClicksFindWhatIsDrawn) {
  std::vector<std::string> taken;
  e.scenes().registerScene("edges", [](engine::Engine& en) { return std::make_unique<EdgesScene>(en); });
  e.scenes().gotoScene("edges");
  e.endOfEvent();
  auto* scene = dynamic_cast<EdgesScene*>(e.scenes().find("edges"));
  ASSERT_TRUE(scene);
  scene->taken = &taken;
  SDL_Renderer* sdl = win->renderer().sdl();
  SDL_Window* window = SDL_RenderGetWindow(sdl);
  ASSERT_TRUE(window);
  auto pixel = [&](int x, int y) {
    Uint8 rgba[4] = {};
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(sdl, &r, SDL_PIXELFORMAT_ABGR8888, rgba, 4);
    return std::array<int, 3>{rgba[0], rgba[1], rgba[2]};
  };
  const std::array<int, 3> blue{0, 0, 255}, black{0, 0, 0};
  for (const auto& [w, h] : {std::pair{800, 600}, {1000, 1000}, {1440, 1080}, {2560, 1080}, {3840, 1080}, {1136, 640}, {500, 900}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SDL_SetWindowSize(window, w, h);
    taken.clear();
    ASSERT_TRUE(win->step());
    ASSERT_EQ(win->renderer().outputWidth(), w);
    ASSERT_EQ(win->renderer().outputHeight(), h);
    // Laid out for this size: the stage's screen is the window, the picture all of it.
    EXPECT_EQ(e.stage().pixelHeight(), std::max(w, h));
    EXPECT_EQ(e.stage().pixelWidth(), std::min(w, h));
    // Upright, the sideways picture is scaled down to the window's width.
    const double across = std::max(w, h), high = std::min(w, h), s = w / across;
    const auto pic = win->renderer().picture();
    EXPECT_NEAR(pic.width, std::min(across, high * engine::Stage::kWidestShown) * s, 1e-6);
    EXPECT_NEAR(pic.height, high * s, 1e-6);
    EXPECT_NEAR(pic.x, (w - pic.width) / 2, 1e-6);
    EXPECT_NEAR(pic.y, (h - pic.height) / 2, 1e-6);
    // The dimming reaches every corner of the picture (to the pixel the rasteriser rounds
    // its edge to), and nothing shows past them.
    const int x0 = static_cast<int>(std::ceil(pic.x)) + 1, y0 = static_cast<int>(std::ceil(pic.y)) + 1;
    const int x1 = static_cast<int>(std::floor(pic.x + pic.width)) - 2, y1 = static_cast<int>(std::floor(pic.y + pic.height)) - 2;
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
      EXPECT_EQ(pixel(x, y), blue) << x << "," << y;
    }
    if (pic.x > 2) {
      EXPECT_EQ(pixel(static_cast<int>(pic.x) - 2, h / 2), black);
    }
    if (pic.y > 2) {
      EXPECT_EQ(pixel(w / 2, static_cast<int>(pic.y) - 2), black);
    }
    const auto lb = win->renderer().letterbox();
    for (const auto& c : scene->controls) {
      double px0 = 0, py0 = 0, px1 = 0, py1 = 0;
      lb.toPixels(c.box->x(), c.box->y(), px0, py0);
      lb.toPixels(c.box->x() + 20, c.box->y() + 20, px1, py1);
      EXPECT_TRUE(px0 >= 0 && py0 >= 0 && px1 <= w && py1 <= h) << c.name << " cut at the window's edge";
      EXPECT_EQ(pixel(static_cast<int>((px0 + px1) / 2), static_cast<int>((py0 + py1) / 2)), (std::array<int, 3>{255, 0, 0}))
          << c.name << " not drawn";
      mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>((px0 + px1) / 2), static_cast<int>((py0 + py1) / 2));
      mouse(SDL_MOUSEBUTTONUP, static_cast<int>((px0 + px1) / 2), static_cast<int>((py0 + py1) / 2));
      deliver();
    }
    EXPECT_EQ(taken, (std::vector<std::string>{"left", "right", "bottom"}));
  }
}

// What a scene draws far past the picture (a backdrop's overhang) stays out of the bars to the
// window's last column and row, whatever fraction of a pixel the picture's edge falls on.
TEST_F(WindowFixture, TheBarsReachTheWindowsLastPixel) {
  auto overhang = e.stage().make<engine::RectShape>(4000, 4000, engine::Color{1, 0, 0, 1});
  overhang->setAnchor(0, 0);
  overhang->setPosition(-2000, -2000);
  SDL_Renderer* sdl = win->renderer().sdl();
  SDL_Window* window = SDL_RenderGetWindow(sdl);
  ASSERT_TRUE(window);
  auto pixel = [&](int x, int y) {
    Uint8 rgba[4] = {};
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(sdl, &r, SDL_PIXELFORMAT_ABGR8888, rgba, 4);
    return std::array<int, 3>{rgba[0], rgba[1], rgba[2]};
  };
  const std::array<int, 3> black{0, 0, 0};
  for (const auto& [w, h] : {std::pair{1000, 1000}, {1001, 601}, {2999, 1080}, {499, 900}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SDL_SetWindowSize(window, w, h);
    ASSERT_TRUE(win->step());
    const auto pic = win->renderer().picture();
    if (pic.y > 1) {
      EXPECT_EQ(pixel(w / 2, 0), black);
      EXPECT_EQ(pixel(w / 2, h - 1), black);
    }
    if (pic.x > 1) {
      EXPECT_EQ(pixel(0, h / 2), black);
      EXPECT_EQ(pixel(w - 1, h / 2), black);
    }
  }
}

TEST_F(WindowFixture, F11AndAltEnterSwitchFullScreen) {
  auto key = [&](SDL_Keycode k, Uint16 mod) {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
      SDL_Event ev{};
      ev.type = type;
      ev.key.keysym.sym = k;
      ev.key.keysym.mod = mod;
      push(ev);
    }
    deliver();
  };
  EXPECT_FALSE(win->fullscreen());
  key(SDLK_F11, KMOD_NONE);
  EXPECT_TRUE(win->fullscreen());
  key(SDLK_RETURN, KMOD_LALT);
  EXPECT_FALSE(win->fullscreen());
  key(SDLK_RETURN, KMOD_NONE);  // a plain Enter is the game's
  EXPECT_FALSE(win->fullscreen());
}

// A key that types a character arrives by its place on the keyboard, whatever the layout
// makes it type (the letters played with are under the same fingers on any layout); the
// arrows, Space, Enter, Escape and Tab by what they are.
TEST_F(WindowFixture, KeysThatTypeArriveByTheirPlaceTheOthersByWhatTheyAre) {
  const struct {
    const char* layout;
    SDL_Scancode place;
    SDL_Keycode key;
    const char* name;
  } cases[] = {
      {"AZERTY's Z, where QWERTY has W", SDL_SCANCODE_W, SDLK_z, "W"},
      {"AZERTY's Q, where QWERTY has A", SDL_SCANCODE_A, SDLK_q, "A"},
      {"AZERTY's A, where QWERTY has Q", SDL_SCANCODE_Q, SDLK_a, "Q"},
      {"AZERTY's M, where QWERTY has ;", SDL_SCANCODE_SEMICOLON, SDLK_m, ";"},
      {"AZERTY's &, where QWERTY has 1", SDL_SCANCODE_1, SDLK_AMPERSAND, "1"},
      {"Dvorak's E, where QWERTY has D", SDL_SCANCODE_D, SDLK_e, "D"},
      {"a Cyrillic letter, where QWERTY has D", SDL_SCANCODE_D, 0x432, "D"},
      {"QWERTY's P", SDL_SCANCODE_P, SDLK_p, "P"},
      {"a letter from a driver that gives no place", SDL_SCANCODE_UNKNOWN, SDLK_m, "M"},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, "Left"},
      {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, "Space"},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, "Return"},
      {"the keypad's Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, "Keypad Enter"},
      {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, "Escape"},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, "Tab"},
  };
  std::vector<std::string> got;
  e.input().setKeyHandler([&](engine::Input::Device, const std::string& name, bool down, int) {
    if (down) got.push_back(name);
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    got.clear();
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
      SDL_Event ev{};
      ev.type = type;
      ev.key.keysym.scancode = c.place;
      ev.key.keysym.sym = c.key;
      push(ev);
    }
    deliver();
    EXPECT_EQ(got, std::vector<std::string>{c.name});
  }
}

// Two pads on one button are two holders of it: each press and let-go arrives with its pad.
TEST_F(WindowFixture, EachPadsButtonsArriveWithThePad) {
  std::vector<std::string> got;
  e.input().setKeyHandler([&](engine::Input::Device, const std::string& name, bool down, int pad) {
    got.push_back(std::to_string(pad) + " " + name + (down ? " down" : " up"));
  });
  padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, 3);
  padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, 4);
  padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A, 3);
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000, 4);
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000, 3);
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0, 4);
  padRemoved(3);
  deliver();
  EXPECT_EQ(got, (std::vector<std::string>{"3 a down", "4 a down", "3 a up", "4 stickleft down", "3 stickleft down",
                                           "4 stickleft up", "3 stickleft up"}));
}

// What a desktop player presses arrives by name, in order: keys by SDL's key names (repeats
// dropped), pad buttons by SDL's button names, and the left stick as a direction once pushed
// past half way, let go only under a quarter and switched straight across without a gap.
TEST_F(WindowFixture, KeysPadButtonsAndTheLeftStickReachTheKeyHandlerByName) {
  std::vector<std::string> got;
  e.input().setKeyHandler([&](engine::Input::Device d, const std::string& name, bool down, int) {
    got.push_back(std::string(d == engine::Input::Device::pad ? "pad " : "key ") + name + (down ? " down" : " up"));
  });
  auto key = [&](Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.keysym.sym = k;
    ev.key.repeat = repeat;
    push(ev);
  };
  key(SDL_KEYDOWN, SDLK_RIGHT);
  key(SDL_KEYDOWN, SDLK_RIGHT, true);
  key(SDL_KEYUP, SDLK_RIGHT);
  key(SDL_KEYDOWN, SDLK_SPACE);
  padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
  padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
  padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
  padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, 12000);   // not yet half way
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, -20000);  // left
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, -10000);  // still over a quarter: held
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);   // straight across
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, 4000);    // let go
  padAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 30000);  // the right stick moves nothing
  deliver();
  EXPECT_EQ(got, (std::vector<std::string>{"key Right down", "key Right up", "key Space down", "pad a down", "pad a up",
                                           "pad start down", "pad dpleft down", "pad stickleft down", "pad stickleft up",
                                           "pad stickright down", "pad stickright up", "pad stickdown down"}));
  // A pad pulled out lets go of all it held; the other pad's buttons stay held.
  got.clear();
  padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B, 4);
  padRemoved(3);
  deliver();
  std::sort(got.begin() + 1, got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"pad b down", "pad dpleft up", "pad start up", "pad stickdown up"}));
}

}  // namespace
