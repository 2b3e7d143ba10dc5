#pragma once
#include <string_view>

namespace engine {
class Engine;
class LevelDocument;
}  // namespace engine

namespace game {

// The title and the map are where every road of the game leads: without their document
// there is nothing to touch and no way on, so the game ends (exit 1) with one line naming
// the file, rather than leave the player on a dead screen. True when the document loaded.
bool goOnOnlyWith(engine::Engine& engine, const engine::LevelDocument& document, std::string_view scene);

}  // namespace game
