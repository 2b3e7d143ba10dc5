#include <SDL.h>

#include <string>

#include "engine/core/log.h"

#include "engine/engine.h"
#include "engine/platform/platform.h"

// What SDL does alike on every platform: the program's life, full screen.
namespace engine::platform {

namespace {
// A watch sees the event as it is sent, even when that is outside the main loop.
int writeSavesBeforeBackground(void* engine, SDL_Event* ev) {
  if (ev->type == SDL_APP_WILLENTERBACKGROUND || ev->type == SDL_APP_TERMINATING)
    static_cast<Engine*>(engine)->store().waitForWrites();
  return 1;
}
}  // namespace

std::optional<bool> lifeEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: return true;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND: return false;
    default: return std::nullopt;
  }
}

void watchAppEvents(Engine& engine) { SDL_AddEventWatch(writeSavesBeforeBackground, &engine); }
void unwatchAppEvents(Engine& engine) { SDL_DelEventWatch(writeSavesBeforeBackground, &engine); }

bool fullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool setFullscreen(SDL_Window* window, bool on) {
  if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) return true;
  logLine(std::string("full screen not switched (") + SDL_GetError() + ")");
  return false;
}

}  // namespace engine::platform
