#pragma once
// A test that takes a level as its parameter is named, and reports a failure, by the level's
// scene rather than by the bytes of its configuration.
#include <memory>
#include <ostream>

#include "runtime/level_config.h"

namespace game {

inline void PrintTo(const std::shared_ptr<const LevelConfig>& config, std::ostream* os) {
  *os << (config ? config->scene : "no level");
}

}  // namespace game
