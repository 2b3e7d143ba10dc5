/*
 * Finds the folders the game works with and brings the engine from a bare state to the title
 * scene. startGame sets the random seed and the document tags first, then decides where saves
 * live, registers the scenes and installs the key handler, and only then enters a scene. The
 * folder functions stand apart from it and need no running engine, so they can be called before a
 * window exists.
 */
#include "app/startup.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/content_settings.h"
#include "app/keys/key_controls.h"
#include "app/scene_registry.h"
#include "app/title/title_scene.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "map/spot_floor.h"
#include "runtime/sprite_tag.h"
#include "transit/transit_table.h"

namespace game {

namespace {
constexpr const char* kOrganisation = "skyrun";
constexpr const char* kApplication = "skyrun";
}  // namespace

engine::ContentSettings displayContentSettings(int pixelWidth, int pixelHeight) {
  const ContentSettings s = contentSettingsFor({pixelWidth, pixelHeight});
  // The table is upright; the display wants the sizes across the long side.
  engine::ContentSettings c{static_cast<double>(s.contentHeight), static_cast<double>(s.contentWidth), {}};
  for (const auto& row : s.suffixes) c.imageSuffixes.push_back({row.suffix, row.minScale});
  return c;
}

std::filesystem::path windowPlaceFile() {
  const std::filesystem::path folder = engine::SaveStore::userDataFolder(kOrganisation, kApplication);
  // An empty folder is passed on as empty; appending to it would give a bare "window.json", which
  // would land in the working directory.
  return folder.empty() ? folder : folder / "window.json";
}

std::filesystem::path findAssets() {
  const std::filesystem::path program = engine::programFolder();
  if (!program.empty()) {
    // Folds the ".." away in the text alone, without reading the disk: /opt/bin/../share becomes
    // /opt/share.
    const std::filesystem::path installed = (program / GAME_ASSETS_BESIDE_PROGRAM).lexically_normal();
    std::error_code ec;
    // With an error code given, a folder that cannot be looked at counts as not there and the
    // build's own path is used, instead of an exception ending start-up.
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  return GAME_ASSETS_DIR;
}

std::string assetsFolderProblem(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const std::string named = "the assets folder " + folder.string();
  std::error_code ec;
  const fs::file_status st = fs::status(folder, ec);
  // A missing path can set an error too; it is let through here so that the next test names it in
  // plainer words.
  if (ec && ec != std::errc::no_such_file_or_directory) return named + " cannot be looked at: " + ec.message();
  if (!fs::exists(st)) return named + " does not exist";
  if (!fs::is_directory(st)) return named + " is not a folder";
  const fs::path title = folder / "documents" / (std::string(kTitleDocument) + ".tmj");
  if (!fs::is_regular_file(title, ec)) return named + " holds no game: there is no " + title.string();
  return "";
}

namespace {
void checkLaterSpotFloors(const engine::Engine& engine) {
  const auto& rows = worldmap::laterSpots();
  if (rows.empty()) return;
  // A document that is missing or does not parse is named when the map loads it.
  std::ifstream in(engine.assetsRoot() / "documents" / "owmap.tmj", std::ios::binary);
  // The false turns parse exceptions off: bad JSON gives a discarded value, so that and a file
  // that did not open both end in the quiet return below.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!in.is_open() || doc.is_discarded()) return;
  for (const std::string& line : worldmap::spotsOffTheDrawnFloor(doc, rows)) engine::logLine(line);
}
}  // namespace

void startGame(engine::Engine& engine, const StartupOptions& options) {
  engine.setStatusBarHidden(true);

  const std::uint64_t seed =
      options.randomSeed ? *options.randomSeed
                         : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  engine.random().seed(seed);
  auto& documents = engine.documents().config();
  documents.tags = allTagNames();
  documents.untaggedTag = std::string(tagName(SpriteTag::DEFAULT_TAG));
  // Scenes open their own boxes; here the store only learns where the boxes live. Without
  // a usable folder it stays in memory (the console says why) and the game still runs.
  const std::filesystem::path folder =
      options.saveFolder.empty() ? engine::SaveStore::userDataFolder(kOrganisation, kApplication) : options.saveFolder;
  // Tested before the folder, so a look never opens the store on disk, even when a save folder was
  // given as well.
  if (options.lookSaves)
    engine.store().commitKeys(*options.lookSaves);
  else if (folder.empty())
    engine::logLine("start-up: the platform offers no user-data folder; progress is kept in memory only");
  else
    engine.openStore(folder);
  registerAllScenes(engine.scenes());
  checkLaterSpotFloors(engine);
  if (options.moreScenes) options.moreScenes(engine.scenes());

  engine.requestCollect();
  engine.setMultitouch(true);
  KeyControls::install(engine);
  // The one entry of the game without a fade.
  engine.scenes().gotoScene(std::string(transit::kTitleScene), engine::Effect::none);
  engine.endOfEvent();
  // A look passes through the title too: that change gets its own endOfEvent before the second one
  // is asked for.
  if (options.lookSaves) {
    engine.scenes().gotoScene("titlescreenload", engine::Effect::none);
    engine.endOfEvent();
  }
}

}  // namespace game
