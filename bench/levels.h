#pragma once
// The levels the benchmarks play and load: every registered level, with the recorded run
// (tests/scenarios/<scene>-clear.json) that clears it. A level joins the frame, load and
// memory tables by being registered.
#include <string>
#include <vector>

#include "levels/register_levels.h"

namespace bench {

struct BenchLevel {
  std::string scene;
  std::string scenario;
};

inline const std::vector<BenchLevel>& levelTable() {
  static const std::vector<BenchLevel> table = [] {
    std::vector<BenchLevel> t;
    for (const auto& config : levels::allLevelConfigs()) t.push_back({config->scene, config->scene + "-clear.json"});
    return t;
  }();
  return table;
}

}  // namespace bench
