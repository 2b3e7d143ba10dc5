#include "engine/engine.h"

#include <SDL.h>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/platform/background_worker.h"

namespace engine {

namespace {

// glibc raises its mmap threshold to the size of every large block freed, so once the first
// decoded track is let go the next ones come from the heap, and their memory stays with the
// process after they are freed: resident memory grew by megabytes over a few level visits.
// A fixed threshold keeps large blocks (decoded sounds, image surfaces) mapped on their own,
// so freeing one gives its memory back.
void keepLargeBlocksMapped() {
#if defined(__GLIBC__)
  static const bool set = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;
  (void)set;
#endif
}

// What the heap holds free goes back to the system: a level's teardown frees thousands of
// small blocks (sprites, bodies, a document's JSON) between blocks still in use, which the
// heap otherwise keeps; resident memory grew by megabytes over a few visits of mallp2.
void returnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// Walking the heap takes one to a few milliseconds, so it waits this long after a collection
// (which comes with a scene's entry or removal) and is left out if a fade runs then: it falls
// in a transit's wait, whose frames are empty, and not into a scene's first frames.
constexpr TimeUs kReturnFreeMemoryAfterUs = 300'000;

}  // namespace

Engine::Engine() : scenes_(std::make_unique<SceneManager>(*this)) {
  keepLargeBlocksMapped();
  timers_.setAfterFire([this] { endOfEvent(); });
#ifdef GAME_ASSETS_DIR
  assetsRoot_ = GAME_ASSETS_DIR;
#endif
}

void Engine::setAssetsRoot(const std::filesystem::path& root) {
  assetsRoot_ = root;
  documents_.config().assetsRoot = root;
  audio_.setSoundFolder((root / "sounds").string());
}

void Engine::requestExit(int code) {
  if (!exitCode_) exitCode_ = code;
}

std::filesystem::path programFolder() {
  char* p = SDL_GetBasePath();
  if (!p) return {};
  std::filesystem::path folder(p);
  SDL_free(p);
  return folder;
}

void Engine::endOfEvent() {
  if (!endOfEventHooks_.empty()) {
    auto hooks = endOfEventHooks_;
    for (auto& [id, fn] : hooks) fn();
  }
  scenes_->processRequests();
  // Purges run after the scene requests, so a scene removed in the same event is already
  // gone and its resources can be reclaimed.
  if (collectPending_) {
    collectPending_ = false;
    auto hooks = collectHooks_;
    for (auto& [id, fn] : hooks) fn();
    returnFreeAtUs_ = clock_.nowUs() + kReturnFreeMemoryAfterUs;
  }
  // Last, so commits made by the scene steps this event ran land in its one transaction.
  // The writer thread takes the disk's sync, so the frame does not wait for it.
  store_.flushInBackground();
}

Engine::HookId Engine::onEndOfEvent(std::function<void()> hook) {
  HookId id = nextHook_++;
  endOfEventHooks_[id] = std::move(hook);
  return id;
}

Engine::HookId Engine::onFrameEnd(std::function<void()> hook) {
  HookId id = nextHook_++;
  frameEndHooks_[id] = std::move(hook);
  return id;
}

Engine::~Engine() { scenes_->shutdown(); }

void Engine::requestCollect() {
  ++collectRequests_;
  collectPending_ = true;
}

Engine::HookId Engine::onCollect(std::function<void()> purge) {
  HookId id = nextHook_++;
  collectHooks_[id] = std::move(purge);
  return id;
}

Engine::HookId Engine::addFrameSystem(int order, std::function<void()> update) {
  HookId id = nextHook_++;
  System s{order, id, std::move(update)};
  if (inSystemPass_)
    addedDuringPass_.push_back(std::move(s));  // joins from the next frame on
  else
    insertSystem(std::move(s));
  return id;
}

void Engine::insertSystem(System s) {
  auto pos = std::upper_bound(systems_.begin(), systems_.end(), s.order,
                              [](int o, const System& x) { return o < x.order; });
  systems_.insert(pos, std::move(s));
}

void Engine::removeFrameSystem(HookId id) {
  for (auto& s : systems_)
    if (s.id == id) s.update = nullptr;
  for (auto& s : addedDuringPass_)
    if (s.id == id) s.update = nullptr;
}

void Engine::useScreen(int pixelWidth, int pixelHeight) {
  stage_.setPixelSize(pixelWidth, pixelHeight);
  if (chooseContent_) stage_.applyContentSettings(chooseContent_(stage_.pixelWidth(), stage_.pixelHeight()));
}

void Engine::resizeScreen(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  const int shortSide = std::min(pixelWidth, pixelHeight), longSide = std::max(pixelWidth, pixelHeight);
  if (shortSide == stage_.pixelWidth() && longSide == stage_.pixelHeight()) return;
  useScreen(pixelWidth, pixelHeight);
  scenes_->relayout();
  endOfEvent();
  DisplayObject::cutBlend();  // a new layout is drawn as it stands, not slid into
}

void Engine::setSafeArea(Insets insets) {
  const Insets was = stage_.safeAreaInsets();
  if (insets.left == was.left && insets.top == was.top && insets.right == was.right && insets.bottom == was.bottom)
    return;
  stage_.setSafeArea(insets);
  scenes_->relayout();
  endOfEvent();
  DisplayObject::cutBlend();
}

void Engine::setAway(bool away) {
  if (away == away_) return;
  if (away) {
    // Touches that came before, and the ends the window gives the fingers still down, act on
    // the scene as it was: delivered after the return they would land on what the away
    // opened (a cancelled touch on the pause menu's resume).
    if (inputPump_) {
      inputPump_();
      endOfEvent();
    }
    // The scene acts while time still runs, so what it opens (a pause menu) stands at return.
    if (Scene* s = scenes_->currentScene()) s->putAway();
    endOfEvent();
    audio_.holdAll();
    away_ = true;
  } else {
    away_ = false;
    audio_.giveBackAll();
    if (Scene* s = scenes_->currentScene()) s->broughtBack();
    endOfEvent();
  }
}

void Engine::runFrame() {
  if (away_) return;
  platform::frame_budget::beginFrame();
  clock_.advanceFrame();
  DisplayObject::beginStep();
  audio_.poll();
  if (returnFreeAtUs_ >= 0 && clock_.nowUs() >= returnFreeAtUs_) {
    returnFreeAtUs_ = -1;
    if (!scenes_->transitioning()) returnFreeMemory();
  }
  if (inputPump_) {
    inputPump_();
    endOfEvent();
  }
  timers_.fireDue();
  bus_.dispatch("frame", FrameEvent{clock_.frame(), clock_.nowMs()});
  endOfEvent();
  // A frame that builds a part of the scene entered has its own work: the work beside the
  // game, in the systems and the drawing, keeps to what its budget leaves.
  if (scenes_->buildPartDue()) platform::frame_budget::buildsPart();
  // Systems removed during the pass are skipped and swept after it; systems added
  // during the pass (a scene built by a request adds its world) join afterwards.
  inSystemPass_ = true;
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    if (!systems_[i].update) continue;
    auto fn = systems_[i].update;
    fn();
    endOfEvent();
  }
  inSystemPass_ = false;
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [](const System& s) { return !s.update; }),
                 systems_.end());
  for (auto& s : addedDuringPass_)
    if (s.update) insertSystem(std::move(s));
  addedDuringPass_.clear();
  tweens_.update();
  endOfEvent();
  scenes_->update();
  endOfEvent();
  for (auto& [id, fn] : frameEndHooks_) fn();
}

void Engine::runFrames(int n) {
  for (int i = 0; i < n; ++i) runFrame();
}

void Engine::advanceMs(double ms) {
  const TimeUs target = clock_.nowUs() + msToUs(ms);
  while (clock_.nowUs() < target && !away_) runFrame();
}

}  // namespace engine
