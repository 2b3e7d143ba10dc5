/*
 * Follows a controller from SDL's event queue through GamePads into the engine's input and out to
 * the key handler, then checks that unplugging it releases what was still held.
 */
#include "engine/input/game_pads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

// A controller SDL makes itself (its virtual joystick driver), plugged in, pressed and pulled out
// again, its events taken from SDL's queue as the window takes them.
TEST(GamePads, APadPluggedInIsOpenedAndWhatItHoldsIsLetGoWhenItIsPulledOut) {
  engine::Engine e;
  std::vector<std::string> got;
  e.input().setKeyHandler([&](engine::Input::Device d, const std::string& name, bool down, int) {
    if (d == engine::Input::Device::pad) got.push_back(name + (down ? " down" : " up"));
  });
  engine::GamePads pads(e.input());
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
  auto pump = [&] {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) pads.handle(ev);
    e.runFrame();
  };
  pump();
  EXPECT_EQ(pads.opened(), 1u);
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
  pump();
  // SDL axis values run from -32768 to 32767, so this is the stick almost fully left; it arrives
  // as a press named "stickleft".
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  pump();
  EXPECT_EQ(got, (std::vector<std::string>{"start down", "stickleft down"}));
  got.clear();
  // Neither the button nor the axis was let go, so the two releases expected below come from the
  // detach alone.
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  pump();
  // Sorted because the order of the two releases does not matter.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"start up", "stickleft up"}));
  EXPECT_EQ(pads.opened(), 0u);
}

}  // namespace
