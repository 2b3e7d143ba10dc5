// map_recorders: writes what the map's tests and docs keep, when asked. Not a test: run it
// by hand after a change that should alter its output (docs/testing.md).
//   map_recorders roundtrip FOLDER    map-dt2-roundtrip.json, from tests/scenarios/dt2-clear.json
//   map_recorders endgame FOLDER      endgame.json, from spc7f-clear.json and spc7f2-clear.json
//   map_recorders screenshots FOLDER  map-<W>x<H>-<moment>.png at 1136x640, 1024x768 and 2400x1080
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "app/harness/game_harness.h"
#include "engine/engine.h"
#include "map/map_scene.h"
#include "runtime/save_keys.h"
#include "tests/levels/endgame_script.h"
#include "tests/map/map_roundtrip.h"

namespace {

namespace fs = std::filesystem;
namespace button = worldmap::button;
using Keys = std::map<std::string, bool>;

int usage(const char* why) {
  if (why) std::cerr << "map_recorders: " << why << '\n';
  std::cerr << "usage: map_recorders roundtrip FOLDER | endgame FOLDER | screenshots FOLDER\n"
               "  roundtrip    writes FOLDER/map-dt2-roundtrip.json from the recorded dt2 clear run\n"
               "  endgame      writes FOLDER/endgame.json from the final level's recorded clear runs\n"
               "  screenshots  writes FOLDER/map-<W>x<H>-{reveal,street,space,paused}.png\n";
  return why ? 2 : 0;
}

// A recorded run of tests/scenarios; null when it cannot be read.
nlohmann::ordered_json recordedRun(const std::string& name) {
  const fs::path from = fs::path(TEST_SCENARIOS_DIR) / name;
  std::ifstream in(from);
  std::stringstream text;
  text << in.rdbuf();
  auto run = nlohmann::ordered_json::parse(text.str(), nullptr, false);
  if (!in || run.is_discarded()) {
    std::cerr << "map_recorders: cannot read " << from << " as JSON\n";
    return nullptr;
  }
  return run;
}

int write(const fs::path& to, const nlohmann::ordered_json& script) {
  std::ofstream(to) << script.dump(1) << '\n';
  std::cout << to.string() << '\n';
  return 0;
}

int recordRoundTrip(const fs::path& folder) {
  const auto run = recordedRun("dt2-clear.json");
  if (run.is_null()) return 1;
  return write(folder / "map-dt2-roundtrip.json", map_roundtrip::script(run));
}

int recordEndgame(const fs::path& folder) {
  const auto normal = recordedRun("spc7f-clear.json"), challenge = recordedRun("spc7f2-clear.json");
  if (normal.is_null() || challenge.is_null()) return 1;
  return write(folder / "endgame.json", endgame::script(normal, challenge));
}

// Locations 2 to `last` open and their reveals done, the character at `spot`.
Keys openedUpTo(int last, int spot) {
  Keys keys = {{"owm1", false}};
  for (int n = 2; n <= 22; ++n) {
    keys[game::unlockedKey(n)] = n <= last;
    keys[game::revealKey(n)] = false;
  }
  for (int n = 1; n <= 21; ++n) keys[game::restartSpotKey(n)] = n == spot;
  return keys;
}

// One screen shape's shots: a fresh map halfway through the reveal of location 2, the street
// with two silver coins of level 2, challenge mode in space with the bridge open, and its
// pause menu.
bool shoot(int w, int h, const fs::path& folder) {
  game::GameHarness::Options options;
  options.screenWidth = w;
  options.screenHeight = h;
  game::GameHarness game(options);
  const std::string prefix = "map-" + std::to_string(w) + "x" + std::to_string(h) + "-";
  bool ok = true;
  auto shot = [&](const std::string& what) {
    const fs::path file = folder / (prefix + what + ".png");
    ok = game.screenshot(file) && ok;
    std::cout << file.string() << '\n';
  };
  auto enter = [&](const Keys& keys) {
    game.engine().scenes().removeScene("spc1");
    game.engine().endOfEvent();
    if (!keys.empty()) game.commitSaves(keys);
    game.enterScene("spc1");
    game.runFrames(2);
  };
  auto tap = [&](std::size_t b) {
    if (auto at = game.centreOf("BUTTON", b)) game.tap(*at);
  };

  enter({});
  game.advanceMs(2700);
  shot("reveal");

  Keys street = openedUpTo(7, 1);
  street["lv2s1"] = street["lv2s3"] = true;
  enter(street);
  tap(button::right);
  game.advanceMs(2600);
  shot("street");

  Keys space = openedUpTo(22, 18);
  for (int n = 1; n <= 21; ++n)
    for (int k = 1; k <= 3; ++k) space[game::silverCoinKey(n, k)] = space[game::goldCoinKey(n, k)] = true;
  space["unlok"] = space["b2unlok"] = true;
  enter(space);
  tap(button::challengeSwitch);
  tap(button::right);
  game.advanceMs(1200);
  shot("space");
  tap(button::pause);
  game.advanceMs(300);
  shot("paused");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (argc == 2 && std::string(argv[1]) == "--help") return usage(nullptr);
  if (argc != 3) return usage("wants what to record and a folder");
  const std::string what = argv[1];
  const fs::path folder = argv[2];
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return usage("the folder does not exist");
  if (what == "roundtrip") return recordRoundTrip(folder);
  if (what == "endgame") return recordEndgame(folder);
  if (what == "screenshots")
    return shoot(1136, 640, folder) && shoot(1024, 768, folder) && shoot(2400, 1080, folder) ? 0 : 1;
  return usage("records roundtrip, endgame or screenshots");
}
