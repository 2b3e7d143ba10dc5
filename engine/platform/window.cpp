#include "engine/platform/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/platform/background_worker.h"
#include "engine/platform/platform.h"

namespace engine {

namespace {
// How long a window manager is given to take the window to full screen before it is said
// that none did.
constexpr std::uint64_t kFullscreenSettleMs = 1500;

WindowPlace placeOf(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }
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
  // Where it was on the last run, on the display it was on if that is still there, as far as
  // it fits that display; else fitted to the first display's usable area.
  std::optional<RememberedWindow> last;
  if (!config.placeFile.empty()) {
    RememberedRead read = readRememberedWindow(config.placeFile);
    if (!read.problem.empty()) logLine(read.problem + "; the window opens fitted to the display");
    last = read.window;
  }
  const int display = last && last->display < SDL_GetNumVideoDisplays() ? last->display : 0;
  SDL_Rect usableRect{};
  const bool knowsDisplay = SDL_GetDisplayUsableBounds(display, &usableRect) == 0;
  const WindowPlace usable = placeOf(usableRect);
  WindowPlace place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), config.width,
                    config.height};
  const bool fitted = !last && config.fitDisplay && knowsDisplay;
  if (fitted) place = fitToUsableArea(config.width, config.height, usable);
  if (last) place = knowsDisplay ? fitRememberedPlace(last->windowed, usable) : last->windowed;
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w = SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.width, place.height, flags);
  if (!w) {
    logLine(std::string("no window could be opened (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w, std::min(kLeastWindowWidth, place.width), std::min(kLeastWindowHeight, place.height));
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  std::unique_ptr<Window> win(new Window(engine, w));
  if (!win->renderer_->ok()) return nullptr;
  win->renderer_->setBackground(config.background);
  // A window manager puts its frame where the client area was asked for, which leaves the
  // client as far below as the frame's top is high: once the frame is known the client goes
  // where the frame is centred (or, remembered, where it was as far as that fits with the
  // frame). After the renderer,
  // which may make the window anew (for OpenGL), and the window manager with it.
  const bool toFullscreen = config.fullscreen || (last && last->fullscreen);
  if ((fitted || last) && !toFullscreen) {
    const FrameBorders frame = platform::windowFrame(w);
    const WindowPlace at = last && knowsDisplay ? fitRememberedPlace(last->windowed, usable, frame)
                           : last               ? place
                                                : centredByFrame(place, usable, frame);
    if (at.width != place.width || at.height != place.height) SDL_SetWindowSize(w, at.width, at.height);
    SDL_SetWindowPosition(w, at.x, at.y);
    place = at;
  }
  win->placeFile_ = config.placeFile;
  win->windowed_ = place;
  win->noteWindowedPlace();
  // Full screen over a maximised window: leaving it gives the maximised window back.
  if (last && last->maximised && !config.fullscreen) SDL_MaximizeWindow(w);
  if (last && last->fullscreen && !config.fullscreen) win->setFullscreen(true);
  if (config.fullscreen) win->watchFullscreen();
  win->maximisedUnderFullscreen_ = last && last->maximised;
  win->noteDisplayRate();

  win->clearColour_ = config.background;

  // The game lays itself out for the window's size now and at every change of it.
  engine.setContentChooser(config.content);
  engine.useScreen(win->renderer_->outputWidth(), win->renderer_->outputHeight());
  return win;
}

Window::Window(Engine& engine, SDL_Window* window)
    : engine_(engine), window_(window), renderer_(std::make_unique<WindowRenderer>(engine, window)),
      pads_(engine.input()), pacer_(Clock::frameSeconds()) {
  keepFramesShort();
  platform::watchAppEvents(engine_);
}

Window::~Window() {
  platform::unwatchAppEvents(engine_);
  rememberPlace();
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  IMG_Quit();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::run() {
  lastPassAt_.reset();
  platform::runLoop([this] { return step(); });
  return engine_.exitRequested().value_or(0);
}

void Window::drawPicture(bool held) {
  // Held, nothing moves: each object is drawn where it stands.
  if (held) DisplayObject::cutBlend();
  DisplayObject::setDrawBlend(pacer_.blend());
  renderer_->draw();
  DisplayObject::setDrawBlend(1);
  renderer_->present();
}

bool Window::step() {
  SDL_Event ev;
  if (engine_.exitRequested()) return false;
  while (SDL_PollEvent(&ev)) handle(ev);
  // Put away, the game holds: no frame runs until an event brings it back. A window still in
  // sight is drawn again after the events, so it shows what holds the game (a pause menu), not
  // what another window left on it.
  while (engine_.away() && !platform::loopPaced() && !quit_ && !engine_.exitRequested()) {
    lastPassAt_.reset();  // the time away is not played back
    if (inSightWhileAway()) drawPicture(true);
    if (!SDL_WaitEvent(&ev)) break;
    handle(ev);
    while (!quit_ && SDL_PollEvent(&ev)) handle(ev);
  }
  if (quit_ || engine_.exitRequested()) return false;
  // A browser's frame callback must not block: away, its passes only read the events.
  if (engine_.away()) {
    lastPassAt_.reset();
    if (inSightWhileAway()) drawPicture(true);
    return true;
  }
  checkFullscreen();

  const double now = platform::frameTime().value_or(static_cast<double>(SDL_GetPerformanceCounter()) /
                                                   static_cast<double>(SDL_GetPerformanceFrequency()));
  // The pass's frames, its drawing and the workers' slice after it share one budget.
  platform::frame_budget::beginPass(platform::frame_budget::Clock::now());
  if (!lastPassAt_) {
    pacer_.restart();
    DisplayObject::cutBlend();  // what moved before the wait is drawn where it stands
  }
  const double elapsed = lastPassAt_ ? now - *lastPassAt_ : 0;
  lastPassAt_ = now;
  for (int steps = pacer_.pass(elapsed); steps > 0; --steps) engine_.runFrame();

  drawPicture();
  platform::frame_budget::endPass();
  platform::afterPass(engine_);
  if (!renderer_->vsync() && !platform::loopPaced()) {
    const double wait = pacer_.untilNextStep();
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
  return true;
}

void Window::noteDisplayRate() {
  SDL_DisplayMode mode;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  pacer_.setDisplayInterval(SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                                ? 1.0 / mode.refresh_rate
                                : 0);
}

void Window::watchFullscreen() { fullscreenAskedAt_ = SDL_GetTicks64(); }

void Window::checkFullscreen() {
  // SDL takes the request without a word where no window manager is there to carry it out.
  if (fullscreenAskedAt_ == 0 || SDL_GetTicks64() - fullscreenAskedAt_ < kFullscreenSettleMs) return;
  fullscreenAskedAt_ = 0;
  if (!fullscreen()) return;
  SDL_Rect bounds;
  int w = 0, h = 0;
  platform::shownSize(window_, w, h);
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
  r.maximised = r.fullscreen ? maximisedUnderFullscreen_ : (f & SDL_WINDOW_MAXIMIZED) != 0;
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

void Window::keepFramesShort() {
  // A resize that takes other files would load them all in one long frame: a window draws on
  // with the textures it has and replaces them a few a frame. Screenshots and the runs compared
  // picture by picture draw through renderers of their own, which load at once, so that each
  // picture is the same however long its files take.
  if (renderer_->ok()) renderer_->textures().useFrameBudget();
}

bool Window::remakeRenderer() {
  renderer_.reset();  // its textures and its GL objects went with the context
  renderer_ = std::make_unique<WindowRenderer>(engine_, window_);
  if (!renderer_->ok()) return false;
  keepFramesShort();
  renderer_->setBackground(clearColour_);
  return true;
}

bool Window::fullscreen() const { return platform::fullscreen(window_); }

void Window::setFullscreen(bool on) {
  const bool was = fullscreen();
  if (on && !was) maximisedUnderFullscreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
  if (platform::setFullscreen(window_, on)) {
    if (on)
      watchFullscreen();
    else if (was && maximisedUnderFullscreen_)
      SDL_MaximizeWindow(window_);  // a window manager may give back the plain window
  }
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
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: noteDisplayRate(); break;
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
      engine_.input().queueKey(keyName(ev.key.keysym.scancode, ev.key.keysym.sym), ev.type == SDL_KEYDOWN);
      break;
    }
    default:
      if (const std::optional<bool> away = platform::lifeEvent(ev)) {
        background_ = *away;
        updateAway();
      } else {
        pads_.handle(ev);
      }
      break;
  }
}

}  // namespace engine
