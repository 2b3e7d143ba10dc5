// scenario: runs the game from start-up without a window and applies a script of touches
// and waits, printing a JSON line of state per snapshot step.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/harness/game_harness.h"
#include "tools/scenario/scenario.h"
#include "tools/scenario/scenario_file.h"

namespace {

const char* kUsage =
    "usage: scenario [--screen WxH] [--safe-area L,T,R,B] [--save-dir DIR] [--assets DIR]\n"
    "                [--screenshot PATH] [--renderer software|gpu|nearest] [--entry-times]\n"
    "                FILE.json\n"
    "\n"
    "Runs the game from start-up on the virtual clock, without a window, and applies the\n"
    "steps of FILE (a JSON array; see docs/scenario-format.md). Each snapshot step prints\n"
    "one JSON line of state on stdout; console lines go to stderr.\n"
    "\n"
    "  --screen WxH       device pixels of the screen (default 1136x640), at least\n"
    "                     320x240 and at most 16384 either way round, of any shape, its\n"
    "                     picture at most 8192x8192 pixels\n"
    "  --safe-area L,T,R,B  the platform's insets from the left, top, right and bottom\n"
    "                     edges in device pixels of the screen held across (default\n"
    "                     0,0,0,0), as a phone's notch, corners and gesture strip give them\n"
    "  --save-dir DIR     folder of the save boxes, kept afterwards (default: a fresh\n"
    "                     temporary folder, removed afterwards)\n"
    "  --assets DIR       the game's documents, images and sounds from DIR (default: the\n"
    "                     source tree's assets)\n"
    "  --screenshot PATH  with each snapshot, write the frame as PNG; {label} in PATH\n"
    "                     stands for the snapshot's label\n"
    "  --renderer R       software (default): SDL's software renderer, drawn in memory;\n"
    "                     gpu: SDL's OpenGL renderer in a hidden window on SDL's offscreen\n"
    "                     video driver (EGL), as a device's GPU draws; nearest: the software\n"
    "                     renderer taking each texture's nearest texel, unfiltered\n"
    "  --entry-times      for each scene entry, one line on stderr: the scene, the one\n"
    "                     it came from, its frames and its worst frame's wall time\n"
    "                     (entry {\"scene\":..,\"from\":..,\"frames\":..,\"worstMs\":..})\n"
    "  --help             this text\n"
    "\n"
    "exit codes: 0 the script ran; 1 bad command line, a file not read or written, an\n"
    "assets folder that does not exist or holds no game, a save folder that cannot be used,\n"
    "save boxes that never reached it, no GPU renderer for --renderer gpu, or the game\n"
    "ended (a title or map document that did not load);\n"
    "2 a malformed script or a target not found (the message names the step);\n"
    "3 a waitFor timed out\n";

// Returns the exit code as well as printing, so main can leave with a plain return. The text goes
// to stderr, which leaves stdout to the snapshot lines.
int usage(const std::string& why) {
  std::cerr << "scenario: " << why << "\n\n" << kUsage;
  return scenario::kExitError;
}

// Empty when `s` is four insets that leave some of the screen (then in `insets`); else why not.
std::string safeAreaProblem(const std::string& s, int w, int h, engine::Insets& insets) {
  const std::string form = "--safe-area wants L,T,R,B in pixels, e.g. 90,0,90,60";
  int values[4] = {};
  std::size_t at = 0;
  for (int k = 0; k < 4; ++k) {
    // The fourth field runs to the end of the string, so a fifth value leaves a comma inside it
    // and the value is refused.
    const std::size_t end = k < 3 ? s.find(',', at) : s.size();
    // Five digits at most keep each value at 99999 or below, so neither stoi nor the sums further
    // down can overflow. An empty field, as in 90,,90,60, is refused here too.
    if (end == std::string::npos || end == at || end - at > 5) return form;
    for (std::size_t i = at; i < end; ++i)
      if (!std::isdigit(static_cast<unsigned char>(s[i]))) return form;
    values[k] = std::stoi(s.substr(at, end - at));
    at = end + 1;
  }
  insets = {values[0], values[1], values[2], values[3]};
  // The insets belong to the screen held across, so the longer side counts as the width whichever
  // way the size was given. With 640x1136, left and right are held against 1136: 600 and 536 add
  // up to exactly that and are refused.
  const int across = std::max(w, h), high = std::min(w, h);
  if (insets.left + insets.right >= across || insets.top + insets.bottom >= high)
    return "--safe-area " + s + " leaves nothing of a " + std::to_string(across) + "x" + std::to_string(high) +
           " screen";
  return "";
}

}  // namespace

// Reads the arguments from left to right, so the last use of a repeated option wins, and the first
// problem met ends the program. Nothing of the game is started until runFile is called at the end.
int main(int argc, char** argv) {
  game::GameHarness::Options options;
  scenario::RunOptions run;
  std::string file, safeArea;
  // Kept apart from the string, so that an empty value that was given is refused instead of
  // passing as no option at all.
  bool safeAreaGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it again as an option or a script name. It returns false, with out untouched, when no
    // argument is left.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return scenario::kExitOk;
    } else if (a == "--screen") {
      if (!value(v)) return usage("--screen wants WxH in pixels, e.g. 1136x640");
      if (const std::string problem = scenario::screenSizeProblem(v, options.screenWidth, options.screenHeight);
          !problem.empty())
        return usage("--screen " + problem);
    } else if (a == "--safe-area") {
      if (!value(safeArea)) return usage("--safe-area wants L,T,R,B in pixels, e.g. 90,0,90,60");
      safeAreaGiven = true;
    } else if (a == "--save-dir") {
      // An empty folder is refused because runFile reads an empty path as none given and would
      // skip its check that the store can keep the save boxes.
      if (!value(v) || v.empty()) return usage("--save-dir wants a folder");
      options.saveFolder = v;
    } else if (a == "--assets") {
      if (!value(v) || v.empty()) return usage("--assets wants a folder");
      options.assetsRoot = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return usage("--screenshot wants a file name");
      run.screenshotPattern = v;
    } else if (a == "--renderer") {
      if (!value(v) || (v != "software" && v != "gpu" && v != "nearest"))
        return usage("--renderer wants software, gpu or nearest");
      // Both flags are set each time, so a later --renderer wholly replaces an earlier one: gpu
      // sets gpu and resample, software sets resample alone, and nearest clears both.
      options.gpu = v == "gpu";
      options.resample = v != "nearest";
    } else if (a == "--entry-times") {
      // These lines share stderr with the console lines, so a program reading stdout still gets
      // snapshots alone.
      run.entryTimes = &std::cerr;
    } else if (!a.empty() && a[0] == '-') {
      // A script whose name begins with a dash lands here as well; it has to be given with its
      // folder, as in ./-a.json.
      return usage("unknown option " + a);
    } else if (file.empty()) {
      file = a;
    } else {
      return usage("one script at a time");
    }
  }
  if (file.empty()) return usage("no script given");
  // Checked against the screen, which may come after it.
  if (safeAreaGiven)
    if (const std::string problem =
            safeAreaProblem(safeArea, options.screenWidth, options.screenHeight, options.safeArea);
        !problem.empty())
      return usage(problem);

  return scenario::runFile(file, options, run, std::cout, std::cerr);
}
