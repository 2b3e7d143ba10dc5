// memory_cycle: the memory figures of the benchmarks, each in a process of its own so that
// nothing else lives in it.
//   memory_cycle play SCENE SCENARIO.json [FRAMES]
//                                           plays the scenario (or its first FRAMES frames),
//                                           drawing as it goes; prints the peak resident memory
//   memory_cycle cycles N SCENE             N times: the level's load transit, the level, a
//                                           pause, quit through its return transit, back on
//                                           the map; prints resident and heap memory after
//                                           the first cycle and after the last
// Output is "name value" lines, bytes. Under LeakSanitizer a leak fails the exit.
#include <SDL.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "app/harness/game_harness.h"
#include "app/startup.h"
#include "bench/play.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/document/document_sprite.h"
#include "engine/engine.h"
#include "runtime/level_scene.h"
#include "transit/transit_table.h"

namespace {

// A field of /proc/self/status ("VmRSS", "VmHWM"), in bytes; 0 where it cannot be read.
long long statusBytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atoll(line.c_str() + field.size() + 1) * 1024;
  return 0;
}

// What the program holds from malloc: the main arena's blocks in use and the blocks
// mapped on their own (large ones, such as decoded music).
long long heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long long>(m.uordblks + m.hblkhd);
}

int usage() {
  std::cerr << "usage: memory_cycle play SCENE SCENARIO.json [FRAMES] | memory_cycle cycles N SCENE\n";
  return 2;
}

game::GameHarness::Options quiet() {
  game::GameHarness::Options o;
  o.onConsole = [](const std::string&) {};
  return o;
}

int play(const std::string& scene, const std::string& file, long long maxFrames) {
  game::GameHarness harness(quiet());
  engine::Engine& eng = harness.engine();
  // The sound device (SDL's dummy one), as the game plays: it keeps decoded music in memory.
  eng.audio().useMixer();
  engine::OffscreenRenderer renderer(eng, eng.stage().pixelHeight(), eng.stage().pixelWidth());
  bench::PlayHooks hooks;
  bool reached = false;
  long long frames = 0;
  hooks.frame = [&] {
    eng.runFrame();
    // Six draws a second load every texture the game would (the software rasteriser is
    // too slow to draw them all; what is drawn does not change the memory).
    if (++frames % 10 == 0) {
      renderer.draw();
      SDL_RenderFlush(renderer.sdl());
    }
    reached = reached || eng.scenes().current() == scene;
  };
  hooks.enough = [&] { return maxFrames > 0 && frames >= maxFrames; };
  const std::string why = bench::playScript(bench::readScript(file), harness, hooks);
  if (!why.empty() || !reached) {
    std::cerr << "memory_cycle: " << (why.empty() ? "the scenario never reached " + scene : why) << '\n';
    return 1;
  }
  std::cout << "peak_rss " << statusBytes("VmHWM") << '\n';
  return 0;
}

