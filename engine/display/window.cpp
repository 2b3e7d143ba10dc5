#include "engine/display/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"

// Last: Xlib's macros (None, TileShape, ...) would stand in for names in the headers above.
#if defined(ENGINE_WITH_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace engine {

namespace {
// At most this many frames are run to catch up after a stall (a dragged window, a slow
// load); the rest of the lost time is dropped rather than played back at speed.
constexpr double kMaxCatchUpFrames = 5;

// How long a window manager is given to take the window to full screen before it is said
// that none did.
constexpr std::uint64_t kFullscreenSettleMs = 1500;

// A phone may end an app in the background without another word, so the saves handed to the
// store's writer must be on the device before it gets there. A watch sees the event as it is
// sent, even when that is outside the main loop.
int writeSavesBeforeBackground(void* engine, SDL_Event* ev) {
  if (ev->type == SDL_APP_WILLENTERBACKGROUND || ev->type == SDL_APP_TERMINATING)
    static_cast<Engine*>(engine)->store().waitForWrites();
  return 1;
}

// The window's size as the display has it, where the platform can say; else SDL's.
void shownSize(SDL_Window* w, int& width, int& height) {
  SDL_GetWindowSize(w, &width, &height);
#if defined(ENGINE_WITH_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  XWindowAttributes a;
  if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11 &&
      XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) {
    width = a.width;
    height = a.height;
  }
#endif
}

}  // namespace

