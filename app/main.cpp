/*
 * Parses the command line, checks the assets folder when one was named, then opens a window on the
 * engine and returns what its run loop returns. Whatever can be refused from the arguments alone
 * is settled before the engine is built: a bad command line ends with 2 and an unusable named
 * folder with 1, both without a window. Options gathered while parsing wait in a StartupOptions,
 * which startGame receives only once the window is open.
 */
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <variant>

#include "app/startup.h"
#include "engine/platform/window.h"
#include "engine/engine.h"
#include "map/spot_look.h"

namespace {

const char* kUsage =
    "usage: skyrun [--fullscreen] [--assets DIR]\n"
    "\n"
    "Starts the game in a window that fits the display, or where it was left on the last\n"
    "run; it can be resized and maximised, and F11 or Alt+Enter switch full screen.\n"
    "\n"
    "  --fullscreen  start in full screen\n"
    "  --assets DIR  the folder of the game's documents, images and sounds (default: the\n"
    "                installed one, ../share/skyrun/assets from the program's folder, else\n"
    "                the source tree's assets)\n"
#ifdef SKYRUN_DEV_OPTIONS
    "  --map-at N    (development builds) the map with every spot up to N open and the\n"
    "                character at N; the saved game is left as it was\n"
    "  --map-reveal N\n"
    "                (development builds) the map as the first clear of N's opener leaves\n"
    "                it: N's reveal plays; the saved game is left as it was\n"
#endif
    "  --help        this text\n"
    "\n"
    "exit codes: 0 the window was closed; 1 the assets folder given does not exist or holds\n"
    "no game, no window could be opened, or the title's or the map's document did not load;\n"
    "2 a bad command line\n";

// Returns the exit code itself, so that main can refuse an argument with a single return
// usage(...).
int usage(const std::string& why) {
  std::cerr << "skyrun: " << why << "\n\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets;
  bool fullscreen = false;
  game::StartupOptions start;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--fullscreen") {
      fullscreen = true;
#ifdef SKYRUN_DEV_OPTIONS
    } else if (a == "--map-at" || a == "--map-reveal") {
      char* end = nullptr;
      const long spot = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
      // The order of the tests matters: argv[i + 1] and end are read only once an argument is
      // known to be there. An empty argument leaves end on its terminator just as a number does,
      // so it needs its own test; "12x" stops at the x and is refused.
      if (i + 1 >= argc || !*argv[i + 1] || *end) return usage(a + " wants a spot's number");
      ++i;
      auto saves = worldmap::spotLookSaves(static_cast<int>(spot),
                                           a == "--map-at" ? worldmap::SpotLook::standing : worldmap::SpotLook::revealing);
      if (auto* why = std::get_if<std::string>(&saves)) return usage(a + ": " + *why);
      start.lookSaves = std::get<std::map<std::string, bool>>(std::move(saves));
#endif
    } else if (a == "--assets") {
      if (i + 1 >= argc || !*argv[i + 1]) return usage("--assets wants a folder");
      assets = argv[++i];
    } else {
      // Searching backwards from position 0 can match only at the very start, so this asks whether
      // the argument begins with a dash: "-x" is an unknown option, "x" an unexpected argument.
      return usage((a.rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ") + a);
    }
  }

  if (!assets.empty()) {
    if (const std::string problem = game::assetsFolderProblem(assets); !problem.empty()) {
      std::cerr << "skyrun: " << problem << '\n';
      return 1;
    }
  }

  engine::Engine engine;
  engine.setAssetsRoot(assets.empty() ? game::findAssets() : assets);
  engine.audio().useMixer();
  engine::WindowConfig config{.title = "skyrun", .fullscreen = fullscreen, .content = game::displayContentSettings};
  config.placeFile = game::windowPlaceFile();
  auto window = engine::Window::open(engine, config);
  if (!window) return 1;
  game::startGame(engine, start);
  return window->run();
}
