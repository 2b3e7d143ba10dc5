#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "runtime/level_scene.h"

namespace levels {

// Every level scene's configuration, one entry per scene; a new level adds its line here.
const std::vector<std::shared_ptr<const game::LevelConfig>>& allLevelConfigs();

// Registers every level scene under its name; start-up calls it once.
void registerLevelScenes(engine::SceneManager& scenes);

// One level scene under its name. A key the level saves that the save-key catalogue lacks
// would be lost without a word, so each gets a console line naming the level and the key.
void registerLevelScene(engine::SceneManager& scenes, std::shared_ptr<const game::LevelConfig> config);

// The keys the level names (its coins', its handshake's, its own and its story's) that are
// not in the save-key catalogue, each with what names it ("coin guidesilver2").
std::vector<std::string> keysOutsideTheCatalogue(const game::LevelConfig& config);

// Which of its load, reload and return transit rows the table lacks, in words; empty when it
// has them all.
std::string missingTransits(const game::LevelConfig& config);

// Its coins whose keys are not those of the spot that launches it (the marks that spot shows,
// silver for the normal mode, gold for the challenge), each named with its key and whose
// spot that key is: a coin keyed by another spot's number fills the other spot's marks.
std::vector<std::string> coinsKeyedForAnotherSpot(const game::LevelConfig& config);

}  // namespace levels
