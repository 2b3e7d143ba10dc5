#include "engine/display/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"

namespace engine {

namespace {
// At most this many frames are run to catch up after a stall (a dragged window, a slow
// load); the rest of the lost time is dropped rather than played back at speed.
constexpr double kMaxCatchUpFrames = 5;

// A phone may end an app in the background without another word, so the saves handed to the
// store's writer must be on the device before it gets there. A watch sees the event as it is
// sent, even when that is outside the main loop.
int writeSavesBeforeBackground(void* engine, SDL_Event* ev) {
  if (ev->type == SDL_APP_WILLENTERBACKGROUND || ev->type == SDL_APP_TERMINATING)
    static_cast<Engine*>(engine)->store().waitForWrites();
  return 1;
}

// The share of the usable area a fitted window takes at most, leaving room for its frame.
constexpr double kUsableShare = 0.85;
}  // namespace

WindowPlace fitToUsableArea(int shapeWidth, int shapeHeight, WindowPlace usable) {
  if (shapeWidth <= 0 || shapeHeight <= 0 || usable.width <= 0 || usable.height <= 0) return usable;
  const double scale = kUsableShare * std::min(static_cast<double>(usable.width) / shapeWidth,
                                               static_cast<double>(usable.height) / shapeHeight);
  WindowPlace w;
  w.width = std::max(1, static_cast<int>(shapeWidth * scale));
  w.height = std::max(1, static_cast<int>(shapeHeight * scale));
  w.x = usable.x + (usable.width - w.width) / 2;
  w.y = usable.y + (usable.height - w.height) / 2;
  return w;
}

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
  WindowPlace place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), config.width,
                    config.height};
  if (SDL_Rect usable; config.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0)
    place = fitToUsableArea(config.width, config.height, {usable.x, usable.y, usable.w, usable.h});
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
  win->background_ = config.background;

  Stage& stage = engine.stage();
  stage.setPixelSize(win->renderer_->outputWidth(), win->renderer_->outputHeight());
  // Every scene lays itself out once, for this shape; a window resized later shows the same
  // picture scaled, with bars where the shapes differ.
  win->pictureWidth_ = win->renderer_->outputWidth();
  win->pictureHeight_ = win->renderer_->outputHeight();
  win->renderer_->keepPictureShape(win->pictureWidth_, win->pictureHeight_);
  if (config.content) stage.applyContentSettings(config.content(stage.pixelWidth(), stage.pixelHeight()));
  return win;
}

Window::Window(Engine& engine, SDL_Window* window)
    : engine_(engine), window_(window), renderer_(std::make_unique<WindowRenderer>(engine, window)) {
  SDL_AddEventWatch(writeSavesBeforeBackground, &engine_);
}

Window::~Window() {
  SDL_DelEventWatch(writeSavesBeforeBackground, &engine_);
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
  if (quit_ || engine_.exitRequested()) return false;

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

bool Window::remakeRenderer() {
  renderer_.reset();  // its textures and its GL objects went with the context
  renderer_ = std::make_unique<WindowRenderer>(engine_, window_);
  if (!renderer_->ok()) return false;
  renderer_->setBackground(background_);
  renderer_->keepPictureShape(pictureWidth_, pictureHeight_);
  return true;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    logLine(std::string("full screen not switched (") + SDL_GetError() + ")");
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
      if (ev.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelAllTouches();
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && platform::life().resized)
        platform::life().resized(renderer_->outputWidth(), renderer_->outputHeight());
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
    default: break;
  }
}

}  // namespace engine
