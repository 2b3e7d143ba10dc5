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
  // The title, the world map and the story scenes each add their own line here as they
  // arrive. Until the title exists, entering it leaves a console line and no scene.
}

}  // namespace game
