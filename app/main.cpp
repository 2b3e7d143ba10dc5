#include "app/startup.h"
#include "engine/display/window.h"
#include "engine/engine.h"

int main() {
  engine::Engine engine;
  engine.audio().useMixer();
  auto window = engine::Window::open(engine, {.title = "skyrun", .content = game::displayContentSettings});
  if (!window) return 1;
  game::startGame(engine);
  return window->run();
}
