#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/scene/scene.h"

namespace engine {

class Engine;

enum class Effect { none, fade };

// Keeps the registry of scene factories and the loaded scenes. Entering and removing
// scenes are requests: they are carried out between events, never inside a handler.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}
  ~SceneManager();

  void registerScene(const std::string& name, SceneFactory factory);
  bool knows(const std::string& name) const { return factories_.count(name) != 0; }
  // Forgets a factory; a scene already made stays until it is removed.
  void unregisterScene(const std::string& name) { factories_.erase(name); }

  void gotoScene(const std::string& name, Effect effect = Effect::none, double ms = 0);
  // As gotoScene; once the entry is over (its fade ended and the entered scene started) the
  // scene it left is removed, as a scene between the two would have removed it. Nothing is
  // removed when the name is unknown.
  void gotoSceneRemovingLeft(const std::string& name, Effect effect = Effect::none, double ms = 0);
  // What a scene reads when it is prepared and built, for expect(): its level document,
  // its short sounds, its music streams (only checked ahead; the page's browser decodes them)
  // and the images its code draws beside the document's (a level's backdrop).
  struct Ahead {
    std::string document;
    std::vector<std::string> sounds;
    std::vector<std::string> images;
    std::vector<std::string> streams;  // its music
  };
  void setAhead(const std::string& name, Ahead ahead) { ahead_[name] = std::move(ahead); }
  // Whether the scene's files are on the device (engine::platform::filesHere for its
  // document): a browser fetches them while the game plays, so whatever enters a scene waits
  // while this is false. True for a scene without a document.
  bool filesHere(const std::string& name) const;
  // Where filesHere looks: engine::platform::filesHere unless a test fakes a browser's fetch.
  void setFilesCheck(std::function<bool(const std::string& document)> check) { filesCheck_ = std::move(check); }
  // For whatever waits to enter `name` (a menu, a transit) and asks again until it may: false
  // while its files are still fetched. Files that came late are read ahead then (expect), and
  // the entry waits for its document to be built ahead, at most kLateAheadMs, so that it only
  // builds, as it would have with its files there in time.
  bool readyToEnter(const std::string& name);
  static constexpr double kLateAheadMs = 2000;
  // The images of the scene expected last, for the renderer to load ahead.
  const std::vector<std::string>& imagesAhead() const { return imagesAhead_; }
  // The scene is to be entered soon (a transit waits to enter it, a menu or a level is
  // about to leave for it): its document is read and parsed, and its sounds decoded, on
  // worker threads meanwhile, so that its entry only builds. Nothing for a scene without,
  // nor for one that is loaded and stays (its entry builds nothing).
  // True when a document is to be read ahead.
  bool expect(const std::string& name);
  void removeScene(const std::string& name);

  const std::string& current() const { return current_; }
  Scene* currentScene() const;
  // Whether this frame's update runs a part of the current scene's build.
  bool buildPartDue() const;
  Scene* find(const std::string& name) const;
  std::vector<std::string> loaded() const;
  bool transitioning() const { return fade_.active; }
  // A fade covers the whole picture: in its first half the picture as it stood before the
  // entry darkens to black, in its second half the entered scene's comes up out of it. How
  // dark the screen is (0 to 1), and whether the picture from before the entry is shown.
  double fadeCover() const { return fade_.active ? fade_.cover : 0; }
  bool showingLeftPicture() const { return fade_.active && fade_.leaving; }
  // Called when a fade begins, before anything of the entry happens, so a renderer can keep
  // the picture it is leaving.
  using HookId = std::uint64_t;
  HookId onFadeStart(std::function<void()> hook);
  void removeFadeStartHook(HookId id) { fadeStartHooks_.erase(id); }
  // Ends a running fade at once: the scene it leads to runs its start step now.
  void finishTransition() { finishFade(); }
  // Holds a running fade into `name` where it stands: it takes no step until continueFade,
  // which lets it run the time it had left, so its end comes exactly as many frames later as
  // the hold lasted. False, and nothing held, when no fade into that scene runs.
  bool holdFadeInto(const std::string& name);
  void continueFade();
  bool fadeHeld() const { return fade_.active && fade_.held; }

  // Whether what the entered scene shows first is ready to draw (a window's renderer loads
  // it ahead): a fade stands at black at its midpoint while this says no, a frame at a time,
  // at most kMostPictureWaitMs, and then runs its second half whole.
  void setPictureCheck(std::function<bool()> check) { pictureCheck_ = std::move(check); }
  static constexpr double kMostPictureWaitMs = 1000;
  // A wait at black that has lasted kPictureWaitShownMs: the activity indicator is drawn over it.
  bool pictureWaitShown() const {
    return fade_.active && fade_.leaving && Clock::usOfFrame(fade_.pictureWait) >= msToUs(kPictureWaitShownMs);
  }
  static constexpr double kPictureWaitShownMs = 200;

  // Runs every loaded scene's relayout step, the current one last.
  void relayout();

  // Carried out by the engine after every event it dispatches.
  void processRequests();
  // Advances a running fade; runs the entered scene's start step when it ends.
  void update();

  // Destroys every loaded scene (release steps run), for the end of the program.
  void shutdown();

 private:
  struct Request {
    bool remove = false;
    std::string name;
    Effect effect = Effect::none;
    double ms = 0;
    bool removeLeft = false;
  };
  struct Fade {
    bool active = false;
    std::string from, to;
    TimeUs begin = 0, half = 0;
    // Frames the fade stood held, counted off the clock; whole frames, so nothing rounds.
    std::int64_t heldFrames = 0, heldSince = 0;
    bool held = false;
    std::int64_t pictureWait = 0;  // frames it stood at black for the entered scene's picture
    bool removeFrom = false;
    bool leaving = false;
    double cover = 0;
  };
  void enter(const Request& r);
  void finishFade();
  void destroy(std::string name);  // by value: callers pass keys of the map it erases from

  Engine& engine_;
  std::map<std::string, SceneFactory> factories_;
  std::map<std::string, Ahead> ahead_;
  std::function<bool(const std::string&)> filesCheck_;
  std::function<bool()> pictureCheck_;
  // Scenes whose entry waited for their files: since when their document is read ahead.
  std::map<std::string, std::optional<TimeUs>> late_;
  std::vector<std::string> imagesAhead_;
  std::map<std::string, std::unique_ptr<Scene>> loaded_;
  std::deque<Request> requests_;
  std::string current_;
  Fade fade_;
  bool processing_ = false;
  std::map<HookId, std::function<void()>> fadeStartHooks_;
  HookId nextHook_ = 1;
};

}  // namespace engine
