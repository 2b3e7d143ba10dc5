/*
 * Works as a small state machine driven by an end-of-frame hook. While no entry is open it waits
 * for the scene to change or stop being settled; from then on it counts frames and keeps the worst
 * time until a scene settles, and writes one line. The hook captures this, so the destructor has
 * to remove it.
 */
#include "tools/scenario/entry_times.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/harness/game_harness.h"
#include "transit/transit_table.h"

namespace scenario {

EntryTimes::EntryTimes(game::GameHarness& harness, std::ostream& out)
    : harness_(harness), out_(out), since_(Clock::now()), settled_(harness.currentScene()) {
  // A run that begins in a transit or a fade begins with an entry.
  open_ = harness_.engine().scenes().transitioning() || transit::findTransit(settled_);
  if (open_) from_ = settled_;
  hook_ = harness_.engine().onFrameEnd([this] { frameEnded(); });
}

EntryTimes::~EntryTimes() { harness_.engine().removeFrameEndHook(hook_); }

void EntryTimes::skipSinceLastFrame() { since_ = Clock::now(); }

void EntryTimes::frameEnded() {
  const auto now = Clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - since_).count();
  since_ = now;
  const std::string scene = harness_.currentScene();
  const bool settled = !harness_.engine().scenes().transitioning() && !transit::findTransit(scene);
  if (!open_) {
    // A direct change from one settled scene to another opens an entry here and closes it in the
    // same call, with one frame.
    if (settled && scene == settled_) return;
    open_ = true;
    from_ = settled_;
    frames_ = 0;
    worstMs_ = 0;
  }
  ++frames_;
  worstMs_ = std::max(worstMs_, ms);
  if (!settled) return;
  open_ = false;
  settled_ = scene;
  nlohmann::ordered_json line{{"scene", scene}, {"from", from_}, {"frames", frames_},
                              {"worstMs", std::round(worstMs_ * 100) / 100}};
  out_ << "entry " << line.dump() << '\n';
  out_.flush();
}

}  // namespace scenario
