#include "tests/levels/record_levels.h"

#include <fstream>
#include <string>
#include <utility>

#include "tests/levels/routes.h"

namespace level_record {

int recordLevels(const std::vector<Level>& levels, const std::filesystem::path& folder, std::ostream& out,
                 std::ostream& err) {
  int failures = 0;
  for (const auto& [config, options] : levels) {
    for (const auto& [run, want] : {std::pair{"clear", game::LevelPhase::phaseCleared},
                                    std::pair{"fail", game::LevelPhase::phaseFailed}}) {
      const std::string name = config->scene + "-" + run + ".json";
      const autopilot::Route* route = level_routes::routeFor(config->scene, run);
      if (!route) {
        err << config->scene << ": no " << run << " route\n";
        ++failures;
        continue;
      }
      const autopilot::Recording rec =
          autopilot::record(*config, *route, run == std::string("clear") ? "cleared" : "failed", options);
      // A level won into a story ends its clear run leaving, on its way there.
      const bool wonIntoStory = want == game::LevelPhase::phaseCleared && !config->winScenes.empty() &&
                                rec.endPhase == game::LevelPhase::phaseLeaving;
      // A level whose first clear arms its story may go on through the clear screen's quit.
      const bool quitIntoStory = want == game::LevelPhase::phaseCleared && config->storyHook.used() &&
                                 rec.endScene == config->storyHook.storyScene;
      if (!rec.error.empty()) {
        err << config->scene << ": the " << run << " route was not played: " << rec.error << "\n";
        ++failures;
        continue;
      }
      if (rec.endPhase != want && !wonIntoStory && !quitIntoStory) {
        err << config->scene << ": the " << run << " route ended in " << game::phaseName(rec.endPhase) << "\n";
        ++failures;
        continue;
      }
      // A clear run is the proof that every coin can be had: one that leaves a coin proves less.
      if (want == game::LevelPhase::phaseCleared && !rec.coinsLeft.empty()) {
        std::string left;
        for (const auto& c : rec.coinsLeft) left += (left.empty() ? "" : ", ") + c;
        err << config->scene << ": the clear route leaves " << left << " behind; not written\n";
        ++failures;
        continue;
      }
      std::filesystem::create_directories(folder);
      std::ofstream file(folder / name);
      file << rec.script.dump(1) << '\n';
      if (!file.flush()) {
        err << "could not write " << (folder / name).string() << "\n";
        ++failures;
        continue;
      }
      out << "wrote " << name << "\n";
    }
  }
  return failures;
}

}  // namespace level_record
