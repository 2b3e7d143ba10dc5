#pragma once
#include <chrono>
#include <ostream>
#include <string>

#include "engine/engine.h"

namespace game {
class GameHarness;
}

namespace scenario {

// Times the scene entries of a run on the wall clock, as the entry benchmark does: an entry
// begins with the frame after which the game no longer stands settled in the scene it was in
// (another scene current, a transit, a fade) and ends with the frame after which a scene
// that is no transit stands current with no fade left. The steps between two frames (a
// touch, an enter) count with the frame after them. Each entry is one line on `out`:
//   entry {"scene":"urb1","from":"titlescreen","frames":120,"worstMs":3.2}
// Timing only observes: the run's frames and snapshots stay what they are without it.
class EntryTimes {
 public:
  EntryTimes(game::GameHarness& harness, std::ostream& out);
  ~EntryTimes();
  EntryTimes(const EntryTimes&) = delete;
  EntryTimes& operator=(const EntryTimes&) = delete;

  // The time since the last frame was the runner's own (a snapshot's line, a screenshot):
  // it counts with no frame.
  void skipSinceLastFrame();

 private:
  using Clock = std::chrono::steady_clock;
  void frameEnded();

  game::GameHarness& harness_;
  std::ostream& out_;
  engine::Engine::HookId hook_ = 0;
  Clock::time_point since_;
  std::string settled_;  // the scene the game last stood settled in
  bool open_ = false;    // an entry is under way
  std::string from_;
  int frames_ = 0;
  double worstMs_ = 0;
};

}  // namespace scenario
