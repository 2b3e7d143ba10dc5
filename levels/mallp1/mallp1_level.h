#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 3, first part: the mall's first half, with a scripted run of five runners,
// blinking highlights and a spinner. Its goal shows no clear panel: it turns quit into the
// way on to the second part. Normal mode and its challenge twin share the document.
std::shared_ptr<const game::LevelConfig> mallp1Config();
std::shared_ptr<const game::LevelConfig> mallp1ChalConfig();

}  // namespace levels
