#pragma once
// A player robot for any level. It plays through the HUD's left, right and jump buttons only,
// touching them where they are on screen as a player would, from a route given as data, and
// keeps every touch it makes, so a run can be written out as a scenario script and replayed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/input/touch.h"
#include "runtime/level_config.h"
#include "runtime/level_state.h"

namespace engine {
class Engine;
class DocumentSprite;
}  // namespace engine
namespace game {
class LevelScene;
}

namespace autopilot {

// What a wait, or a held direction, ends on; each gives up after `limitMs`.
struct Until {
  enum class Kind {
    time,       // limitMs have passed
    grounded,   // the foot sensor touches ground
    airborne,   // it does not
    playerPast, // the player's x has passed `value` in the direction of `dir`
    flag,       // the level flag `name` reads `flagValue` (runtime globals or feature flags)
    sprite,     // sprite `index` of tag `name` comes within `near` of y `value`, moving `dir` (1 down, -1 up)
    spriteX,    // the same across: within `near` of x `value`, moving `dir` (1 right, -1 left)
    atRest,     // not sliding and below 5 units/s across
    runOver,    // cleared, failed or defeated
    scene,      // the game shows scene `name` (the level may be gone by then)
  };
  Kind kind = Kind::time;
  double value = 0;
  int dir = 1;
  std::string name;
  bool flagValue = true;
  std::size_t index = 0;
  double near = 0;
  double limitMs = 30000;
};

Until grounded(double limitMs = 3000);
Until airborne(double limitMs);
Until playerPast(double x, int dir, double limitMs);
Until flag(const std::string& name, bool value, double limitMs);
Until spriteAt(const std::string& tag, std::size_t index, double y, int movingDir, double near, double limitMs);
Until spriteAcross(const std::string& tag, std::size_t index, double x, int movingDir, double near, double limitMs);
Until atRest(double limitMs);
Until runOver(double limitMs);
Until inScene(const std::string& name, double limitMs);

// The walk of an enemy's centre, for the stomp's aim.
struct Patrol {
  double left = 0, right = 0;
};

// The HUD's buttons besides the ones that move the player.
enum class Hud { pause, resume, restart, quit };

struct Step {
  enum class Kind {
    runTo,      // hold toward x until the player reaches it, then let go
    runBy,      // the same, x units from where the player is
    jump,       // a tap on jump
    jumpAt,     // run to x, then jump
    jumpPast,   // hold `dir`; once past x and grounded, jump (still holding)
    hold,       // press a direction and keep it (0 lets go)
    holdUntil,  // hold `dir` until the condition, then let go
    waitFor,    // until the condition
    waitMs,     // frames for `ms`, whatever happens
    stomp,      // jump onto enemy `enemy` walking `dir`, then run on `clear` units past it
    tap,        // a tap on the HUD's `hud` button (the pause menu's and the result screens')
    stop,       // let go of everything; the rest of the route is not played
  };
  Kind kind = Kind::waitMs;
  double x = 0;
  int dir = 0;
  double ms = 0;
  Until until;
  int enemy = 0;
  Patrol patrol;
  Hud hud = Hud::pause;
};
using Route = std::vector<Step>;

Step runTo(double x);
Step runBy(double dx);
Step jump();
Step jumpAt(double x);
Step jumpPast(double x, int dir);
Step hold(int dir);
Step release();
Step holdUntil(int dir, Until until);
Step waitFor(Until until);
Step waitMs(double ms);
Step settle();  // until grounded, at most 3 s
Step stomp(int enemy, int dir, Patrol patrol, double clear = 160);
Step tap(Hud button);
Step stop();

// Boards a lift (sprite `index` of `tag`) as it comes down to the floor at y `from`, rides it
// up to `to` and steps off as it arrives, running to `exitX`.
Route ride(const std::string& tag, std::size_t index, double from, double to, double boardX, double exitX);
// Over a roller (sprite `index` of `tag`) as it rolls left at the player: wait at x for it to
// come within reach, then jump and hold right until past `over`.
Route overRoller(const std::string& tag, std::size_t index, double x, double over);
// Straight up from x through the one-way board overhead, landing on it (the foot meets the
// board on the way up too, so the landing waits past the top of the jump).
Route upThrough(double x);
// Up a floor to the right: run to x, jump, hold right until over the next floor, land.
Route upTo(double x, double over);

// The routes one after the other.
Route then(Route first, const Route& next);

// A fail run: right from the start into the first enemy until the lives are gone, out of the
// hurt window before each further life.
Route intoTheFirstEnemy(int lives);

struct Touch {
  std::int64_t frame;
  std::size_t button;  // BUTTON position
  int id;
  engine::TouchPhase phase;
  bool tap = false;  // a whole tap: began, a frame, ended where it began
};

class Autopilot {
 public:
  Autopilot(engine::Engine& eng, game::LevelScene& level);

  // Plays the steps in order; a stop step, or the end of the run, ends it.
  void play(const Route& route);
  void play(const Step& step);

  const std::vector<Touch>& touches() const { return touches_; }
  double now() const;
  // The run's own clock, from the autopilot's start: record() starts it as the level shows,
  // where a recorded run's waits count from, so LEVEL_TRACE's times are the ones playShotMs
  // is given in.
  double runMs() const;
  bool over() const;
  bool stopped() const { return stopped_; }
  // False once the game has removed the level (a quit into another scene); nothing of it is
  // read after that.
  bool levelHere() const;
  // The level's phase when it was last seen.
  game::LevelPhase lastPhase() const { return lastPhase_; }
  std::shared_ptr<engine::DocumentSprite> player() const;
  int coinsTaken() const;  // for the trace
  int enemiesStopped() const;

 private:
  void touch(std::size_t button, int id, engine::TouchPhase phase);
  void press(int dir);
  void letGo();
  void tapJump();
  void frame();
  bool until(const std::function<bool()>& test, double maxMs);
  std::function<bool()> condition(const Until& u);
  void runTo(double x);
  void doStomp(const Step& s);
  double enemyXIn(int k, const Patrol& patrol, double ms) const;
  bool grounded() const;
  double velocityX() const;

  engine::Engine& eng_;
  game::LevelScene& lv_;
  std::string scene_;
  game::LevelPhase lastPhase_;
  std::vector<Touch> touches_;
  int held_ = 0;
  bool stopped_ = false;
  bool trace_ = false;
  double startMs_ = 0;
};

// A level's recorded run: the whole game from start-up, entered at the level's load scene.
struct Recording {
  nlohmann::ordered_json script;  // the scenario script (docs/scenario-format.md)
  game::LevelPhase endPhase = game::LevelPhase::phaseLoading;  // the level's last
  std::string endScene;  // the scene the run ended in
  nlohmann::ordered_json endSnapshot;  // the state the script's last snapshot should show
  std::string error;  // why the route was not played ("it has no load scene ..."); empty when it was
  // The coins of `collect` still in play at the end, "coin N (myName)"; none once the level is gone.
  std::vector<std::string> coinsLeft;
};

// Plays the route through the whole game (the harness, made with `options`) and writes the
// script: the load scene entered, the wait for the level, every touch on its frame, and a
// last snapshot `label`.
Recording record(const game::LevelConfig& level, const Route& route, const std::string& label,
                 const game::GameHarness::Options& options = {});

}  // namespace autopilot
