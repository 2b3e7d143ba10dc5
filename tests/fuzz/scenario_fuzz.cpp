// libFuzzer target: any bytes as a scenario script. The parser must refuse or accept
// without throwing, and what it accepts must stay inside the runner's limits (the sprites a
// snapshot names included); a label must never lead a screenshot out of its folder, and two
// snapshots that would write one picture are refused.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "tools/scenario/scenario.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "scenario_fuzz: %s %s\n", what, detail.c_str());
  std::abort();
}

bool withinLimits(double ms) { return std::isfinite(ms) && ms >= 0 && ms <= scenario::kMaxMs; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const scenario::Script script = scenario::parse(text);
  if (!script.ok()) {
    if (!script.steps.empty()) fail("a refused script kept steps");
    return 0;
  }
  // The pictures a run would write: refused exactly when two snapshots would share one.
  scenario::RunOptions shots;
  shots.screenshotPattern = "shots/{label}.png";
  std::set<std::string> pictures;
  bool shared = false;
  for (const auto& step : script.steps)
    if (step.kind == scenario::Step::Kind::snapshot)
      shared = !pictures.insert(scenario::screenshotPath(shots.screenshotPattern, step.name)).second || shared;
  if (scenario::refusal(script, shots).empty() == shared)
    fail("two snapshots sharing a picture were not refused, or others were");
  for (const auto& step : script.steps) {
    if (!withinLimits(step.ms)) fail("a time outside the limits was accepted");
    if (step.id < 0 || step.id > scenario::kMaxTouchId) fail("a touch id outside the limits was accepted");
    if (step.kind != scenario::Step::Kind::snapshot && !step.sprites.empty()) fail("a step other than a snapshot names sprites");
    long long named = 0;
    for (const auto& r : step.sprites) {
      if (r.tag.empty()) fail("a sprites entry without a tag was accepted");
      if (r.from < 1 || r.from > r.to || r.to > scenario::kMaxIndex) fail("a sprites range outside the limits was accepted");
      named += r.to - r.from + 1;
    }
    if (named > scenario::kMaxSnapshotSprites) fail("a snapshot naming too many sprites was accepted");
    if (step.kind == scenario::Step::Kind::snapshot) {
      const std::string path = scenario::screenshotPath("shots/{label}.png", step.name);
      if (path.find('/', 6) != std::string::npos || path.find("..") != std::string::npos)
        fail("a label leads out of the screenshot folder:", path);
    }
  }
  return 0;
}
