/*
 * Plays a script against the game one step at a time and turns the outcome into an exit code.
 * run() turns down a script or a screenshot folder it cannot work with before the first step, then
 * gives the steps to runSteps(), and afterwards may check that the saves reached the disk.
 * Snapshot lines go to `out` and messages to `err`. A step that fails ends the run at once with
 * its own code, while a snapshot's complaints about sprites are printed and the run goes on.
 */
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "app/harness/game_harness.h"
#include "engine/document/document_sprite.h"
#include "engine/engine.h"
#include "engine/store/save_store.h"
#include "tools/scenario/entry_times.h"
#include "tools/scenario/scenario.h"
#include "tools/scenario/scenario_snapshot.h"
#include "transit/transit_table.h"

namespace scenario {

namespace {

// Messages count steps from 1. `timer` is null when no entry times were asked for.
int runSteps(const Script& script, game::GameHarness& harness, const RunOptions& options, std::ostream& out,
             std::ostream& err, EntryTimes* timer) {
  // A game that asked to end (a document it cannot go on without did not load) has
  // nothing left to play the rest of the script on.
  auto ended = [&](const std::string& when) {
    // Prints on every call that finds the game ended, so a caller returns as soon as this says
    // true.
    const auto code = harness.ended();
    if (code) err << "the game ended with exit " << *code << ' ' << when << '\n';
    return code.has_value();
  };
  // Checked before the loop as well, or an empty script would return kExitOk for a game that never
  // got going.
  if (ended("at start-up")) return kExitError;
  std::size_t n = 0;
  for (const Step& step : script.steps) {
    ++n;
    // Prints and nothing more: the caller picks the exit code, and the snapshot step hands this
    // over as its warning printer without stopping.
    auto fail = [&](const std::string& what) {
      err << "step " << n << " (" << kindName(step.kind) << "): " << what << '\n';
    };
    // The point a touch goes to, or an error.
    auto point = [&](const Target& t) -> std::optional<game::GameHarness::Point> {
      // Plain coordinates need no level document, so they work in any scene. A sprite is looked up
      // when its step runs, so the touch goes to where it is by then.
      if (!t.isSprite) return game::GameHarness::Point{t.x, t.y};
      auto in = harness.inspector();
      if (!in || !in->inspectedDocument()) {
        fail("the current scene \"" + harness.currentScene() + "\" has no level document to find " + t.tag + " in");
        return std::nullopt;
      }
      auto s = harness.sprite(t.tag, static_cast<std::size_t>(t.index));
      if (!s) {
        fail("the current scene \"" + harness.currentScene() + "\" has no " + t.tag + " sprite " + std::to_string(t.index));
        return std::nullopt;
      }
      return game::GameHarness::centreOf(*s);
    };
    switch (step.kind) {
      case Step::Kind::wait: harness.advanceMs(step.ms); break;
      case Step::Kind::waitFor:
        if (!harness.waitForScene(step.name, step.ms)) {
          // This leaves the switch, not the loop: the check after the switch then reports the
          // ending and returns kExitError rather than kExitTimeout.
          if (harness.ended()) break;
          // A game put away makes no progress towards the scene, so this counts as a mistake in
          // the script and not as a timeout.
          if (harness.engine().away()) {
            fail("the game is put away and holds, so \"" + step.name + "\" cannot become current; bring it back first ({\"away\": false})");
            return kExitBadScript;
          }
          fail("\"" + step.name + "\" was not current within " + std::to_string(static_cast<long long>(step.ms)) +
               " ms (current: \"" + harness.currentScene() + "\")");
          return kExitTimeout;
        }
        break;
      case Step::Kind::touch:
      case Step::Kind::tap:
      case Step::Kind::hold: {
        auto p = point(step.target);
        if (!p) return kExitBadScript;
        if (step.kind == Step::Kind::touch)
          harness.touch(step.phase, *p, step.id);
        else if (step.kind == Step::Kind::tap)
          harness.tap(*p, step.id);
        else
          harness.hold(*p, step.ms, step.id);
        break;
      }
      case Step::Kind::snapshot: {
        // Indent -1 keeps the snapshot on a single line. The replace handler swaps bytes that are
        // not valid UTF-8 for a replacement character, where the default handler would throw.
        // Passing `fail` lets the sprite lookup complain without ending the run.
        out << snapshotLine(step, harness, fail).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out.flush();
        if (!options.screenshotPattern.empty()) {
          const std::string file = screenshotPath(options.screenshotPattern, step.name);
          if (!harness.screenshot(file)) {
            fail("the screenshot could not be written to " + file);
            return kExitError;
          }
        }
        // Called once the line is flushed and any screenshot is written, so the callback can read
        // both.
        if (options.atSnapshot) options.atSnapshot(step.name);
        // Comes last, so that the time spent on the line, the picture and the callback is what the
        // timer is told to skip.
        if (timer) timer->skipSinceLastFrame();
        break;
      }
      case Step::Kind::enter:
        if (!harness.replaceScene(step.name)) {
          // The game never enters a scene over itself: it leaves through a transit back in.
          const std::string_view back = transit::transitBetween(step.name, step.name);
          // For "urb1" the hint names "urb1reload". "story5final" goes into itself by a spare row
          // alone, which transitBetween() passes over, so the hint is left out.
          fail("\"" + step.name + "\" is the current scene; it cannot be left and entered afresh in one step" +
               (back.empty() ? std::string() : ": enter \"" + std::string(back) + "\", its road back in"));
          return kExitBadScript;
        }
        break;
      case Step::Kind::setSave: harness.commitSaves(step.save); break;
      case Step::Kind::resize: harness.resizeScreen(step.width, step.height); break;
      case Step::Kind::away: harness.setAway(step.away); break;
      case Step::Kind::keyDown:
      case Step::Kind::keyUp: harness.engine().input().key(step.name, step.kind == Step::Kind::keyDown); break;
      case Step::Kind::key:
        harness.engine().input().key(step.name, true);
        // The game gets one frame with the key down; without it the press and the release would
        // fall between the same two frames.
        harness.runFrames(1);
        harness.engine().input().key(step.name, false);
        break;
      case Step::Kind::padDown:
      case Step::Kind::padUp: harness.engine().input().pad(step.name, step.kind == Step::Kind::padDown); break;
      case Step::Kind::movePlayer: {
        auto in = harness.inspector();
        const Target& t = step.target;
        // Starting from noPlayer lets a missing inspector and a refused movePlayer() end in the
        // same message below.
        game::PlayerMove moved = game::PlayerMove::noPlayer;
        if (in && t.isSprite) {
          auto s = harness.sprite(t.tag, static_cast<std::size_t>(t.index));
          if (!s) {
            fail("the current scene \"" + harness.currentScene() + "\" has no " + t.tag + " sprite " +
                 std::to_string(t.index));
            return kExitBadScript;
          }
          moved = in->movePlayerTo(*s);
        } else if (in && in->movePlayer(t.x, t.y)) {
          moved = game::PlayerMove::moved;
        }
        // Can come from movePlayerTo() alone, so the target is a sprite here and its tag and index
        // are fit for the message.
        if (moved == game::PlayerMove::offLevel) {
          fail(t.tag + " " + std::to_string(t.index) + " of \"" + harness.currentScene() +
               "\" is fixed on screen, outside the level's view, and has no body: it has no place in the level");
          return kExitBadScript;
        }
        if (moved == game::PlayerMove::noPlayer) {
          fail("the current scene \"" + harness.currentScene() + "\" has no player to move");
          return kExitBadScript;
        }
        break;
      }
    }
    // Runs after each step that did not return by itself, so no further step is played on a game
    // that has ended.
    if (ended("in step " + std::to_string(n) + " (" + std::string(kindName(step.kind)) + ")")) return kExitError;
  }
  return kExitOk;
}

}  // namespace

// Looks without creating anything, so a bad path is reported before the script is played and not
// at its first snapshot. Returns an empty string when there is no objection.
std::string screenshotFolderProblem(const Script& script, const RunOptions& options) {
  namespace fs = std::filesystem;
  if (options.screenshotPattern.empty()) return "";
  std::set<fs::path> checked;
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    const Step& step = script.steps[i];
    if (step.kind != Step::Kind::snapshot) continue;
    const fs::path file = screenshotPath(options.screenshotPattern, step.name);
    const fs::path folder = file.parent_path();
    // An empty folder means the working directory. A folder seen before is skipped, so a message
    // names the first step that uses it.
    if (folder.empty() || !checked.insert(folder).second) continue;
    const std::string cannot =
        "step " + std::to_string(i + 1) + " (snapshot): the screenshot " + file.string() + " cannot be written: ";
    // With an error code these calls do not throw; a failed query reads as "no".
    std::error_code ec;
    if (fs::exists(folder, ec)) {
      if (!fs::is_directory(folder, ec)) return cannot + folder.string() + " is not a folder";
      continue;
    }
    const fs::path parent = folder.parent_path();
    // For shots/a/x.png, a missing shots/a passes if shots is a folder. For shots/x.png the parent
    // is empty, meaning the working directory, and passes too.
    if (parent.empty() || fs::is_directory(parent, ec)) continue;  // the run makes the folder
    if (fs::exists(parent, ec)) return cannot + "its folder cannot be made in " + parent.string() + ", which is not a folder";
    return cannot + "its folder " + folder.string() + " does not exist, nor does " + parent.string() +
           ", and only the last folder of a path is made";
  }
  return "";
}

