// skyrun_startup: the game's start-up as on a device, drawn off-screen: the content
// settings from the screen, the engine, the sound device (SDL's dummy one), start-up into
// the title, and the title's first frame drawn. It writes one line on stdout when that
// frame is drawn, so the caller can time process start to first frame, then exits.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/startup.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/engine.h"

int main(int argc, char** argv) {
  std::string saveDir;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--save-dir") == 0 && i + 1 < argc) {
      saveDir = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: skyrun_startup [--save-dir DIR]\n"
                   "Starts the game without a window and prints \"first frame\" once the title's\n"
                   "first frame is drawn; the save boxes go to DIR (default: the user-data folder).\n");
      return 2;
    }
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::setLogSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });

  engine::Engine engine;
  engine.audio().useMixer();
  // What the window does at launch: the screen's pixel size picks the content settings.
  engine.stage().setPixelSize(1136, 640);
  engine.stage().applyContentSettings(game::displayContentSettings(engine.stage().pixelWidth(), engine.stage().pixelHeight()));
  engine::OffscreenRenderer renderer(engine, engine.stage().pixelHeight(), engine.stage().pixelWidth());
  game::StartupOptions options;
  options.saveFolder = saveDir;
  game::startGame(engine, options);
  // The window's first pass draws before any frame has run.
  renderer.draw();
  SDL_RenderFlush(renderer.sdl());
  std::printf("first frame\n");
  std::fflush(stdout);
  return renderer.ok() ? 0 : 1;
}
