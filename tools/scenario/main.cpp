// scenario: runs the game from start-up without a window and applies a script of touches
// and waits, printing a JSON line of state per snapshot step.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/harness/game_harness.h"
#include "tools/scenario/scenario.h"
#include "tools/scenario/scenario_file.h"

namespace {

const char* kUsage =
    "usage: scenario [--screen WxH] [--save-dir DIR] [--assets DIR] [--screenshot PATH] FILE.json\n"
    "\n"
    "Runs the game from start-up on the virtual clock, without a window, and applies the\n"
    "steps of FILE (a JSON array; see docs/scenario-format.md). Each snapshot step prints\n"
    "one JSON line of state on stdout; console lines go to stderr.\n"
    "\n"
    "  --screen WxH       device pixels of the screen (default 1136x640), at least\n"
    "                     320x240 either way round, the long side at most 4 times the short\n"
    "  --save-dir DIR     folder of the save boxes, kept afterwards (default: a fresh\n"
    "                     temporary folder, removed afterwards)\n"
    "  --assets DIR       the game's documents, images and sounds from DIR (default: the\n"
    "                     source tree's assets)\n"
    "  --screenshot PATH  with each snapshot, write the frame as PNG; {label} in PATH\n"
    "                     stands for the snapshot's label\n"
    "  --help             this text\n"
    "\n"
    "exit codes: 0 the script ran; 1 bad command line, a file not read or written, an\n"
    "assets folder that does not exist or holds no game, a save folder that cannot be used,\n"
    "save boxes that never reached it, or the game ended (a title or map document that did\n"
    "not load);\n"
    "2 a malformed script or a target not found (the message names the step);\n"
    "3 a waitFor timed out\n";

int usage(const std::string& why) {
  std::cerr << "scenario: " << why << "\n\n" << kUsage;
  return scenario::kExitError;
}

// The smallest screen and the longest shape the game is laid out for (from 4:3 tablets and
// old phones to 32:9 monitors); a size outside them is no screen at all.
constexpr int kLeastLongSide = 320, kLeastShortSide = 240;
constexpr double kLargestRatio = 4;

// Empty when `s` is a screen size (then in w and h); else why not.
std::string screenProblem(const std::string& s, int& w, int& h) {
  const std::string form = "--screen wants WxH in pixels, e.g. 1136x640";
  const auto x = s.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return form;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (i != x && !std::isdigit(static_cast<unsigned char>(s[i]))) return form;
  if (x > 5 || s.size() - x - 1 > 5) return form;  // 99999 pixels is plenty
  w = std::stoi(s.substr(0, x));
  h = std::stoi(s.substr(x + 1));
  const int longSide = std::max(w, h), shortSide = std::min(w, h);
  if (longSide < kLeastLongSide || shortSide < kLeastShortSide)
    return "--screen " + s + " is smaller than any screen: the least is " + std::to_string(kLeastLongSide) + "x" +
           std::to_string(kLeastShortSide) + " (either way round)";
  if (longSide > kLargestRatio * shortSide) {
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.2f", static_cast<double>(longSide) / shortSide);
    return "--screen " + s + " is longer than any screen: its long side is " + ratio +
           " times its short side, and the most is " + std::to_string(static_cast<int>(kLargestRatio));
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  game::GameHarness::Options options;
  scenario::RunOptions run;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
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
      if (const std::string problem = screenProblem(v, options.screenWidth, options.screenHeight); !problem.empty())
        return usage(problem);
    } else if (a == "--save-dir") {
      if (!value(v) || v.empty()) return usage("--save-dir wants a folder");
      options.saveFolder = v;
    } else if (a == "--assets") {
      if (!value(v) || v.empty()) return usage("--assets wants a folder");
      options.assetsRoot = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return usage("--screenshot wants a file name");
      run.screenshotPattern = v;
    } else if (!a.empty() && a[0] == '-') {
      return usage("unknown option " + a);
    } else if (file.empty()) {
      file = a;
    } else {
      return usage("one script at a time");
    }
  }
  if (file.empty()) return usage("no script given");

  return scenario::runFile(file, options, run, std::cout, std::cerr);
}