int run(const Script& script, game::GameHarness& harness, const RunOptions& options, std::ostream& out,
        std::ostream& err) {
  if (const std::string error = refusal(script, options); !error.empty()) {
    err << error << '\n';
    return kExitBadScript;
  }
  if (const std::string problem = screenshotFolderProblem(script, options); !problem.empty()) {
    err << "scenario: " << problem << '\n';
    return kExitError;
  }
  std::optional<EntryTimes> timer;
  // Made after both checks, so a refused script never starts a timer.
  if (options.entryTimes) timer.emplace(harness, *options.entryTimes);
  const int code = runSteps(script, harness, options, out, err, timer ? &*timer : nullptr);
  // Ends the timer before the flush below, so that waiting for the disk is not part of its life.
  timer.reset();
  if (!options.waitForSaves) return code;
  // The store said so on the console at the time; a run that lost progress must not pass.
  engine::SaveStore& store = harness.engine().store();
  // Must come before the question on the next line, or boxes still waiting to be written could be
  // taken for lost ones.
  store.flush();
  const std::vector<std::string> unsaved = store.unsavedBoxes();
  if (unsaved.empty()) return code;
  std::string names;
  for (const auto& box : unsaved) names += (names.empty() ? "" : ", ") + box;
  err << "scenario: " << unsaved.size() << " save box" << (unsaved.size() == 1 ? "" : "es")
      << " did not reach " << store.file().string() << " and " << (unsaved.size() == 1 ? "is" : "are")
      << " kept in memory only: " << names << '\n';
  // A step's own failure wins: a timeout stays kExitTimeout, and lost saves turn just a clean run
  // into kExitError.
  return code == kExitOk ? kExitError : code;
}

}  // namespace scenario
