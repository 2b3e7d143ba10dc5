#pragma once
#include <string>
#include <vector>

#include "engine/document/level_document.h"
#include "runtime/level_config.h"

namespace game {

// What the document lacks of the scene's declaration, one phrase per missing thing
// ("12 ENEMY sprites (has 3)", "animation \"hrun\" on MAINCHAR 1", "parallax layer
// \"Parallax_1\""); empty when it holds all of it.
std::vector<std::string> missingFrom(const engine::LevelDocument& doc, const LevelRequirements& req);

}  // namespace game