int cycleIn(engine::Engine& eng, engine::Renderer& renderer, int n, const std::string& scene,
            const transit::LevelTransits& transits) {
  auto& scenes = eng.scenes();
  long long frames = 0;
  auto frame = [&] {
    eng.runFrame();
    if (++frames % 10 == 0) renderer.draw();
  };
  auto waitFor = [&](const std::function<bool()>& done, double ms) {
    const double end = eng.clock().nowMs() + ms;
    while (!done()) {
      if (eng.clock().nowMs() >= end) return false;
      frame();
    }
    return true;
  };
  auto enter = [&](std::string_view name) {
    scenes.gotoScene(std::string(name), engine::Effect::none);
    eng.endOfEvent();
  };
  auto settledIn = [&](std::string_view name) { return scenes.current() == name && !scenes.transitioning(); };
  // Where quit leads: the map, or the title, where a level may send its quit (level 1 does)
  // and a game without a map returns; the next cycle's load transit starts from either.
  auto home = [&] { return settledIn(transit::kMapScene) || settledIn(transit::kTitleScene); };
  // A finger on the button's centre and off again, each its own event, as the window sends them.
  auto tap = [&](const engine::Handle<engine::DocumentSprite>& button) {
    auto b = button.lock();
    if (!b || !b->visible()) return false;
    const auto at = game::GameHarness::centreOf(*b);
    eng.input().touch(1, engine::TouchPhase::began, at.x, at.y);
    eng.input().touch(1, engine::TouchPhase::ended, at.x, at.y);
    return true;
  };

  if (scenes.knows(std::string(transit::kMapScene))) {
    enter(transit::kMapScene);
    if (!waitFor([&] { return settledIn(transit::kMapScene); }, 10000)) {
      std::cerr << "memory_cycle: the map never came up\n";
      return 1;
    }
  }
  long long rssFirst = 0, heapFirst = 0;
  for (int i = 1; i <= n; ++i) {
    enter(transits.load);
    if (!waitFor([&] { return settledIn(scene); }, 10000)) {
      std::cerr << "memory_cycle: cycle " << i << ": " << scene << " never came up (current: " << scenes.current() << ")\n";
      return 1;
    }
    for (int f = 0; f < 60; ++f) frame();
    auto* level = dynamic_cast<game::LevelScene*>(scenes.find(scene));
    if (!level || !tap(level->state().pause2sBtn)) {
      std::cerr << "memory_cycle: cycle " << i << ": no pause button\n";
      return 1;
    }
    frame();
    if (!tap(level->state().quitBtn)) {
      std::cerr << "memory_cycle: cycle " << i << ": no quit button\n";
      return 1;
    }
    if (!waitFor(home, 20000) || scenes.find(scene)) {
      std::cerr << "memory_cycle: cycle " << i << ": not back from " << scene << " (current: " << scenes.current() << ")\n";
      return 1;
    }
    if (i == 1) {
      rssFirst = statusBytes("VmRSS");
      heapFirst = heapInUse();
    }
  }
  std::cout << "cycles " << n << '\n'
            << "rss_first " << rssFirst << '\n'
            << "rss_last " << statusBytes("VmRSS") << '\n'
            << "heap_first " << heapFirst << '\n'
            << "heap_last " << heapInUse() << '\n'
            << "peak_rss " << statusBytes("VmHWM") << '\n';
  return 0;
}

// The game as main() composes it (the sound device, no harness that keeps console lines
// or records sound calls), drawn off-screen; only the level's entry is a shortcut: the load
// transit is entered as the map's level button enters it.
int cycles(int n, const std::string& scene) {
  const transit::LevelTransits transits = transit::levelTransits(scene);
  if (transits.load.empty()) {
    std::cerr << "memory_cycle: " << scene << " is not a level\n";
    return 2;
  }
  std::error_code ec;
  std::string saves = (std::filesystem::temp_directory_path() / "skyrun-memory-XXXXXX").string();
  if (!mkdtemp(saves.data())) {
    std::cerr << "memory_cycle: no temporary folder\n";
    return 1;
  }
  int rc = 0;
  {
    engine::setLogSink([](const std::string&) {});
    engine::Engine eng;
    eng.audio().useMixer();
    eng.stage().setPixelSize(1136, 640);
    eng.stage().applyContentSettings(game::displayContentSettings(eng.stage().pixelWidth(), eng.stage().pixelHeight()));
    // Drawn, so the texture cache takes part as in the game; six draws a second on a small
    // surface keep the software rasteriser from taking all the time.
    engine::OffscreenRenderer renderer(eng, 284, 160);
    game::StartupOptions options;
    options.saveFolder = saves;
    options.randomSeed = 1;
    game::startGame(eng, options);
    rc = cycleIn(eng, renderer, n, scene, transits);
  }
  engine::setLogSink({});
  std::filesystem::remove_all(saves, ec);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == "play") return play(argv[2], argv[3], argc == 5 ? std::atoll(argv[4]) : 0);
  if (argc == 4 && std::string(argv[1]) == "cycles") {
    const int n = std::atoi(argv[2]);
    if (n < 1) return usage();
    return cycles(n, argv[3]);
  }
  return usage();
}
