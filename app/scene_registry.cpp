/*
 * Registers the game's scenes with the scene manager and tells it, from one table, which document,
 * sounds, images and music go with each. The table is built anew at every call from the title, the
 * map, the story scripts and the level configs, so a script or level added to its own list joins
 * it without a change here. Registration comes first, then each row goes to setAhead.
 */
#include "app/scene_registry.h"

#include "app/title/title_scene.h"
#include "levels/register_levels.h"
#include "map/map_scene.h"
#include "story/story_scene.h"
#include "transit/transit_scene.h"

namespace game {

void registerAllScenes(engine::SceneManager& scenes) {
  registerTitleScene(scenes);
  transit::registerTransitScenes(scenes);
  levels::registerLevelScenes(scenes);
  worldmap::registerMapScene(scenes);
  story::registerStoryScenes(scenes);
  for (const SceneDocument& d : sceneDocuments()) scenes.setAhead(d.scene, {d.document, d.sounds, d.images, d.streams});
}

std::vector<SceneDocument> sceneDocuments() {
  std::vector<SceneDocument> out;
  // Each scene's music too: in the page its check reads the file and the browser decodes it,
  // which the frames before the entry do off the entry's frame.
  out.push_back({"titlescreen", kTitleDocument, [] { return titleRequirements(); },
                 {kIntroSounds.begin(), kIntroSounds.end()}, {}, {kTitleMusic}});
  out.push_back({"spc1", worldmap::kMapDocument, [] { return worldmap::mapRequirements(); }, {worldmap::kSwitchSound}, {},
                 {worldmap::kMapMusic}});
  for (const story::CutSceneScript* script : story::allStoryScripts()) {
    std::vector<std::string> streams;
    if (!script->music.empty()) streams.push_back(script->music);
    // The row keeps the script's pointer and reads through it at each later check, so the script
    // has to outlive the table.
    out.push_back({script->scene, script->document, [script] { return story::requirementsOf(*script); }, {}, {},
                   std::move(streams)});
  }
  for (const auto& config : levels::allLevelConfigs()) {
    std::vector<std::string> sounds, streams;
    // A level lists its music among its sounds; the flag sends each file to exactly one of the two
    // lists.
    for (const auto& s : config->sounds) (s.music ? streams : sounds).push_back(s.file);
    std::vector<std::string> images;
    if (!config->backdrop.file.empty()) images.push_back(config->backdrop.file);
    out.push_back({config->scene, config->document, [config] { return config->requirements; }, std::move(sounds),
                   std::move(images), std::move(streams)});
  }
  return out;
}

}  // namespace game
