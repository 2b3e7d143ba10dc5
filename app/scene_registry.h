#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/document/requirements.h"
#include "engine/scene/scene_manager.h"

namespace game {

// Registers every scene of the game under its name. Start-up calls it once; tests and
// tools get the same registry through start-up.
void registerAllScenes(engine::SceneManager& scenes);

// Every scene with a level document of its own, with what its code asks of that document,
// so one check can hold each document to its scene.
struct SceneDocument {
  std::string scene;
  std::string document;
  // Asked anew at every check, so that what joined since (a later map spot) is in it.
  std::function<engine::DocumentRequirements()> requirements;
  std::vector<std::string> sounds;  // the short ones it loads (not its music streams)
  std::vector<std::string> images;  // drawn beside its document's (a level's backdrop)
  std::vector<std::string> streams;  // its music
};
std::vector<SceneDocument> sceneDocuments();

}  // namespace game
