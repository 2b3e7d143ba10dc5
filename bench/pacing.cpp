/*
 * Runs the frame pacer's replay twice for each pairing of display and lateness, first with the
 * rate known and then without it, and formats both results as one line of text.
 */
#include "bench/pacing.h"

#include <cstdio>

#include "engine/platform/frame_pacer.h"

namespace bench {

std::vector<std::string> pacingLines(bool smoke) {
  struct Display {
    double rate, reported;  // reported 0: the true rate
  };
  // Displays a little slower than their whole hertz, as a platform reports them.
  const Display displays[] = {{60, 0},  {90, 0},       {120, 0}, {144, 0},
                              {59.94, 59}, {119.88, 119}, {143.86, 143}};
  std::vector<std::string> lines;
  for (const Display& d : displays)
    for (const double late : {0.001, 0.002, 0.003}) {
      engine::PacingReplay replay{.rate = d.rate, .lateMost = late, .reportedRate = d.reported, .frames = smoke ? 600 : 10000, .seed = 1};
      const double told = engine::unevenShare(replay);
      // The same replay settings serve again with this flag alone changed, so the two figures can
      // be compared.
      replay.knowsRate = false;
      const double unknown = engine::unevenShare(replay);
      char name[48], line[160];
      if (d.reported > 0)
        std::snprintf(name, sizeof name, "%g Hz reported as %g", d.rate, d.reported);
      else
        std::snprintf(name, sizeof name, "%g Hz", d.rate);
      // Lateness is held in seconds and the shares as fractions: 0.002 prints as 2 ms, 0.015 as
      // 1.50 %.
      std::snprintf(line, sizeof line, "pacing %s, read up to %g ms late: %.2f %% uneven (rate unknown: %.2f %%)", name,
                    late * 1000, 100 * told, 100 * unknown);
      lines.emplace_back(line);
    }
  return lines;
}

}  // namespace bench
