#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/timers.h"
#include "engine/display/display_object.h"

namespace engine {

class Engine;

// One scene of the game. The manager runs prepare and build when the scene is entered
// while not loaded, start when the fade into it has ended, stop when the fade to the
// next scene begins and release when the scene is removed (then it is destroyed).
class Scene {
 public:
  explicit Scene(Engine& engine);
  virtual ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  virtual void prepare() {}
  virtual void build(Group& view) { (void)view; }
  virtual void start() {}
  virtual void stop() {}
  virtual void release() {}
  // The screen changed size: what the scene placed for the screen's shape and edges (its
  // HUD, menus, banners, screen-wide pictures, its view's offset) is placed again as its
  // build placed it for the new size. Play state is not touched.
  virtual void relayout() {}
  // The platform put the game away, and brought it back (the current scene only).
  virtual void putAway() {}
  virtual void broughtBack() {}

  Engine& engine() { return engine_; }
  const std::string& name() const { return name_; }
  // The scene's view group: what the camera moves and the fades cover.
  Handle<Group> view() const { return Handle<Group>(view_); }
  // Every timer the scene schedules through here is cancelled when the scene goes.
  TimerRegistry& timers() { return timers_; }

  // Whether parts of the build still wait for their frames (see buildLater), and runs them
  // all now: for code that needs the scene whole before the manager would have made it so.
  bool building() const { return !laterParts_.empty(); }
  void finishBuild();

 protected:
  // Leaves a part of a long build to a frame after the entry's, one part a frame in the order
  // given, so that a phone shows no entry as one long frame; the timers and tweens a part
  // begins count from the entry's frame. The manager runs every part
  // still waiting before the scene starts, stops, is laid out again or goes, and at once when
  // the entry has no fade. Call only from build or from an earlier part.
  void buildLater(std::function<void()> part) { laterParts_.push_back(std::move(part)); }

 private:
  friend class SceneManager;
  void buildNextPart();

  Engine& engine_;
  std::string name_;
  std::shared_ptr<Group> view_;
  TimerRegistry timers_;
  std::deque<std::function<void()>> laterParts_;
  std::int64_t builtInFrame_ = 0;
};

using SceneFactory = std::function<std::unique_ptr<Scene>(Engine&)>;

}  // namespace engine
