#pragma once
// Where a fall ends, read from a built level's bodies: every fall the player can take over
// the course ends on a floor or in a fall-out zone within a few seconds, and the start stands
// on something. One line per fault, naming the level, the place and what was expected.
//
// What it reads, on the level as its build left it:
// - Where the player can stand: on top of every body that is no sensor, static or kinematic
//   (a mover anywhere along its path), cut where a body stands on it or hangs too low over it.
// - Where it gets: from the start, floor to floor by the jump of its own impulse at its run
//   speed, or by a fall off a floor that is no ground (a ramp). A wall too high to jump over
//   stops it; so does anything the straight way from edge to edge meets (a ceiling, the floor
//   between two tunnels, a fall-out zone). A floor wholly under fall-out zones is never reached.
// - Where a fall starts: at the height of every floor it gets to, in every column (8 units
//   apart) that a jump off that floor carries to, up to its walls.
// - What ends a fall: a floor to count on, a static body that is no sensor, walks no path, and
//   that no later change of the level's features (LevelFeature::laterChanges) frees, moves or
//   makes a sensor: so no lift, no bobbing or crumbling floor, no bridge that gives way, no door
//   that opens. Or the sensor of a fall-out zone, a sprite named as the level's fall-out rules
//   name theirs.
// - A fall ends if, in that column, one of them lies below its start within the drop that
//   kMaxFallSeconds of free fall covers.
// Left out: steering while falling past the columns a jump reaches, and a locked slide's one
// extra push.
#include <string>
#include <vector>

namespace engine {
class DocumentSprite;
}
namespace game {
class LevelScene;
}

namespace fall_check {

inline constexpr double kMaxFallSeconds = 6;

std::vector<std::string> fallProblems(game::LevelScene& level);

// A sprite of the level's document as the suite names one: its tag and position, and its role
// where it has one ("MORE2 2 \"goal\"").
std::string placeOf(game::LevelScene& level, const engine::DocumentSprite& sprite);

}  // namespace fall_check
