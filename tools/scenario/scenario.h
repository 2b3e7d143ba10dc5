#pragma once
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/window_place.h"
#include "engine/input/touch.h"

namespace game {
class GameHarness;
}

namespace scenario {

// Where a step touches, or where it puts the player: a sprite of the current scene's
// document (by tag and 1-based position) or a point.
struct Target {
  bool isSprite = false;
  std::string tag;
  int index = 1;
  double x = 0, y = 0;
};

// Sprites a snapshot reports: positions from..to (1-based, both included) of one tag's list.
// The tag is checked when the snapshot runs, against the game's tags and the scene's lists.
struct SpriteRange {
  std::string tag;
  int from = 1, to = 1;
};

struct Step {
  enum class Kind {
    wait, waitFor, touch, tap, hold, snapshot, enter, setSave, movePlayer, resize, away, keyDown, keyUp, key, padDown, padUp
  };
  Kind kind = Kind::wait;
  double ms = 0;            // wait, hold; the timeout of waitFor
  std::string name;         // waitFor and enter: the scene; snapshot: the label; a key's or pad button's name
  Target target;            // touch, tap, hold, movePlayer
  engine::TouchPhase phase = engine::TouchPhase::began;
  int id = 1;               // touch, tap, hold
  std::map<std::string, bool> save;  // setSave
  std::vector<SpriteRange> sprites;  // snapshot: the sprites to report
  int width = 0, height = 0;         // resize: the screen's new size in pixels
  bool away = false;                 // away: put away (true) or brought back
};

const char* kindName(Step::Kind kind);

// Limits that keep any script, however odd, finite and cheap to refuse.
constexpr double kMaxMs = 600000;      // ten minutes of game time per step
constexpr double kDefaultTimeoutMs = 10000;
constexpr int kMaxTouchId = 1000;
constexpr int kMaxDepth = 32;          // of nested arrays and objects
constexpr int kMaxIndex = 100000;      // of a sprite in its tag's list
constexpr int kMaxSnapshotSprites = 1000;  // named by one snapshot, all its ranges together

// The longest side of a screen the runner takes: the desktop window's, so that every shape the
// window can be resized to can be played here too.
constexpr int kLargestScreenSide = engine::kLargestWindowSide;
// The most pixels its picture may have: 4 bytes a pixel, it stays within 256 MiB.
constexpr long long kLargestScreenPixels = 8192LL * 8192LL;

// Why "WxH" is no screen size the runner takes, in words that follow the size it names (or
// say the form it wants); empty when it is one, then in w and h.
std::string screenSizeProblem(const std::string& size, int& w, int& h);

struct Script {
  std::vector<Step> steps;
  std::string error;  // empty when the script was read; else what is wrong, naming the step
  bool ok() const { return error.empty(); }
};

// Reads a script; never throws, whatever the text.
Script parse(std::string_view text);

struct RunOptions {
  // With a snapshot step the frame is written here too; "{label}" stands for the label.
  std::string screenshotPattern;
  // Called after each snapshot step with its label (a test that draws without writing).
  std::function<void(const std::string&)> atSnapshot;
  // The run's end waits until every save handed to the store is on the device, and fails a
  // run whose saves did not get there. False: the writes go on behind the caller, who plays a
  // script one step at a time between frames of its own and must not wait for the disk in each.
  bool waitForSaves = true;
  // Each scene entry's frames and its worst frame's wall time, a line each (EntryTimes);
  // null: nothing is timed.
  std::ostream* entryTimes = nullptr;
};

// Why the script cannot run with these options, naming the step; empty when it can. Beside
// a malformed script: two snapshots that would write one picture, their labels named. A
// pattern without "{label}" is one file that every snapshot overwrites, as asked.
std::string refusal(const Script& script, const RunOptions& options);

// Why a snapshot's picture could not be written where the pattern puts it, naming the step;
// empty when each picture's folder exists or can be made: only the last folder of a path is
// made, under one that exists, so a mistyped path does not grow a tree of folders.
std::string screenshotFolderProblem(const Script& script, const RunOptions& options);

// 1: the command line was wrong, a file could not be read or written, or save boxes never
// reached the store's file.
enum ExitCode { kExitOk = 0, kExitError = 1, kExitBadScript = 2, kExitTimeout = 3 };

// Runs the steps on the harness, printing one JSON line per snapshot to out and what went
// wrong to err. Returns the exit code; a run that ends with save boxes its store could not
// write (kept in memory only) names them, and fails with 1 where it would have passed.
int run(const Script& script, game::GameHarness& harness, const RunOptions& options, std::ostream& out,
        std::ostream& err);

// "{label}" replaced by the label, each byte that is not an ASCII letter or digit, '-' or
// '_' becoming '_', so a label never leads the file into another folder.
std::string screenshotPath(const std::string& pattern, const std::string& label);

}  // namespace scenario
