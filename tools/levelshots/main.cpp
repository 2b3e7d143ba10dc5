// level_screenshots [--out DIR] [scene...]: for every registered level (or those named),
// replays its recorded clear run tests/scenarios/<scene>-clear.json through the whole game at
// 1024x768, 1136x640 and 2400x1080 (a 20:9 phone) and writes <scene>-<W>x<H>-play.png, the frame its configuration's
// playShotMs into the run, and <scene>-<W>x<H>-clear.png, the clear screen (before the run
// taps out of it, if it does) or, for a level won into a story (LevelConfig::winScenes), the
// story's first frame once its fade is over. DIR defaults to docs/screenshots.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "app/harness/game_harness.h"
#include "engine/engine.h"
#include "levels/register_levels.h"
#include "tools/scenario/scenario.h"
#include "tools/common/stale_check.h"
#include "tools/levelshots/level_shots.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using level_shots::withShots;

bool shootTheStory(game::GameHarness& harness, const game::LevelConfig& config, const fs::path& file) {
  return level_shots::reachTheStory(harness, config) && harness.screenshot(file);
}

std::string readFile(const fs::path& f) {
  std::ifstream in(f);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::string stale = tools::staleProblem("level_screenshots"); !stale.empty()) {
    std::cerr << stale;
    return 2;
  }
  fs::path out = fs::path(LEVELSHOTS_SOURCE_DIR) / "docs" / "screenshots";
  std::set<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (a == "--help" || a[0] == '-') {
      std::cerr << "usage: level_screenshots [--out DIR] [scene...]\n";
      return a == "--help" ? 0 : 1;
    } else
      only.insert(a);
  }
  // A name it does not know shoots nothing: say so, before anything is written.
  for (const auto& name : only) {
    const auto& all = levels::allLevelConfigs();
    if (std::none_of(all.begin(), all.end(), [&](const auto& c) { return c->scene == name; })) {
      std::cerr << "level_screenshots: no registered level is called \"" << name << "\" (levels/register_levels.cpp)\n";
      return 1;
    }
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  fs::create_directories(out);
  int failures = 0;
  for (const auto& config : levels::allLevelConfigs()) {
    if (!only.empty() && !only.count(config->scene)) continue;
    const fs::path runFile = fs::path(LEVELSHOTS_SOURCE_DIR) / "tests" / "scenarios" / (config->scene + "-clear.json");
    if (config->playShotMs <= 0) {
      std::cerr << config->scene << ": its configuration names no moment for its play shot (playShotMs)\n";
      ++failures;
      continue;
    }
    const json run = json::parse(readFile(runFile), nullptr, false);
    if (!run.is_array()) {
      std::cerr << config->scene << ": no clear run " << runFile << "\n";
      ++failures;
      continue;
    }
    const bool intoStory = !config->winScenes.empty();
    const scenario::Script script = scenario::parse(withShots(run, config->playShotMs, !intoStory).dump());
    for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1136, 640}, std::pair{2400, 1080}}) {
      game::GameHarness::Options o;
      o.screenWidth = w;
      o.screenHeight = h;
      game::GameHarness harness(o);
      const std::string base = config->scene + "-" + std::to_string(w) + "x" + std::to_string(h) + "-";
      scenario::RunOptions ro;
      ro.screenshotPattern = (out / (base + "{label}.png")).string();
      std::ostringstream lines, err;
      const int code = scenario::run(script, harness, ro, lines, err);
      const bool cleared = code == scenario::kExitOk &&
                           (intoStory ? shootTheStory(harness, *config, out / (base + "clear.png"))
                                      : lines.str().find("\"phase\":\"phaseCleared\"") != std::string::npos);
      if (!cleared) {
        std::cerr << config->scene << " at " << w << "x" << h << ": the clear run did not clear " << err.str() << "\n";
        ++failures;
        continue;
      }
      std::cout << "wrote " << base << "play.png, " << base << "clear.png\n";
    }
  }
  return failures ? 1 : 0;
}
