#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/clock.h"
#include "engine/core/event_bus.h"
#include "engine/core/random.h"
#include "engine/core/timers.h"
#include "engine/core/tweens.h"
#include "engine/display/stage.h"
#include "engine/document/level_document.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/save_store.h"

namespace engine {

// Payload of the "frame" event.
struct FrameEvent {
  std::int64_t frame = 0;
  double timeMs = 0;
};

// Order in which per-frame systems run after the "frame" event.
namespace frame_order {
constexpr int physics = 100;    // step the worlds, deliver contacts
constexpr int documents = 200;  // paths and animations of level documents
}  // namespace frame_order

// The composition root of the engine: one per running game (tests make one each).
// A frame, in order: the clock advances; the audio's streams are polled; queued touches;
// due timers; the "frame" event; the frame systems (physics, documents); tweens; the scene
// fade. Scene requests made by any of them are carried out after each of these steps, never
// inside a handler.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Clock& clock() { return clock_; }
  EventBus& bus() { return bus_; }
  Timers& timers() { return timers_; }
  Tweens& tweens() { return tweens_; }
  Random& random() { return random_; }
  Audio& audio() { return audio_; }
  Stage& stage() { return stage_; }
  Input& input() { return input_; }
  SceneManager& scenes() { return *scenes_; }
  // Level documents (Tiled maps) by name; the game sets its tag names in config().
  DocumentLoader& documents() { return documents_; }
  SaveStore& store() { return store_; }
  // Keeps the save boxes in this folder from now on (in memory until then); false when
  // the store has to stay in memory (the console says why).
  bool openStore(const std::filesystem::path& folder) { return store_.open(folder); }

  // The folder of documents/, images/ and sounds/; from now on documents and sounds are read
  // there, and a renderer made later draws its images from there (the build tree's by default).
  void setAssetsRoot(const std::filesystem::path& root);
  const std::filesystem::path& assetsRoot() const { return assetsRoot_; }

  // The program is to end with this exit code: the window's loop returns it at its next pass.
  // The first request stands.
  void requestExit(int code);
  std::optional<int> exitRequested() const { return exitCode_; }

  // Platform flags the game switches; the window layer honours them.
  void setActivityIndicator(bool on) { indicator_ = on; }
  bool activityIndicator() const { return indicator_; }
  void setMultitouch(bool on) { multitouch_ = on; }
  bool multitouch() const { return multitouch_; }
  void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
  bool statusBarHidden() const { return statusBarHidden_; }

  // The screen: its pixel size (either way round) decides the content settings through the
  // chooser, at start-up and at every change of size.
  using ContentChooser = std::function<ContentSettings(int pixelWidth, int pixelHeight)>;
  void setContentChooser(ContentChooser choose) { chooseContent_ = std::move(choose); }
  // Sets the screen's size and its content settings at once, laying nothing out (start-up).
  void useScreen(int pixelWidth, int pixelHeight);
  // The output changed size (a window resized or switched to full screen, a phone turned):
  // everything lays out again as if launched at that size, and play goes on untouched. Every
  // loaded scene's relayout step runs; nothing happens for the size the screen has already.
  void resizeScreen(int pixelWidth, int pixelHeight);
  // The platform's safe area changed (a phone turned, its notch now at another edge): every
  // loaded scene lays out again inside the new insets, as at a resize.
  void setSafeArea(Insets insets);
  // The platform put the game away (minimised, hidden, in the background, its window
  // unfocused) or brought it back. The current scene hears it first (a level opens its pause
  // menu); while away no frame runs, so every scene holds, and the sound holds with it.
  void setAway(bool away);
  bool away() const { return away_; }

  // A request to reclaim memory nothing uses: the registered purges (caches) run at the
  // end of the current event, after its scene requests, and 300 ms later, unless a fade runs
  // then, what the heap holds free goes back to the system (glibc).
  void requestCollect();
  int collectRequests() const { return collectRequests_; }
  using HookId = std::uint64_t;
  HookId onCollect(std::function<void()> purge);
  void removeCollectHook(HookId id) { collectHooks_.erase(id); }

  // Per-frame systems (a physics world, a level document); removed by id.
  HookId addFrameSystem(int order, std::function<void()> update);
  void removeFrameSystem(HookId id);

  // The input layer drains its queued touches here, first thing in each frame.
  void setInputPump(std::function<void()> pump) { inputPump_ = std::move(pump); }

  // Called last in each frame that runs (a run that times its frames on the wall clock); a
  // hook adds or removes no hook.
  HookId onFrameEnd(std::function<void()> hook);
  void removeFrameEndHook(HookId id) { frameEndHooks_.erase(id); }

  // While away a frame does nothing and no time passes.
  void runFrame();
  void runFrames(int n);
  // Runs frames until at least ms milliseconds of virtual time have passed; at once while away.
  void advanceMs(double ms);
  // Ends one event: runs the end-of-event hooks, carries out the scene requests it made,
  // then hands everything the event committed to the save store's writer as one transaction. The
  // frame loop calls it after each step; code that dispatches events of its own (touches,
  // contacts) calls it after each.
  void endOfEvent();
  HookId onEndOfEvent(std::function<void()> hook);
  void removeEndOfEventHook(HookId id) { endOfEventHooks_.erase(id); }

 private:
  Clock clock_;
  EventBus bus_;
  Timers timers_{clock_};
  Tweens tweens_{clock_};
  Random random_;
  Audio audio_{clock_};  // outlives the scenes, which dispose their sounds on the way out
  SaveStore store_;      // outlives the scenes, so what their release steps commit is written
  Stage stage_;
  std::unique_ptr<SceneManager> scenes_;
  DocumentLoader documents_{*this};
  std::filesystem::path assetsRoot_;
  std::optional<int> exitCode_;
  ContentChooser chooseContent_;
  bool away_ = false;
  bool indicator_ = false, multitouch_ = false, statusBarHidden_ = false;
  int collectRequests_ = 0;
  bool collectPending_ = false;
  TimeUs returnFreeAtUs_ = -1;  // when the heap's free memory goes back; -1: nothing due
  HookId nextHook_ = 1;
  std::map<HookId, std::function<void()>> collectHooks_;
  std::map<HookId, std::function<void()>> endOfEventHooks_;
  std::map<HookId, std::function<void()>> frameEndHooks_;
  struct System {
    int order;
    HookId id;
    std::function<void()> update;
  };
  std::vector<System> systems_;
  std::vector<System> addedDuringPass_;
  std::function<void()> inputPump_;
  bool inSystemPass_ = false;
  void insertSystem(System s);
  Input input_{*this};  // last: it installs itself as the input pump
};

// The folder the running program lies in (its executable's); empty when the platform cannot
// say.
std::filesystem::path programFolder();

}  // namespace engine
