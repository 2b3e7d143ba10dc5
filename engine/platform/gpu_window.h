#pragma once
// A hidden window on SDL's offscreen video driver, whose OpenGL renderer is accelerated
// (through EGL; Mesa's llvmpipe on a machine without a GPU): the renderer's GPU path with no
// display, for the quad benchmark, the renderer's tests and the scenario runner's GPU
// pictures. It brings up the video subsystem it needs on that driver, whatever the rest of
// the process runs on, and takes it down again.
#include <SDL.h>

#include <cstdlib>
#include <string>

namespace engine {

struct GpuWindow {
  SDL_Window* window = nullptr;  // null: no offscreen driver or no window on it
  bool videoUp = false;

  GpuWindow(int width, int height) {
    const char* was = std::getenv("SDL_VIDEODRIVER");
    const std::string before = was ? was : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (before.empty())
      unsetenv("SDL_VIDEODRIVER");
    else
      setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    if (videoUp && std::string(SDL_GetCurrentVideoDriver()) == "offscreen")
      window = SDL_CreateWindow("gpu", 0, 0, width, height, SDL_WINDOW_HIDDEN);
  }
  ~GpuWindow() {
    if (window) SDL_DestroyWindow(window);
    if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  GpuWindow(const GpuWindow&) = delete;
  GpuWindow& operator=(const GpuWindow&) = delete;
};

}  // namespace engine
