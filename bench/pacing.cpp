#include "bench/pacing.h"

#include <cstdio>

#include "engine/display/frame_pacer.h"

namespace bench {

std::vector<std::string> pacingLines(bool smoke) {
  std::vector<std::string> lines;
  for (const double rate : {60.0, 90.0, 120.0, 144.0}) {
    const engine::PacingReplay replay{.rate = rate, .lateMost = 0.001, .frames = smoke ? 600 : 10000, .seed = 1};
    char line[64];
    std::snprintf(line, sizeof line, "pacing %g Hz: %.2f %% uneven", rate, 100 * engine::unevenShare(replay));
    lines.emplace_back(line);
  }
  return lines;
}

}  // namespace bench
