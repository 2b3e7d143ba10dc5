#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/display/content.h"
#include "engine/platform/frame_pacer.h"
#include "engine/render/renderer.h"
#include "engine/platform/window_place.h"
#include "engine/input/game_pads.h"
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
  // height the long side): before anything is drawn, and again at every change of size.
  std::function<ContentSettings(int pixelWidth, int pixelHeight)> content;
  Color background{0, 0, 0, 1};
  // Where the window's place is kept between runs (empty: nowhere): it opens again at its
  // last size and place, on the display it was on, full screen or maximised if it was.
  std::filesystem::path placeFile;
};

// The desktop window and the program's main loop. Real time is fed into the engine's
// fixed 1/60 s frames (engine::FramePacer), and each picture is drawn between the last two of
// them, so motion shows evenly at any display rate; the left mouse button is touch 0 and each finger a touch of its
// own, both mapped through the letterbox to content coordinates. The window can be resized
// and maximised, and F11 or Alt+Enter switch full screen; at every change of its size the
// game lays itself out for the new one (Engine::resizeScreen). Minimised, hidden, unfocused
// or sent to the background, the game is away (Engine::setAway): the loop then runs no frame
// and sleeps in SDL_WaitEvent until it comes back; a window still in sight (unfocused) is
// drawn again after each event, showing what holds the game. Keys and game pads reach the
// game's key handler by name. What differs between platforms (the window's frame, full
// screen, the program's life) is engine/platform's.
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
  // The platform sent the program to the background or brought it back (a browser's hidden
  // tab or a phone turned to portrait), beside the window's own minimise, hide and focus.
  void sendToBackground(bool away);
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
  void updateAway();
  void watchFullscreen();
  void checkFullscreen();
  void noteWindowedPlace();
  void rememberPlace();
  void noteDisplayRate();
  bool inSightWhileAway() const { return !minimised_ && !hidden_ && !background_; }
  void drawPicture(bool held = false);
  // The renderer's textures replaced over frames after a resize, not all in one.
  void keepFramesShort();

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowRenderer> renderer_;
  GamePads pads_;
  bool quit_ = false, mouseDown_ = false;
  std::filesystem::path placeFile_;
  WindowPlace windowed_;  // the client area when last neither full screen nor maximised
  std::uint64_t fullscreenAskedAt_ = 0;  // SDL's ticks; 0: nothing to check
  bool maximisedUnderFullscreen_ = false;  // leaving full screen gives it back
  bool minimised_ = false, hidden_ = false, unfocused_ = false, background_ = false;
  std::map<std::int64_t, int> fingers_;
  std::function<void(int, TouchPhase, double, double)> touchWatch_;
  std::map<int, std::pair<double, double>> lastPos_;  // of the touches down, in content units
  int nextFinger_ = 1;  // touch 0 is the mouse
  Color clearColour_{0, 0, 0, 1};
  std::optional<double> lastPassAt_;  // seconds; none: the pacer starts afresh at the next pass
  FramePacer pacer_;
};

}  // namespace engine