std::unique_ptr<Window> Window::open(Engine& engine, const WindowConfig& config) {
  // Mouse and fingers are told apart here, so SDL must not fake one from the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Without a display SDL would fall back to its headless drivers and the game would run
  // unseen; those are only for runs that ask for them by name (the tests).
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  const bool headlessAskedFor = requested && *requested;
#if defined(__linux__)
  if (!headlessAskedFor) SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logLine(std::string("no display to open a window on (") + SDL_GetError() + ")");
    return nullptr;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!headlessAskedFor && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    logLine("no display to open a window on (only the headless video driver \"" + driver + "\" started)");
    return nullptr;
  }
  // Where it was on the last run, on the display it was on, if that display is still there
  // and holds a part of it; else fitted to the first display's usable area.
  std::optional<RememberedWindow> last = config.placeFile.empty() ? std::nullopt : readRememberedWindow(config.placeFile);
  if (last) {
    SDL_Rect bounds, meet;
    const SDL_Rect was{last->windowed.x, last->windowed.y, last->windowed.width, last->windowed.height};
    if (last->display >= SDL_GetNumVideoDisplays() || SDL_GetDisplayBounds(last->display, &bounds) != 0 ||
        !SDL_IntersectRect(&was, &bounds, &meet))
      last.reset();
  }
  WindowPlace place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), config.width,
                    config.height};
  SDL_Rect usable{};
  const bool fitted = !last && config.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0;
  if (fitted) place = fitToUsableArea(config.width, config.height, {usable.x, usable.y, usable.w, usable.h});
  if (last) place = last->windowed;
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w = SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.width, place.height, flags);
  if (!w) {
    logLine(std::string("no window could be opened (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w, 160, 120);
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  std::unique_ptr<Window> win(new Window(engine, w));
  if (!win->renderer_->ok()) return nullptr;
  win->renderer_->setBackground(config.background);
  // A window manager puts its frame where the client area was asked for, which leaves the
  // client as far below as the frame's top is high: once the frame is known the client goes
  // where the frame is centred (or, remembered, back where it was). After the renderer,
  // which may make the window anew (for OpenGL), and the window manager with it.
  if ((fitted || last) && !config.fullscreen) {
    // SDL reads none until the window manager has said (a window without one has none).
    FrameBorders frame;
    for (int tries = 0; tries < 50; ++tries) {
      SDL_PumpEvents();
      if (SDL_GetWindowBordersSize(w, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
          (frame.top | frame.left | frame.bottom | frame.right) != 0)
        break;
      frame = {};
      SDL_Delay(10);
    }
    const WindowPlace at = last ? place : centredByFrame(place, {usable.x, usable.y, usable.w, usable.h}, frame);
    SDL_SetWindowPosition(w, at.x, at.y);
  }
  win->placeFile_ = config.placeFile;
  win->windowed_ = place;
  win->noteWindowedPlace();
  if (last && last->maximised && !config.fullscreen) SDL_MaximizeWindow(w);
  if (last && last->fullscreen && !config.fullscreen) win->setFullscreen(true);
  if (config.fullscreen) win->watchFullscreen();

  win->clearColour_ = config.background;

  // The game lays itself out for the window's size now and at every change of it.
  engine.setContentChooser(config.content);
  engine.useScreen(win->renderer_->outputWidth(), win->renderer_->outputHeight());
  return win;
}

Window::Window(Engine& engine, SDL_Window* window)
    : engine_(engine), window_(window), renderer_(std::make_unique<WindowRenderer>(engine, window)),
      pads_(engine.input()) {
  SDL_AddEventWatch(writeSavesBeforeBackground, &engine_);
}

Window::~Window() {
  SDL_DelEventWatch(writeSavesBeforeBackground, &engine_);
  rememberPlace();
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  IMG_Quit();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::run() {
  lastCounter_ = SDL_GetPerformanceCounter();
  accumulated_ = 0;
  platform::runLoop([this] { return step(); });
  return engine_.exitRequested().value_or(0);
}

bool Window::step() {
  SDL_Event ev;
  if (engine_.exitRequested()) return false;
  while (SDL_PollEvent(&ev)) handle(ev);
  // Put away, the game holds: nothing runs or is drawn until an event brings it back.
  while (engine_.away() && !platform::loopPaced() && !quit_ && !engine_.exitRequested()) {
    if (!SDL_WaitEvent(&ev)) break;
    handle(ev);
    while (!quit_ && SDL_PollEvent(&ev)) handle(ev);
    lastCounter_ = 0;  // the time away is not played back
    accumulated_ = 0;
  }
  if (quit_ || engine_.exitRequested()) return false;
  // A browser's frame callback must not block: away, its passes only read the events.
  if (engine_.away()) {
    lastCounter_ = 0;  // the time away is not played back
    accumulated_ = 0;
    return true;
  }
  checkFullscreen();

  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (lastCounter_ == 0) lastCounter_ = now;
  accumulated_ += static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  const double frame = Clock::frameSeconds();
  accumulated_ = std::min(accumulated_, kMaxCatchUpFrames * frame);
  while (accumulated_ >= frame) {
    engine_.runFrame();
    accumulated_ -= frame;
  }

  renderer_->draw();
  renderer_->present();
  platform::afterPass(engine_);
  if (!renderer_->vsync() && !platform::loopPaced()) {
    const double wait = frame - accumulated_;
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
  return true;
}

void Window::watchFullscreen() { fullscreenAskedAt_ = SDL_GetTicks64(); }

void Window::checkFullscreen() {
  // SDL takes the request without a word where no window manager is there to carry it out.
  if (fullscreenAskedAt_ == 0 || SDL_GetTicks64() - fullscreenAskedAt_ < kFullscreenSettleMs) return;
  fullscreenAskedAt_ = 0;
  if (!fullscreen()) return;
  SDL_Rect bounds;
  int w = 0, h = 0;
  shownSize(window_, w, h);
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return;
  if (w >= bounds.w && h >= bounds.h) return;
  logLine("full screen could not be had (no window manager took the window to it): it stays a " + std::to_string(w) +
          "x" + std::to_string(h) + " window on the " + std::to_string(bounds.w) + "x" + std::to_string(bounds.h) +
          " display");
  // Back to a window, so SDL's idea of its size, and the layout, are the window's own.
  SDL_SetWindowFullscreen(window_, 0);
}

void Window::noteWindowedPlace() {
  const Uint32 f = SDL_GetWindowFlags(window_);
  if (f & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

void Window::rememberPlace() {
  if (placeFile_.empty() || !window_) return;
  RememberedWindow r;
  r.windowed = windowed_;
  r.display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  const Uint32 f = SDL_GetWindowFlags(window_);
  r.fullscreen = (f & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  r.maximised = (f & SDL_WINDOW_MAXIMIZED) != 0;
  if (!writeRememberedWindow(placeFile_, r)) logLine("the window's place could not be kept in " + placeFile_.string());
}

void Window::sendToBackground(bool away) {
  background_ = away;
  updateAway();
}

void Window::updateAway() {
  const bool away = minimised_ || hidden_ || unfocused_ || background_;
  if (away) cancelAllTouches();
  engine_.setAway(away);
}

bool Window::remakeRenderer() {
  renderer_.reset();  // its textures and its GL objects went with the context
  renderer_ = std::make_unique<WindowRenderer>(engine_, window_);
  if (!renderer_->ok()) return false;
  renderer_->setBackground(clearColour_);
  return true;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    logLine(std::string("full screen not switched (") + SDL_GetError() + ")");
  else if (on)
    watchFullscreen();
  // A finger or button held across the switch would end at another place.
  cancelAllTouches();
}

void Window::windowToContent(double wx, double wy, double& cx, double& cy) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const int pw = renderer_->outputWidth(), ph = renderer_->outputHeight();
  const double px = ww > 0 ? wx * pw / ww : wx, py = wh > 0 ? wy * ph / wh : wy;
  renderer_->letterbox().toContent(px, py, cx, cy);
}

int Window::fingerTouchId(std::int64_t finger, bool allocate) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  return fingers_[finger] = nextFinger_++;
}

void Window::cancelAllTouches() {
  Input& in = engine_.input();
  for (auto& [id, pos] : lastPos_) in.queue(id, TouchPhase::cancelled, pos.first, pos.second);
  lastPos_.clear();
  mouseDown_ = false;
  fingers_.clear();
}

void Window::send(int id, TouchPhase phase, double cx, double cy) {
  engine_.input().queue(id, phase, cx, cy);
  if (touchWatch_) touchWatch_(id, phase, cx, cy);
  if (phase == TouchPhase::ended || phase == TouchPhase::cancelled)
    lastPos_.erase(id);
  else
    lastPos_[id] = {cx, cy};
}

void Window::handle(const SDL_Event& ev) {
  double cx = 0, cy = 0;
  switch (ev.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          noteWindowedPlace();
          engine_.resizeScreen(renderer_->outputWidth(), renderer_->outputHeight());
          break;
        case SDL_WINDOWEVENT_MOVED: noteWindowedPlace(); break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED: hidden_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: unfocused_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused_ = false; break;
        default: break;
      }
      updateAway();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      background_ = true;
      updateAway();
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      updateAway();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
      mouseDown_ = true;
      windowToContent(ev.button.x, ev.button.y, cx, cy);
      send(0, TouchPhase::began, cx, cy);
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      windowToContent(ev.motion.x, ev.motion.y, cx, cy);
      send(0, TouchPhase::moved, cx, cy);
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      windowToContent(ev.button.x, ev.button.y, cx, cy);
      send(0, TouchPhase::ended, cx, cy);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const bool down = ev.type == SDL_FINGERDOWN, up = ev.type == SDL_FINGERUP;
      const int id = fingerTouchId(ev.tfinger.fingerId, down);
      if (id < 0) break;
      // Finger positions come as fractions of the window.
      const double px = ev.tfinger.x * renderer_->outputWidth(), py = ev.tfinger.y * renderer_->outputHeight();
      renderer_->letterbox().toContent(px, py, cx, cy);
      send(id, down ? TouchPhase::began : up ? TouchPhase::ended : TouchPhase::moved, cx, cy);
      if (up) fingers_.erase(ev.tfinger.fingerId);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode key = ev.key.keysym.sym;
      const bool fullscreenKey =
          key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (ev.key.keysym.mod & KMOD_ALT));
      if (fullscreenKey) {
        if (ev.type == SDL_KEYDOWN && !ev.key.repeat) setFullscreen(!fullscreen());
        break;
      }
      if (ev.key.repeat) break;
      engine_.input().queueKey(SDL_GetKeyName(ev.key.keysym.sym), ev.type == SDL_KEYDOWN);
      break;
    }
    default: pads_.handle(ev); break;
  }
}

}  // namespace engine
