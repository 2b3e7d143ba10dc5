// The game in a browser page: the desktop's start-up and window, with the page's loop, its
// saves in IndexedDB and its life (browser/page/). The page turns its address into arguments:
//   --scenario PATH [--store NAME] --screen WxH   plays a scenario file as the native runner
//     [--entry-times yes]                         with each scene entry's frames timed
//   --log scenes,touches                          prints each scene entered and each touch
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/startup.h"
#include "engine/platform/window.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/document/document_sprite.h"
#include "runtime/level_scene.h"
#include "runtime/scene_report.h"
#include "tools/scenario/scenario_file.h"
#include "transit/transit_table.h"

namespace {

// Where the page mounts IndexedDB before main runs.
constexpr const char* kSaveFolder = "/saves";

struct Args {
  std::string scenario, store, log;
  bool entryTimes = false;
  int screenWidth = 0, screenHeight = 0;
};

Args readArgs(int argc, char** argv) {
  Args a;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--scenario") a.scenario = v;
    if (k == "--store") a.store = v;
    if (k == "--log") a.log = v;
    if (k == "--entry-times") a.entryTimes = v == "yes";
    if (k == "--screen") std::sscanf(v.c_str(), "%dx%d", &a.screenWidth, &a.screenHeight);
  }
  return a;
}

int playScenario(const Args& a) {
  game::GameHarness::Options options;
  if (a.screenWidth > 0 && a.screenHeight > 0) {
    options.screenWidth = a.screenWidth;
    options.screenHeight = a.screenHeight;
  }
  // A named store is kept in IndexedDB for the next run; else a fresh one in memory.
  if (!a.store.empty()) options.saveFolder = std::string(kSaveFolder) + "/scenario-" + a.store;
  const double t0 = emscripten_get_now();
  scenario::RunOptions run;
  if (a.entryTimes) run.entryTimes = &std::cerr;
  const int code = scenario::runFile(a.scenario, options, run, std::cout, std::cerr);
  // The benchmark's figure: the whole run's wall time, on the virtual clock undrawn.
  std::fprintf(stderr, "scenario took %.1f ms\n", emscripten_get_now() - t0);
  std::cout << "scenario exit " << code << std::endl;
  EM_ASM({ if (Module.syncSaves) Module.syncSaves(); });
  return code;
}

engine::Engine* engine_ = nullptr;
engine::Window* window_ = nullptr;

}  // namespace

// Where a sprite of the current scene's document shows on the page, in CSS pixels, as
// {"x":..,"y":..,"shown":..}; empty when there is none. The browser tests touch buttons
// through it, and only once they are shown: a slow page brings them in late.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skyrun_sprite_at(const char* tag, int position) {
  static std::string answer;
  answer.clear();
  engine::Scene* scene = engine_ ? engine_->scenes().currentScene() : nullptr;
  auto in = scene ? game::inspect(*scene) : nullptr;
  engine::LevelDocument* doc = in ? in->inspectedDocument() : nullptr;
  if (!doc || position < 1) return answer.c_str();
  auto sprite = doc->spritesByTag(tag).at(static_cast<std::size_t>(position));
  if (!sprite) return answer.c_str();
  double cx = 0, cy = 0;
  sprite->worldTransform().apply(sprite->width() / 2, sprite->height() / 2, cx, cy);
  const engine::Letterbox box = window_->renderer().letterbox();
  const double dpr = emscripten_get_device_pixel_ratio();
  char buf[128];
  std::snprintf(buf, sizeof buf, "{\"x\":%.2f,\"y\":%.2f,\"shown\":%s}", (cx * box.scale + box.offsetX) / dpr,
                (cy * box.scale + box.offsetY) / dpr, sprite->visibleInTree() ? "true" : "false");
  answer = buf;
  return answer.c_str();
}

// The game's state for the browser tests, as JSON: the scene, a level's phase and whether a
// menu is up, how many of the images drawn are -hd files and how many plain, and every save
// key the device holds.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skyrun_state() {
  static std::string answer;
  nlohmann::json j;
  if (!engine_) return "{}";
  j["scene"] = engine_->scenes().current();
  j["timeMs"] = engine_->clock().nowMs();
  j["away"] = engine_->away();
  // The images drawn now, by density: a screen turned to the other one draws with its files.
  if (window_) {
    int hd = 0, plain = 0;
    for (const auto& f : window_->renderer().textures().files()) ++(f.find("-hd.") != std::string::npos ? hd : plain);
    j["images"] = {{"hd", hd}, {"plain", plain}};
  }
  // Standing where a road ends: no fade under way and no transit current.
  j["settled"] = !engine_->scenes().transitioning() && !transit::findTransit(engine_->scenes().current());
  if (auto* level = dynamic_cast<game::LevelScene*>(engine_->scenes().currentScene())) {
    j["phase"] = std::string(game::phaseName(level->phase()));
    j["menuUp"] = level->state().menuUp;
  }
  nlohmann::json saves = nlohmann::json::object();
  for (const auto& v : engine_->store().storedValues()) saves[v.box + "/" + v.key] = v.value;
  j["saves"] = saves;
  answer = j.dump();
  return answer.c_str();
}

