#ifdef __EMSCRIPTEN__
#include <SDL.h>

#include "engine/platform/platform.h"

// A page's canvas has no frame, and its size is the one SDL was given.
namespace engine::platform {

FrameBorders windowFrame(SDL_Window*) { return {}; }

void shownSize(SDL_Window* window, int& width, int& height) { SDL_GetWindowSize(window, &width, &height); }

}  // namespace engine::platform
#endif
