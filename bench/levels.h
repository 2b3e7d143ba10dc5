#pragma once
// The levels the benchmarks play and load. A new level joins the frame, load and memory
// tables with one line here: its scene and the scenario (tests/scenarios) that clears it.
namespace bench {

struct BenchLevel {
  const char* scene;
  const char* scenario;
};

inline constexpr BenchLevel kLevels[] = {
    {"dt2", "dt2-clear.json"},
    {"dt2chall", "dt2chall-clear.json"},
};

}  // namespace bench
