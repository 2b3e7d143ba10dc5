#pragma once
#include <string>
#include <utility>
#include <vector>

#include "runtime/level_config.h"
#include "runtime/sprite_change.h"

namespace game {

// Every sprite of the step: myName, and collType when given ("passthru").
RoleWriter nameAll(std::string myName, std::string collType = "");
// Sprites by position: myName; every sprite of the step gets collType when given.
RoleWriter namePositions(std::vector<std::pair<std::size_t, std::string>> names, std::string collType = "");
// A static body for sprite 1 where the document gave it none; one request per sprite of
// the list, as the levels make it (the first one is the one that counts).
RoleWriter bodyForFirst(double density, double friction, double bounce);
// The same for the sprite at `position`.
RoleWriter bodyAt(std::size_t position, double density, double friction, double bounce);
// The same body for one sprite, where it has none.
void bodyWhereNone(LevelScene& level, engine::DocumentSprite& s, double density, double friction, double bounce);
// Every colour channel multiplied by the factor.
RoleWriter greyTint(double factor);

// Sprites by position (a missing one is skipped): a fill colour (channels 0..1), hidden, or
// an alpha.
RoleWriter tintPositions(std::vector<std::size_t> positions, double r, double g, double b);
RoleWriter hidePositions(std::vector<std::size_t> positions);
RoleWriter alphaPositions(std::vector<std::size_t> positions, double alpha);
// SpriteChanges on the step's sprites at build, in order (sensors, alphas, moves); each
// change's positions are of the step's list, its tag the step's.
RoleWriter changePositions(std::vector<SpriteChange> changes);
// Positions first..last, inclusive, for the writers above.
std::vector<std::size_t> positionRange(std::size_t first, std::size_t last);

}  // namespace game
