/*
 * Turns a document's load state into a go or stop answer; after a failure control still returns to
 * the caller, which must act on false.
 */
#include "runtime/needed_document.h"

#include "engine/core/log.h"
#include "engine/engine.h"

namespace game {

bool goOnOnlyWith(engine::Engine& engine, const engine::LevelDocument& document, std::string_view scene) {
  if (document.loaded()) return true;
  engine::logLine(std::string(scene) + ": cannot go on without " + engine.documents().fileOf(document.name()).string() +
                  ", which did not load; the game ends");
  engine.requestExit(1);
  return false;
}

}  // namespace game
