#ifndef __EMSCRIPTEN__
#include <SDL.h>

#include "engine/platform/platform.h"

// Last: Xlib's macros (None, TileShape, ...) would stand in for names in the headers above.
#if defined(ENGINE_WITH_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace engine::platform {

namespace {
// How long a window manager is given to say how large its frame is.
constexpr int kFrameTries = 50, kFrameTryMs = 10;
}  // namespace

FrameBorders windowFrame(SDL_Window* window) {
  // SDL reads none until the window manager has said (a window without one has none).
  FrameBorders frame;
  for (int tries = 0; tries < kFrameTries; ++tries) {
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
        (frame.top | frame.left | frame.bottom | frame.right) != 0)
      return frame;
    frame = {};
    SDL_Delay(kFrameTryMs);
  }
  return frame;
}

void shownSize(SDL_Window* window, int& width, int& height) {
  SDL_GetWindowSize(window, &width, &height);
#if defined(ENGINE_WITH_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  XWindowAttributes a;
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
      XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) {
    width = a.width;
    height = a.height;
  }
#endif
}

}  // namespace engine::platform
#endif
