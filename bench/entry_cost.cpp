#include "bench/entry_cost.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "app/harness/game_harness.h"
#include "app/title/title_scene.h"
#include "bench/levels.h"
#include "bench/play.h"
#include "engine/engine.h"
#include "runtime/level_scene.h"
#include "transit/transit_table.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTimeoutMs = 20000;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

game::GameHarness::Options quiet() {
  game::GameHarness::Options o;
  o.onConsole = [](const std::string&) {};
  return o;
}

// One harness on the sound device, from a fresh install; the roads are taken one after the
// other in it, as a player would.
class Game {
 public:
  Game() : harness_(std::make_unique<game::GameHarness>(quiet())) { eng().audio().useMixer(); }

  game::GameHarness& harness() { return *harness_; }
  engine::Engine& eng() { return harness_->engine(); }
  engine::SceneManager& scenes() { return eng().scenes(); }
  game::LevelScene* level(const std::string& scene) { return dynamic_cast<game::LevelScene*>(scenes().find(scene)); }

  // Stands on `scene` with nothing else loaded, untimed: where a road begins.
  bool settle(const std::string& scene) {
    harness_->enterScene(scene);
    if (!harness_->waitForScene(scene, 5000)) return false;
    for (const auto& other : scenes().loaded()) {
      if (other == scene) continue;
      if (auto* l = level(other)) l->teardown();
      scenes().removeScene(other);
    }
    eng().endOfEvent();
    harness_->runFrames(1);
    return true;
  }

  // Starts the road with `start` (an event outside any frame: its cost counts with the first
  // frame's), then times every frame until `arrived` holds with no fade left.
  EntryCost road(const std::string& scene, const std::string& how, const std::function<void()>& start,
                 const std::function<bool()>& arrived) {
    EntryCost c{scene, how};
    auto t0 = Clock::now();
    start();
    eng().endOfEvent();
    double pending = msSince(t0);
    const double end = harness_->nowMs() + kTimeoutMs;
    while (!(arrived() && !scenes().transitioning())) {
      if (harness_->nowMs() >= end) {
        c.error = "not entered within " + std::to_string(static_cast<int>(kTimeoutMs)) + " ms (current: \"" +
                  scenes().current() + "\")";
        return c;
      }
      t0 = Clock::now();
      eng().runFrame();
      c.worstMs = std::max(c.worstMs, msSince(t0) + pending);
      pending = 0;
      ++c.frames;
    }
    c.scene = scenes().current();
    return c;
  }
  EntryCost road(const std::string& scene, const std::string& how, const std::function<void()>& start) {
    return road(scene, how, start, [this, scene] { return scenes().current() == scene; });
  }

 private:
  std::unique_ptr<game::GameHarness> harness_;
};

EntryCost failed(const std::string& scene, const std::string& how, const std::string& why) {
  EntryCost c{scene, how};
  c.error = why;
  return c;
}

// The title's Play on a fresh install: the opening story, entered 2000 ms after the release.
EntryCost titleIntoStory(Game& g) {
  const std::string how = "the title's Play";
  if (!g.settle(std::string(transit::kTitleScene))) return failed("story1", how, "the title did not come up");
  g.harness().advanceMs(2000);
  g.harness().tap({20, 20});  // skips the intro to the menu
  const auto play = g.harness().centreOf("BUTTON", game::titlebutton::play);
  if (!play) return failed("story1", how, "the title shows no Play button");
  g.harness().touch(engine::TouchPhase::began, *play);
  g.harness().runFrames(1);
  return g.road("story1", how, [&] { g.harness().touch(engine::TouchPhase::ended, *play); });
}

// A level from its load transit (as the map enters it), then afresh through its reload
// transit (its restart), then its quit through its return transit to where it leads.
void levelRoads(Game& g, const BenchLevel& level, std::vector<EntryCost>& out, std::vector<EntryCost>& returns) {
  const auto transits = transit::levelTransits(level.scene);
  if (!g.settle(std::string(transit::kMapScene))) {
    out.push_back(failed(level.scene, "its load transit", "the map did not come up"));
    return;
  }
  out.push_back(g.road(level.scene, "its load transit", [&] {
    g.scenes().gotoScene(std::string(transits.load), engine::Effect::fade, 1000);
  }));
  if (!out.back().error.empty()) return;
  bool left = false;  // the restart leaves the level for its reload transit first
  out.push_back(g.road(
      level.scene, "its reload transit", [&] { g.level(level.scene)->restartLevel(); },
      [&] {
        left = left || g.scenes().current() != level.scene;
        return left && g.scenes().current() == level.scene;
      }));
  if (!out.back().error.empty()) return;
  returns.push_back(g.road(
      level.scene, level.scene + "'s return transit", [&] { g.level(level.scene)->quitLevelToMap(); },
      [&] {
        const std::string& now = g.scenes().current();
        return now != level.scene && !transit::findTransit(now);
      }));
}