// Commits save keys as a scene would ({"KEY": true, ...}, the scenario runner's setSave) and
// writes them out: a browser test's progress without playing a level through.
extern "C" EMSCRIPTEN_KEEPALIVE int skyrun_commit_saves(const char* json) {
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (!engine_ || !j.is_object()) return 0;
  std::map<std::string, bool> values;
  for (const auto& [k, v] : j.items())
    if (v.is_boolean()) values[k] = v.get<bool>();
  engine_->store().commitKeys(values);
  engine_->store().flush();
  engine::platform::afterPass(*engine_);
  return static_cast<int>(values.size());
}

// A road of the paced benchmark, as the native one takes it: "enter TRANSIT" (with the map's
// fade), or the current level's "restart" or "quit". It starts in the next frame, as a touch
// would, so that its cost counts in the page's passes; 0 for a road that cannot be taken.
extern "C" EMSCRIPTEN_KEEPALIVE int skyrun_take_road(const char* road) {
  if (!engine_) return 0;
  const std::string r(road);
  std::function<void()> start;
  if (r.rfind("enter ", 0) == 0) {
    const std::string scene = r.substr(6);
    if (!transit::findTransit(scene)) return 0;
    start = [scene] { engine_->scenes().gotoScene(scene, engine::Effect::fade, 1000); };
  } else if (r == "restart" || r == "quit") {
    auto* level = dynamic_cast<game::LevelScene*>(engine_->scenes().currentScene());
    if (!level) return 0;
    const std::string scene = level->name();
    start = [scene, quit = r == "quit"] {
      auto* l = dynamic_cast<game::LevelScene*>(engine_->scenes().find(scene));
      if (!l) return;
      if (quit)
        l->quitLevelToMap();
      else
        l->restartLevel();
    };
  } else {
    return 0;
  }
  engine_->timers().schedule(0, std::move(start));
  return 1;
}

// The page gives the WebGL context back after a loss: everything drawn is made again.
extern "C" EMSCRIPTEN_KEEPALIVE void skyrun_context_restored() {
  if (!window_) return;
  if (!window_->remakeRenderer()) std::fprintf(stderr, "page: no renderer after the WebGL context came back\n");
  std::printf("renderer remade\n");
}

int main(int argc, char** argv) {
  const Args args = readArgs(argc, argv);
  if (!args.scenario.empty()) return playScenario(args);

  const bool logScenes = args.log.find("scenes") != std::string::npos;
  const bool logTouches = args.log.find("touches") != std::string::npos;

  // Both outlive main: the browser runs the loop after main has returned.
  engine_ = new engine::Engine;
  engine_->setAssetsRoot(game::findAssets());
  engine_->audio().useMixer();
  auto window = engine::Window::open(*engine_, {.title = "skyrun", .content = game::displayContentSettings});
  if (!window) {
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd(1); });
    return 1;
  }
  window_ = window.release();
  if (logTouches)
    window_->watchTouches([](int id, engine::TouchPhase phase, double x, double y) {
      static const char* names[] = {"began", "moved", "ended", "cancelled"};
      std::printf("touch %s %d %.1f %.1f\n", names[static_cast<int>(phase)], id, x, y);
    });
  // A hidden tab or a phone turned to portrait: the game holds, as a minimised window does;
  // the window hears the canvas's new size itself.
  engine::platform::watchLife(*engine_, {.away = [](bool away) { window_->sendToBackground(away); },
                                         .safeArea = [](int left, int top, int right, int bottom) {
                                           engine_->setSafeArea({left, top, right, bottom});
                                         }});
  game::startGame(*engine_, {.saveFolder = kSaveFolder});

  engine::platform::runLoop([logScenes] {
    static std::string lastScene;
    const bool on = window_->step();
    if (logScenes && engine_->scenes().current() != lastScene) {
      lastScene = engine_->scenes().current();
      std::printf("scene %s\n", lastScene.c_str());
    }
    if (!on) EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, engine_->exitRequested().value_or(0));
    return on;
  });
  EM_ASM({ if (Module.onGameStart) Module.onGameStart(); });
  return 0;
}
