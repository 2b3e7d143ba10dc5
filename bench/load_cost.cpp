/*
 * Times entering a level scene under Google Benchmark, and beside it the bare parse of the same
 * level's JSON. loadBenchmark goes back to an idle scene after each entry, so that the next
 * iteration enters the level afresh; its first silent entry also leaves the cold time and the list
 * of JSON files in two maps keyed by scene. jsonBenchmark takes its files from there, so a level's
 * silent load has to run before its JSON benchmark, in the same process.
 */
#include "bench/load_cost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/harness/game_harness.h"
#include "engine/engine.h"
#include "runtime/level_scene.h"
#include "transit/transit_table.h"

namespace bench {

namespace {

constexpr const char* kIdleScene = "benchIdle";

std::map<std::string, double> coldMs;
std::map<std::string, std::vector<std::filesystem::path>> files;

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The map and the external tilesets it names: every JSON file a load reads.
std::vector<std::filesystem::path> jsonFilesOf(const std::filesystem::path& map) {
  std::vector<std::filesystem::path> out{map};
  // Parsed without exceptions: a file that is no JSON gives a discarded value, which is not an
  // object, and the list holds the map alone.
  const auto j = nlohmann::json::parse(readFile(map), nullptr, false);
  if (j.is_object() && j.contains("tilesets") && j["tilesets"].is_array())
    for (const auto& t : j["tilesets"])
      if (t.is_object() && t.contains("source") && t["source"].is_string())
        out.push_back((map.parent_path() / t["source"].get<std::string>()).lexically_normal());
  return out;
}

}  // namespace

double coldLoadMs(const std::string& scene) {
  auto it = coldMs.find(scene);
  // 0 stands for a level that no silent load has entered.
  return it == coldMs.end() ? 0 : it->second;
}

std::vector<std::filesystem::path> documentFiles(const std::string& scene) {
  auto it = files.find(scene);
  return it == files.end() ? std::vector<std::filesystem::path>{} : it->second;
}

void loadBenchmark(benchmark::State& state, const BenchLevel& level, bool soundDevice) {
  using Clock = std::chrono::steady_clock;
  game::GameHarness::Options options;
  options.onConsole = [](const std::string&) {};
  options.moreScenes = [](engine::SceneManager& s) {
    s.registerScene(kIdleScene, [](engine::Engine& e) { return std::make_unique<engine::Scene>(e); });
  };
  game::GameHarness harness(options);
  engine::Engine& eng = harness.engine();
  if (soundDevice) eng.audio().useMixer();
  auto& scenes = eng.scenes();
  harness.enterScene(kIdleScene);
  scenes.removeScene(std::string(transit::kTitleScene));
  eng.endOfEvent();

  for (auto _ : state) {
    const auto t0 = Clock::now();
    scenes.gotoScene(level.scene, engine::Effect::fade, 1e9);
    eng.endOfEvent();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // Counted in place of the wall clock, since main registers the load benchmarks for manual
    // time; the checks and the way back to the idle scene go uncounted.
    state.SetIterationTime(seconds);

    auto* scene = dynamic_cast<game::LevelScene*>(scenes.find(level.scene));
    if (!scene || !scene->document() || !scene->document()->loaded()) {
      state.SkipWithError("the level scene or its document did not load");
      break;
    }
    // Passes once per level: Google Benchmark calls this function again while it settles the
    // number of iterations, and those later entries are warm.
    if (!soundDevice && !coldMs.count(level.scene)) {
      coldMs[level.scene] = seconds * 1000;
      // The document names its file under the assets folder.
      std::filesystem::path root = eng.documents().config().assetsRoot;
      // With no root configured, the assets folder compiled into the program is used.
      if (root.empty()) root = GAME_ASSETS_DIR;
      files[level.scene] = jsonFilesOf(root / scene->document()->file());
    }
    // Left as its own buttons leave it: the teardown lets go of its sounds, so the next
    // entry loads them again.
    scene->teardown();
    scenes.gotoScene(kIdleScene, engine::Effect::none);
    // Removed only after the idle scene has taken over; left registered, the level would not be
    // built from nothing by the next iteration.
    scenes.removeScene(level.scene);
    eng.endOfEvent();
  }
}

void jsonBenchmark(benchmark::State& state, const BenchLevel& level) {
  const auto paths = documentFiles(level.scene);
  if (paths.empty()) {
    state.SkipWithError("no document files: the load benchmark did not run first");
    for (auto _ : state) {
    }
    return;
  }
  for (auto _ : state) {
    for (const auto& p : paths) {
      auto j = nlohmann::json::parse(readFile(p), nullptr, false);
      // Without this the optimiser could drop a parse whose result nobody reads.
      benchmark::DoNotOptimize(j);
    }
  }
}

}  // namespace bench