// A level's recorded clear and its quit into the story that its first clear arms, or the
// final level's win, which enters its closing story in the same frame. Every frame from the
// one that enters the story is timed (a touch with the frame after it), and when the run
// ends on the cleared level, every frame from its quit.
EntryCost playIntoStory(const std::filesystem::path& scenarios, const std::string& level, const std::string& story,
                        const std::string& how, bool fullerEnding = false) {
  Game g;
  if (fullerEnding) g.harness().commitSaves({{"final5movie", true}});
  std::vector<std::pair<double, std::string>> frames;  // each frame's time and the scene current after it
  double pending = 0;
  PlayHooks hooks;
  hooks.instant = [&](const std::function<void()>& step) {
    const auto t0 = Clock::now();
    step();
    pending += msSince(t0);
  };
  hooks.frame = [&] {
    const auto t0 = Clock::now();
    g.eng().runFrame();
    frames.emplace_back(msSince(t0) + pending, g.scenes().current());
    pending = 0;
  };
  const std::string why = playScript(readScript(scenarios / (level + "-clear.json")), g.harness(), hooks);
  if (!why.empty()) return failed(story, how, why);
  const auto entered = std::find_if(frames.begin(), frames.end(), [&](const auto& f) { return f.second == story; });
  if (entered == frames.end()) {
    auto* l = g.level(level);
    if (!l) return failed(story, how, "the clear run ended neither in the level nor in " + story);
    return g.road(story, how, [&] { l->quitLevelToMap(); });
  }
  EntryCost rest = g.road(story, how, [] {});
  if (!rest.error.empty()) return rest;
  for (auto f = entered; f != frames.end(); ++f) {
    rest.worstMs = std::max(rest.worstMs, f->first);
    ++rest.frames;
  }
  return rest;
}

}  // namespace

std::vector<EntryCost> measureEntries(const std::filesystem::path& scenarios, bool smoke) {
  std::vector<EntryCost> out, returns;
  {
    Game g;
    if (!smoke) out.push_back(titleIntoStory(g));
    std::size_t n = 0;
    for (const auto& level : levelTable()) {
      if (smoke && n++ >= 2) break;
      levelRoads(g, level, out, returns);
    }
    // The map from each return, shown once: its worst.
    EntryCost map{std::string(transit::kMapScene), "the return transits"};
    for (const auto& r : returns) {
      if (!r.error.empty() || r.scene != transit::kMapScene) {
        out.push_back(r);
        continue;
      }
      map.frames += r.frames;
      if (r.worstMs >= map.worstMs) {
        map.worstMs = r.worstMs;
        map.road = "the worst of the return transits: " + r.road;
      }
    }
    if (map.frames > 0) out.push_back(map);
    if (g.settle(std::string(transit::kMapScene)))
      out.push_back(g.road(std::string(transit::kTitleScene), "the map's way back", [&] {
        g.scenes().gotoScene("titlescreenreturn", engine::Effect::fade, 1000);
      }));
  }
  if (!smoke)
    for (const auto& [level, story] : std::vector<std::pair<std::string, std::string>>{
             {"dt1", "story2dt"}, {"constr2", "story3constr"}, {"levelJump3spc2", "story4ao"}})
      out.push_back(playIntoStory(scenarios, level, story, level + "'s quit after its first clear"));
  out.push_back(playIntoStory(scenarios, "spc7f", "story5finalbegin", "spc7f's win"));
  if (!smoke) {
    out.push_back(playIntoStory(scenarios, "spc7f", "story5final", "spc7f's win, the fuller ending", true));
    out.push_back(playIntoStory(scenarios, "spc7f2", "story5final", "spc7f2's win", true));
  }
  return out;
}

}  // namespace bench
