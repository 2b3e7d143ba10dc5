#include "transit/transit_scene.h"

#include <string>

#include "engine/core/log.h"
#include "engine/engine.h"

namespace transit {

void TransitScene::start() {
  engine().scenes().removeScene(std::string(row_.removedScene));
  if (row_.indicatorOnStart) engine().setActivityIndicator(true);
  if (row_.entryDelay > 0) {
    // The wait reads the next scene's document, so the entry after it only builds.
    if (engine().scenes().filesHere(std::string(row_.nextScene))) engine().scenes().expect(std::string(row_.nextScene));
    timers().after(row_.entryDelay, [this] { enterNext(); });
  } else
    enterNext();
  if (row_.collectOnStart) engine().requestCollect();
}

void TransitScene::stop() {
  for (const ListenerRef& listener : row_.stopRemovals)
    engine().bus().remove(std::string(listener.event), std::string(listener.global));
  if (row_.indicatorOnStop) engine().setActivityIndicator(true);
  if (row_.collectOnStop) engine().requestCollect();
}

void TransitScene::enterNext() {
  if (!engine().scenes().readyToEnter(std::string(row_.nextScene))) {
    // A browser still fetching the next scene's files: the transit waits, its spinner on, and
    // then for their read ahead.
    engine().setActivityIndicator(true);
    timers().after(kFilesPollMs, [this] { enterNext(); });
    return;
  }
  engine::SceneManager& scenes = engine().scenes();
  std::string target(row_.nextScene);
  if (!scenes.knows(target)) {
    // Scenes still to be written must not strand the player on an empty screen: fall back to
    // the map, or else the title.
    std::string fallback;
    for (std::string_view candidate : {kMapScene, kTitleScene})
      if (scenes.knows(std::string(candidate))) {
        fallback = candidate;
        break;
      }
    std::string line = "transit \"" + std::string(row_.name) + "\": no scene \"" + target + "\"";
    engine::logLine(fallback.empty() ? line + ", nor \"" + std::string(kMapScene) + "\" or \"" +
                                           std::string(kTitleScene) + "\" to fall back on"
                                     : line + "; entering \"" + fallback + "\" instead");
    if (fallback.empty()) return;
    target = fallback;
  }
  scenes.gotoScene(target, engine::Effect::fade, row_.entryFade);
}

void registerTransitScenes(engine::SceneManager& scenes) {
  for (const TransitRow* row : allTransits())
    scenes.registerScene(std::string(row->name), [row](engine::Engine& engine) {
      return std::make_unique<TransitScene>(engine, *row);
    });
}

}  // namespace transit
