#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/display/content.h"

namespace engine {
class Engine;
class SceneManager;
}

namespace game {

// The content settings of a screen in the form the display takes them (sizes across the
// long side), chosen from its pixel size at launch. Either side may be the long one.
engine::ContentSettings displayContentSettings(int pixelWidth, int pixelHeight);

struct StartupOptions {
  // Where the save boxes live; empty: the platform's user-data folder for the game.
  std::filesystem::path saveFolder;
  // Seed of the random source; empty: taken from the clock.
  std::optional<std::uint64_t> randomSeed;
  // Registered after the game's own scenes, so a test can stand in for one of them.
  std::function<void(engine::SceneManager&)> moreScenes;
  // A look at the map with these save keys (worldmap::spotLookSaves): kept in memory only, so
  // the saved game stays as it was, and the map entered from the title at once.
  std::optional<std::map<std::string, bool>> lookSaves;
};

// The assets folder of the game as installed, beside its program (<program>/../share/skyrun/
// assets, where the install puts them), when there is one; else the build tree's.
std::filesystem::path findAssets();

// What keeps a folder named as the assets folder from holding the game, in one line that
// names it: it does not exist, it is not a folder, or it lacks the title's document (the
// first file the game reads). Empty when the game can start from it.
std::string assetsFolderProblem(const std::filesystem::path& folder);

// Where the desktop window's size, place and full-screen state are kept between runs: beside
// the save boxes, in the platform's user-data folder; empty where the platform offers none.
std::filesystem::path windowPlaceFile();

// Brings the game up and enters the title scene. The content settings must already be on
// the stage (the window, or the harness, applies them from the screen's pixel size).
void startGame(engine::Engine& engine, const StartupOptions& options = {});

}  // namespace game
