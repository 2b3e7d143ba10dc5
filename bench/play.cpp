#include "bench/play.h"

#include <fstream>
#include <sstream>

#include "app/harness/game_harness.h"
#include "engine/core/clock.h"
#include "engine/document/document_sprite.h"
#include "engine/engine.h"

namespace bench {

using scenario::Step;

scenario::Script readScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  if (!in || !(text << in.rdbuf())) {
    scenario::Script s;
    s.error = "cannot read " + file.string();
    return s;
  }
  scenario::Script s = scenario::parse(text.str());
  if (!s.ok()) s.error = file.string() + ": " + s.error;
  return s;
}

std::string playScript(const scenario::Script& script, game::GameHarness& harness, const PlayHooks& hooks) {
  if (!script.ok()) return script.error;
  engine::Engine& eng = harness.engine();
  bool stopped = false;
  auto frame = [&] {
    if (hooks.frame)
      hooks.frame();
    else
      eng.runFrame();
    if (hooks.enough && hooks.enough()) stopped = true;
  };
  // The same loop as Engine::advanceMs, one frame at a time.
  auto runFor = [&](double ms) {
    const engine::TimeUs target = eng.clock().nowUs() + engine::msToUs(ms);
    while (!stopped && eng.clock().nowUs() < target) frame();
  };
  std::ostringstream out, err;
  std::size_t n = 0;
  // Steps that take no frame go through the scenario runner itself, so they act exactly
  // as they do there (targets, errors, snapshots); but as in the game, a touch does not wait
  // for the saves of the frame before it to reach the disk, as the end of a run does.
  scenario::RunOptions options;
  options.waitForSaves = false;
  auto single = [&](const Step& step) -> std::string {
    scenario::Script one;
    one.steps.push_back(step);
    int rc = scenario::kExitOk;
    auto run = [&] { rc = scenario::run(one, harness, options, out, err); };
    if (hooks.instant)
      hooks.instant(run);
    else
      run();
    out.str("");
    if (rc == scenario::kExitOk) return "";
    std::string why = err.str();
    if (!why.empty() && why.back() == '\n') why.pop_back();
    return "step " + std::to_string(n) + ": " + why;
  };
  // A tap or hold ends where it began, as the runner's do.
  auto touchAt = [&](const Step& step, engine::TouchPhase phase, const scenario::Target& where) {
    Step t = step;
    t.kind = Step::Kind::touch;
    t.phase = phase;
    t.target = where;
    return single(t);
  };
  auto resolved = [&](const scenario::Target& t) {
    if (!t.isSprite) return t;
    scenario::Target p;
    if (auto s = harness.sprite(t.tag, static_cast<std::size_t>(t.index))) {
      const auto c = game::GameHarness::centreOf(*s);
      p.x = c.x;
      p.y = c.y;
    }
    return p;
  };

  for (const Step& step : script.steps) {
    ++n;
    if (stopped) break;
    std::string why;
    switch (step.kind) {
      case Step::Kind::wait: runFor(step.ms); break;
      case Step::Kind::waitFor: {
        const double end = harness.nowMs() + step.ms;
        while (!stopped) {
          if (eng.scenes().current() == step.name && !eng.scenes().transitioning()) break;
          if (harness.nowMs() >= end)
            return "step " + std::to_string(n) + " (waitFor): \"" + step.name + "\" was not current in time (current: \"" +
                   harness.currentScene() + "\")";
          frame();
        }
        break;
      }
      case Step::Kind::tap:
      case Step::Kind::hold: {
        const scenario::Target where = resolved(step.target);
        why = touchAt(step, engine::TouchPhase::began, step.target);
        if (!why.empty()) return why;
        if (step.kind == Step::Kind::tap)
          frame();
        else
          runFor(step.ms);
        why = touchAt(step, engine::TouchPhase::ended, where);
        break;
      }
      default: why = single(step); break;
    }
    if (!why.empty()) return why;
  }
  return "";
}

}  // namespace bench
