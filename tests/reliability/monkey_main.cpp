// monkey: plays the whole game with random touches for a number of frames and says whether
// it held up. Exit 0 when it did, 1 on a failed check, 2 on a wrong command line; a crash
// or a sanitizer report ends the process on its own.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/reliability/monkey.h"

// Two of the sanitizer's own stores would otherwise grow resident memory for the whole run
// and hide what the game does. Its quarantine holds freed memory back to catch late uses:
// at 4 MB instead of 256 it is full within the first cycle and still catches a use soon after
// a free. It keeps every distinct allocation stack for good: with 10 frames a stack instead
// of 30, a long random session stops finding new ones (an hour kept finding about 3 MB of
// them), and a report still shows where the memory came from. ASAN_OPTIONS overrides both.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4:malloc_context_size=10"; }

namespace {

int usage(const char* why) {
  if (why) std::cerr << "monkey: " << why << '\n';
  std::cerr << "usage: monkey [--frames N] [--seed N] [--draw-every N] [--screen WxH] [--save-dir DIR]\n"
               "              [--levels SCENE,...] [--runs DIR] [--quiet]\n"
               "  Plays the game from start-up with random touches for N frames (default 20000,\n"
               "  60 a second), every level in turn (or those listed), now and then along their\n"
               "  recorded runs in DIR (default the source tree's tests/scenarios; \"\" for none),\n"
               "  then checks memory and the save store.\n";
  return why ? 2 : 0;
}

bool whole(const char* s, long& out) {
  char* end = nullptr;
  out = std::strtol(s, &end, 10);
  return end != s && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  reliability::MonkeyOptions options;
  options.recordedRuns = MONKEY_RECORDED_RUNS;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    long n = 0;
    if (a == "--help") return usage(nullptr);
    if (a == "--quiet") {
      quiet = true;
    } else if (a == "--frames" && hasValue && whole(argv[++i], n)) {
      options.frames = n;
    } else if (a == "--seed" && hasValue && whole(argv[++i], n)) {
      options.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--draw-every" && hasValue && whole(argv[++i], n)) {
      options.drawEvery = static_cast<int>(n);
    } else if (a == "--save-dir" && hasValue) {
      options.saveFolder = argv[++i];
    } else if (a == "--runs" && hasValue) {
      options.recordedRuns = argv[++i];
    } else if (a == "--levels" && hasValue) {
      std::stringstream list(argv[++i]);
      for (std::string scene; std::getline(list, scene, ',');)
        if (!scene.empty()) options.levels.push_back(scene);
    } else if (a == "--screen" && hasValue) {
      int w = 0, h = 0;
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return usage("--screen wants WxH");
      options.screenWidth = w;
      options.screenHeight = h;
    } else {
      return usage(("cannot use " + a).c_str());
    }
  }
  if (!quiet) options.progress = [](const std::string& line) { std::cerr << line << '\n'; };
  const reliability::MonkeyReport report = reliability::runMonkey(options);
  std::cout << report.summary();
  return report.passed() ? 0 : 1;
}
