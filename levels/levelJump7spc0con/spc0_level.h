#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 16, the first space level: 46 floors that crumble and sink under the feet, six
// enemies that one stomp defeats, a lower jump and a slide to the right.
std::shared_ptr<const game::LevelConfig> spc0Config();
// Its challenge twin: one life, gold coins and a floor that rises instead of sinking.
std::shared_ptr<const game::LevelConfig> spc0ChalConfig();

}  // namespace levels
