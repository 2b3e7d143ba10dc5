#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/display/content.h"
#include "engine/display/renderer.h"
#include "engine/input/touch.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;

struct WindowConfig {
  std::string title;
  // Landscape: the window's shape. Fitted to the display, the window opens at the largest size
  // of this shape that leaves a margin of the display's usable area free; else at this size.
  int width = 1136, height = 640;
  bool fitDisplay = true;
  // Full screen from the start: the display's own size then decides the screen shape.
  bool fullscreen = false;
  // Picks the content settings from the screen's pixel size (width the short side,
  // height the long side), once, before anything is drawn.
  std::function<ContentSettings(int pixelWidth, int pixelHeight)> content;
  Color background{0, 0, 0, 1};
};

struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
};
// The window of `shape`'s proportions that a display's usable area (a desktop less its panels)
// holds with a margin, centred in it.
WindowPlace fitToUsableArea(int shapeWidth, int shapeHeight, WindowPlace usable);

// The desktop window and the program's main loop. Real time is fed into the engine's
// fixed 1/60 s frames; the left mouse button is touch 0 and each finger a touch of its
// own, both mapped through the letterbox to content coordinates. The window can be resized
// and maximised, and F11 or Alt+Enter switch full screen; whatever its size, the picture
// keeps the shape it had when the window opened (the shape the layout was chosen for),
// letterboxed in the window.
class Window {
 public:
  // Null (after one console line) when there is no display to open a window on.
  static std::unique_ptr<Window> open(Engine& engine, const WindowConfig& config);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Runs frames and draws until the window is closed (exit code 0) or the game asks to end
  // (Engine::requestExit: its code). In a browser the page owns the loop: this returns at
  // once (platform::runLoop) and the window must outlive main.
  int run();
  // One pass of the loop: events, due frames, drawing. False once the window was closed or
  // the game asked to end.
  bool step();

  WindowRenderer& renderer() { return *renderer_; }
  // A renderer made afresh for the same window, after the drawing context was lost and
  // given back (a browser's WebGL): the textures are read again as they are drawn.
  bool remakeRenderer();
  bool fullscreen() const;
  void setFullscreen(bool on);
  // Hears every touch the window hands to the game, in content coordinates (a log of them).
  void watchTouches(std::function<void(int id, TouchPhase phase, double x, double y)> watch) {
    touchWatch_ = std::move(watch);
  }
  // Window coordinates (as SDL reports the mouse) to content coordinates.
  void windowToContent(double wx, double wy, double& cx, double& cy) const;

 private:
  Window(Engine& engine, SDL_Window* window);
  void handle(const SDL_Event& ev);
  int fingerTouchId(std::int64_t finger, bool allocate);
  void cancelAllTouches();
  void send(int id, TouchPhase phase, double cx, double cy);

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowRenderer> renderer_;
  bool quit_ = false, mouseDown_ = false;
  std::map<std::int64_t, int> fingers_;
  std::function<void(int, TouchPhase, double, double)> touchWatch_;
  std::map<int, std::pair<double, double>> lastPos_;  // of the touches down, in content units
  int nextFinger_ = 1;  // touch 0 is the mouse
  Color background_{0, 0, 0, 1};
  int pictureWidth_ = 0, pictureHeight_ = 0;  // the shape the layout was chosen for
  std::uint64_t lastCounter_ = 0;
  double accumulated_ = 0;
};

}  // namespace engine
