/*
 * Builds the tables of HUD points, pause overlay places, enemies and effect sounds that a level
 * configuration starts from. Each builder returns its table by value, so a level can change rows
 * in its own copy, for instance through setVolume, without touching another's. The HUD and pause
 * rows stand in test order, so moving one can change which row a screen gets.
 */
#include "runtime/level_defaults.h"

#include <algorithm>

namespace game {

namespace {
// Follows the screen's size: on an area of 480 by 320, at(0.98, 1, -40) lands at x 470.4, y 280.
HudPoint at(double fx, double fy, double dy = 0) { return {fx, 0, fy, dy}; }
HudPoint abs(double x, double y) { return {0, x, 0, y}; }
}  // namespace

std::vector<HudRow> standardHud() {
  return {
      {ScreenShape::ratioOver177, at(1.0, 0.11), at(0, 0.11), at(0.035, 0.11), at(0.98, 1, -40), at(0.02, 1, -40),
       at(0.25, 1, -40), abs(350, 50), abs(350, 155), abs(350, 270)},
      {ScreenShape::pixels1024x768, at(0.93, 0.09), at(0.046, 0.09), at(0.083, 0.09), at(0.92, 0.895), at(0.09, 0.895),
       at(0.25, 0.895), abs(350, 60), abs(350, 180), abs(350, 300)},
      {ScreenShape::ratioUnder160, at(0.925, 0.1), at(0.05, 0.1), at(0.085, 0.1), at(0.91, 0.89), at(0.09, 0.89),
       at(0.28, 0.89), abs(350, 60), abs(350, 180), abs(350, 300)},
      {ScreenShape::ratioUnder170, at(1.0, 0.11), at(-0.01, 0.11), at(0.025, 0.11), at(0.98, 0.88), at(0.02, 0.88),
       at(0.23, 0.88), abs(350, 60), abs(350, 180), abs(350, 300)},
      {ScreenShape::ratioOther, at(1.04, 0.1), at(-0.07, 0.11), at(-0.035, 0.11), at(1.03, 0.89), at(-0.025, 0.89),
       at(0.23, 0.89), abs(350, 60), abs(350, 180), abs(350, 300)},
  };
}

std::vector<ScreenImageRow> standardPauseLayout() {
  return {{ScreenShape::ratioUnder160, -70, 0, 1.4},
          {ScreenShape::ratioOver177, -110, 0, 1.35},
          {ScreenShape::ratioUnder170, -70, 0, 1.45},
          {ScreenShape::ratioOther, -70, 0, 1.4}};
}

std::vector<EnemySpec> standardEnemies(int attacking, int total) {
  // Row K names ball K; from the third row on, the show and end steps share one handle.
  static const EnemySpec kAttacking[5] = {{1, 1, "test2time", "test2time2", "test2time2b"},
                                          {1, 2, "test3time", "test3time3", "test3time3b"},
                                          {1, 3, "test4time", "test4time4", "test4time4"},
                                          {1, 4, "test41time", "test41time41", "test41time41"},
                                          {1, 5, "test5time", "test5time5", "test5time5"}};
  // standardEnemies(5, 7) copies all five rows, then adds test6time and test7time with lives 0 and
  // no ball. A total no greater than `attacking` adds nothing.
  std::vector<EnemySpec> enemies(kAttacking, kAttacking + std::min(attacking, 5));
  for (int k = attacking + 1; k <= total; ++k) enemies.push_back({0, 0, "test" + std::to_string(k) + "time", "", ""});
  return enemies;
}

std::vector<SoundSpec> standardEffects() {
  return {{"jump.wav", 4, 0.3},        {"heart.wav", 5, 0.3},    {"coins2.wav", 6, 0.3},
          {"field.wav", 8, 0.5},       {"coins3.wav", 9, 0.3},   {"enemydestroyed.wav", 10, 0.2},
          {"collision1.wav", 13, 0.3}, {"defeat1.wav", 14, 0.5}, {"charcollision.wav", 15, 0.3}};
}

void setVolume(std::vector<SoundSpec>& sounds, const std::string& file, std::optional<double> volume) {
  // Goes on past a match, so each row naming the file gets the volume.
  for (auto& s : sounds)
    if (s.file == file) s.volume = volume;
}

}  // namespace game
