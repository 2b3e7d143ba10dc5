// level_record: plays every registered level's routes with the autopilot through the whole
// game and writes the runs as scenario scripts, <scene>-clear.json and <scene>-fail.json, into
// the folder LEVEL_RECORD names (copy them into tests/scenarios). Scene names on the command
// line record only those levels. A route that does not end as its name says is not written.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include "levels/register_levels.h"
#include "tests/levels/routes.h"

int main(int argc, char** argv) {
  const char* dir = std::getenv("LEVEL_RECORD");
  if (!dir) {
    std::cerr << "usage: LEVEL_RECORD=<folder> level_record [scene...]\n";
    return 1;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::set<std::string> only(argv + 1, argv + argc);
  int failures = 0;
  for (const auto& config : levels::allLevelConfigs()) {
    if (!only.empty() && !only.count(config->scene)) continue;
    for (const auto& [run, want] : {std::pair{"clear", game::LevelPhase::phaseCleared},
                                    std::pair{"fail", game::LevelPhase::phaseFailed}}) {
      const std::string name = config->scene + "-" + run + ".json";
      const autopilot::Route* route = level_routes::routeFor(config->scene, run);
      if (!route) {
        std::cerr << config->scene << ": no " << run << " route\n";
        ++failures;
        continue;
      }
      const autopilot::Recording rec = autopilot::record(*config, *route, run == std::string("clear") ? "cleared" : "failed");
      // A level won into a story ends its clear run leaving, on its way there.
      const bool wonIntoStory = want == game::LevelPhase::phaseCleared && !config->winScenes.empty() &&
                                rec.endPhase == game::LevelPhase::phaseLeaving;
      // A level whose first clear arms its story may go on through the clear screen's quit.
      const bool quitIntoStory = want == game::LevelPhase::phaseCleared && config->storyHook.used() &&
                                 rec.endScene == config->storyHook.storyScene;
      if (!rec.error.empty() || (rec.endPhase != want && !wonIntoStory && !quitIntoStory)) {
        std::cerr << config->scene << ": the " << run << " route ended in " << game::phaseName(rec.endPhase) << " "
                  << rec.error << "\n";
        ++failures;
        continue;
      }
      std::filesystem::create_directories(dir);
      std::ofstream out(std::filesystem::path(dir) / name);
      out << rec.script.dump(1) << '\n';
      if (!out.flush()) {
        std::cerr << "could not write " << (std::filesystem::path(dir) / name).string() << "\n";
        ++failures;
        continue;
      }
      std::cout << "wrote " << name << "\n";
    }
  }
  return failures ? 1 : 0;
}
