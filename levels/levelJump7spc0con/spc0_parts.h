#pragma once
// What level 16 and its twin build alike. The floors: each crumbles 250 ms after a foot
// touches it and sinks from 850 ms on, at a speed it keeps until the level ends; the twin
// adds one that rises.
#include <string>
#include <vector>

#include "runtime/features/crumbling_floor.h"
#include "runtime/level_config.h"

namespace levels {

inline constexpr int kCarFloors = 35;  // "car1".."car35": CAR units of five
inline constexpr int kFloors = 46;     // "car36".."car46": SWRBG units of nine

// Floor K's sink speed, units per second, down.
double spc0SinkSpeed(int k);

game::CrumblingFloorSpec spc0Floors(bool challenge);
// The reveal's and the floors' pictures, held by the pause and continued at resume; the
// teardown takes them, the floors, HIGH and ABALL, but leaves the twin's rising floor on
// screen until the stop step.
std::vector<game::DecorRow> spc0Decor(bool challenge);

// The reveal, the floors and the enemy idle.
std::vector<game::FeatureSpec> spc0Features(bool challenge);
std::vector<game::ContactRule> spc0Rules(const game::LevelConfig& c);

}  // namespace levels
