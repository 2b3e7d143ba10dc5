#pragma once
// The monkey's insides, shared by monkey.cpp (the run, rest scenes, transits, memory, the
// store), monkey_touch.cpp (fingers and gestures) and monkey_level.cpp (stays in a level).
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/core/clock.h"
#include "tests/reliability/monkey.h"
#include "tools/scenario/scenario.h"

namespace engine {
class DisplayObject;
class OffscreenRenderer;
}  // namespace engine
namespace game {
class LevelScene;
}

namespace reliability::detail {

using Point = game::GameHarness::Point;

// A level's recorded run being played: its steps from the level's start on, up to `end`
// (the whole run, or cut short at a random step), or until an attack begins.
struct Replay {
  std::string kind;  // "clear run", "fail run"
  std::vector<scenario::Step> steps;
  std::size_t next = 0, end = 0;
  bool bounded = true;  // ends with the stay's frames, like random play
  bool untilAttack = false, cutByAttack = false;
  bool started = false, waiting = false;
  engine::TimeUs waitUntil = 0;
  std::map<int, Point> down;  // the run's fingers still on the screen
  bool active() const { return !steps.empty(); }
};

// One stay in a level: from the monkey's way into it (or the game's) until it is back at
// rest. Restarts stay inside it; another level entered on the way (the first part of level
// 3 going on into the second) begins a stay of its own.
struct Stay {
  bool active = false, entered = false, leaving = false;
  // The leave began while the level was already on its way out by a quit or restart tapped
  // before it: its time runs from the level's next entry, if there is one.
  bool leaveTimedFromEntry = false;
  std::string level;
  long start = 0, budget = 0, leaveStart = 0;
  Replay replay;
};

// A tap the monkey has decided to make at a later frame: on one of the level's HUD buttons
// (positions in its button sheet, the first visible one taken), with the thumb that is free.
struct PendingTap {
  long atFrame = 0, giveUpFrame = 0;
  std::vector<std::size_t> positions;
  bool followUp = false;  // a pause that a menu choice follows
};

class Monkey {
 public:
  Monkey(const MonkeyOptions& options, MonkeyReport& report);
  void run();

 private:
  // --- monkey.cpp: what exists, the clock, rest, transits, memory, the store ----------------
  void findLevels();
  static std::string title();
  static std::string map();
  bool known(const std::string& s) const;
  bool isLevel(const std::string& s) const;
  bool isTransit(const std::string& s) const;
  bool isRest(const std::string& s) const;
  void frame();
  void frames(long n);
  void enteredScene(const std::string& scene);
  void play();
  void atRest();
  void inTransit();
  void towardNextLevel();
  std::string leastPlayedLevel();
  void shortcut(const std::string& target);
  bool settling() const;
  void checkpoint();
  void judge();
  void judgeMemory();
  void checkStoreReadable(const std::filesystem::path& folder, const std::map<std::string, bool>& expected);

  // --- monkey_touch.cpp: fingers and gestures ---------------------------------------------
  std::vector<Point> buttons();
  void collect(const engine::DisplayObject& obj, bool listened, std::vector<Point>& out);
  void screen(double& x0, double& y0, double& x1, double& y1);
  bool onScreen(Point p);
  Point randomSpot();
  Point target();
  bool wayOut(Point p);
  bool chance(double p);
  long between(long lo, long hi);
  void down(int id, Point at);
  void up(int id, engine::TouchPhase phase = engine::TouchPhase::ended);
  void releaseFingers();
  void act();
  void dueTouches();

  // --- monkey_level.cpp: stays in a level ------------------------------------------------
  game::LevelScene* level();
  game::LevelScene* fadingLevel();
  static bool attacking(const game::LevelScene& lv);
  bool fadeRuns(const game::LevelScene& lv);
  std::string momentOf(const game::LevelScene& lv);
  void beginStay(const std::string& level);
  long stayLimit(const std::string& level);
  void chooseWay(const std::string& level, long limit);
  bool loadRun(const std::string& level, const std::string& kind, Replay& into);
  void inLevel();
  void leave();
  void replayStep();
  void endReplay(bool toEnd);
  void watchLevel();
  void schedule(long inFrames, std::vector<std::size_t> positions, bool followUp = false);
  bool tapButton(game::LevelScene& lv, std::size_t position, int id);
  void countMenuTap(game::LevelScene& lv, std::size_t position);
  bool levelTarget(Point& at);

  const MonkeyOptions& options_;
  MonkeyReport& report_;
  MonkeyPlan plan_;
  std::mt19937_64 rng_;
  game::GameHarness* h_ = nullptr;
  std::unique_ptr<engine::OffscreenRenderer> renderer_;

  std::map<std::string, std::string> loadOf_;  // level -> its load transit
  std::set<std::string> stuckNoted_;
  std::map<std::string, int> tries_;  // each level: stays begun (whether it was reached or not)
  // Resident and heap MB at each rest scene's checkpoints, in order.
  struct Readings {
    std::vector<double> resident, heap;
  };
  std::map<std::string, Readings> readingsAt_;
  std::map<int, Point> fingers_;
  std::map<int, long> upAt_;  // fingers to lift, at these frames
  std::vector<PendingTap> pending_;

  std::string scene_ = "\x01";  // nothing yet, so the first frame counts as a change
  std::string lastLevel_;       // the level scene entered last (it may still be fading out)
  long sceneFrames_ = 0;
  long restStart_ = 0, restBudget_ = 0;
  bool headingForLevel_ = false;
  bool wayOutsAllowed_ = false;  // this visit to a rest scene may take its own way out
  double settleResident_ = 1e12, settleHeap_ = 1e12;  // the lowest readings while settling
  bool levelSinceCheckpoint_ = false;
  long replayFrames_ = 0;  // frames of the whole clear runs played so far

  Stay stay_;
  // What the level showed at the last frame, to see its moments begin.
  int lastPhase_ = -1;
  bool lastAttack_ = false;
};

}  // namespace reliability::detail
