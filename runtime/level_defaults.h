#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/level_config.h"

namespace game {

// The tables most levels share with level 7; a level that differs copies one and changes
// the rows it must.

// The HUD points per screen shape, in their test order.
std::vector<HudRow> standardHud();
// The pause overlay's place and scale per screen shape, in their test order.
std::vector<ScreenImageRow> standardPauseLayout();
// The effects of every level on their channels (jump 4, heart 5, coin 6, attack ball 8,
// clear 9, enemy destroyed 10, stomp 13, defeat 14, hurt 15) at level 7's volumes.
std::vector<SoundSpec> standardEffects();
// Enemies 1 to `attacking` (at most 5) with lives 1, ball K and level 7's handles, then the
// one-stomp enemies up to `total` on "test<K>time".
std::vector<EnemySpec> standardEnemies(int attacking, int total);
// Sets the volume of `file`'s row, if the table has one.
void setVolume(std::vector<SoundSpec>& sounds, const std::string& file, std::optional<double> volume);

}  // namespace game
