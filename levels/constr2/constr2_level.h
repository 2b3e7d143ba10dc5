#pragma once
#include <memory>

#include "runtime/level_config.h"

namespace levels {

// Level 9, the building site's tower: scaffolds from slab to slab under a haze that comes and
// goes at its markers, a white key that brings the bridge over the last gap, and the third
// chapter's story after the first clear: normal mode on "constr2", and its challenge twin on
// "constr2Challenge" with a gate of two bodies.
std::shared_ptr<const game::LevelConfig> constr2Config();
std::shared_ptr<const game::LevelConfig> constr2ChalConfig();

}  // namespace levels
