#include "bench/frame_cost.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "app/harness/game_harness.h"
#include "bench/mirror_world.h"
#include "bench/play.h"
#include "engine/render/renderer.h"
#include "engine/engine.h"
#include "runtime/level_scene.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// A frame of the level being played, apart from the frames on the way there, so that a
// profiler can collect just these (valgrind --toggle-collect='*playedFrame*').
[[gnu::noinline]] void playedFrame(engine::Engine& eng) { eng.runFrame(); }

double usSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// The thread's involuntary context switches and major page faults so far.
long interruptions() {
  struct rusage u {};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_nivcsw + u.ru_majflt;
}

game::GameHarness::Options quietHarness(game::GameHarness::Options options) {
  options.onConsole = [](const std::string&) {};
  return options;
}

}  // namespace

double mean(const std::vector<double>& v) {
  return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
  return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

SaveSplit splitBySave(const FrameCost& c) {
  SaveSplit out;
  for (std::size_t i = 0; i < c.simulationUs.size(); ++i) {
    const bool saving = i < c.saved.size() && c.saved[i];
    (saving ? out.saving : out.other).push_back(c.simulationUs[i]);
    (saving ? out.savingInterrupted : out.otherInterrupted).push_back(i < c.interrupted.size() && c.interrupted[i]);
  }
  return out;
}

FrameCost measureFrames(const BenchLevel& level, int frames, const std::filesystem::path& scenarios, bool draw) {
  FrameCost cost;
  const scenario::Script script = readScript(scenarios / level.scenario);
  if (!script.ok()) {
    cost.error = script.error;
    return cost;
  }
  game::GameHarness harness(quietHarness({}));
  engine::Engine& eng = harness.engine();
  // The screen across its long side, as the harness and the device draw it.
  engine::OffscreenRenderer renderer(eng, eng.stage().pixelHeight(), eng.stage().pixelWidth());
  MirrorWorld mirror;
  double pendingUs = 0;
  // Set when the store has writes queued at the end of an event: that event's flush commits
  // them. Cleared once per frame, so the touches before a frame count with it.
  bool saving = false;
  const auto savingHook = eng.onEndOfEvent([&] { saving = saving || eng.store().pendingBoxes() > 0; });
  double gameContacts = 0, bareContacts = 0;
  const std::size_t wanted = frames > 0 ? static_cast<std::size_t>(frames) : SIZE_MAX;

  PlayHooks hooks;
  hooks.instant = [&](const std::function<void()>& step) {
    const auto t0 = Clock::now();
    step();
    pendingUs += usSince(t0);
  };
  hooks.frame = [&] {
    auto& scenes = eng.scenes();
    const bool playing = scenes.current() == level.scene && !scenes.transitioning();
    const long before = interruptions();
    auto t0 = Clock::now();
    if (playing)
      playedFrame(eng);
    else
      eng.runFrame();
    const double simulation = usSince(t0) + pendingUs;
    const bool interrupted = interruptions() != before;
    pendingUs = 0;
    const bool saved = saving;
    saving = false;
    // Drawn while the level is there, its fade in too (its first draws load its
    // textures, as in the game); the software rasteriser is too slow to draw the way there.
    auto* scene = dynamic_cast<game::LevelScene*>(scenes.find(level.scene));
    if (!scene) return;
    double drawing = 0;
    if (draw) {
      t0 = Clock::now();
      renderer.draw();
      SDL_RenderFlush(renderer.sdl());  // the software renderer draws when flushed
      drawing = usSince(t0);
    }
    if (!playing) return;
    cost.simulationUs.push_back(simulation);
    cost.saved.push_back(saved);
    cost.interrupted.push_back(interrupted);
    if (draw) cost.drawingUs.push_back(drawing);
    const b2World* world = scene->world().box2d();
    double bare = 0;
    if (world) {
      mirror.follow(*world);
      gameContacts += world->GetContactCount();
      if (scene->world().running()) {
        t0 = Clock::now();
        mirror.step();
        bare = usSince(t0);
      }
      bareContacts += mirror.contactCount();
    }
    cost.bareStepUs.push_back(bare);
  };
  hooks.enough = [&] { return cost.simulationUs.size() >= wanted; };

  const std::string why = playScript(script, harness, hooks);
  eng.removeEndOfEventHook(savingHook);
  if (!why.empty())
    cost.error = why;
  else if (cost.simulationUs.empty())
    cost.error = std::string("the scenario never played ") + level.scene;
  cost.bodies = mirror.bodyCount();
  if (!cost.simulationUs.empty()) {
    cost.gameContacts = gameContacts / static_cast<double>(cost.simulationUs.size());
    cost.bareContacts = bareContacts / static_cast<double>(cost.simulationUs.size());
  }
  return cost;
}

FadeStartCost measureFadeStart(const BenchLevel& level, const std::filesystem::path& scenarios, int width, int height) {
  FadeStartCost cost;
  cost.width = width;
  cost.height = height;
  const scenario::Script script = readScript(scenarios / level.scenario);
  if (!script.ok()) {
    cost.error = script.error;
    return cost;
  }
  game::GameHarness::Options options;
  options.screenWidth = width;
  options.screenHeight = height;
  game::GameHarness harness(quietHarness(options));
  engine::Engine& eng = harness.engine();
  engine::OffscreenRenderer renderer(eng, width, height);
  auto draw = [&] {
    const auto t0 = Clock::now();
    renderer.draw();
    SDL_RenderFlush(renderer.sdl());
    return usSince(t0);
  };
  PlayHooks hooks;
  hooks.instant = [](const std::function<void()>& step) { step(); };
  hooks.frame = [&] { eng.runFrame(); };
  hooks.enough = [] { return false; };
  if (std::string why = playScript(script, harness, hooks); !why.empty()) {
    cost.error = why;
    return cost;
  }
  const auto quit = harness.centreOf("BUTTON", 15);
  if (harness.currentScene() != level.scene || !quit) {
    cost.error = "no quit button in " + level.scene + " after its clear";
    return cost;
  }
  draw();  // loads the level's textures, as its fade-in does in the game
  harness.touch(engine::TouchPhase::began, *quit);
  harness.touch(engine::TouchPhase::ended, *quit);
  auto& scenes = eng.scenes();
  for (int frame = 0; frame < 600; ++frame) {
    const auto t0 = Clock::now();
    eng.runFrame();
    const double simulation = usSince(t0);
    const double drawing = draw();
    if (scenes.current() != level.scene && scenes.transitioning()) {
      cost.simulationUs = simulation;
      cost.drawingUs = drawing;
      return cost;
    }
    cost.drawnUs.push_back(drawing);
  }
  cost.error = "no fade out of " + level.scene + " within 10 s of its quit";
  return cost;
}

}  // namespace bench
