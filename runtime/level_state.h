#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/timers.h"
#include "engine/document/level_document.h"

namespace game {

enum class LevelPhase {
  phaseLoading,
  phasePlaying,
  phaseHurt,
  phasePaused,
  phaseDefeated,
  phaseFailed,
  phaseCleared,
  phaseLeaving,
};
std::string_view phaseName(LevelPhase phase);

// The running level's globals. A fresh one comes with every scene object, so nothing
// carries over from an earlier entry.
struct LevelState {
  LevelPhase phase = LevelPhase::phaseLoading;
  bool alive = true;
  bool playEnabled = true;
  int clife = 2;
  bool cvisible = false;
  bool enemycoll = false;
  bool charinjump = false;
  bool crateslide = false;
  bool slidecoll = false;
  bool hdefeat = false;
  bool meteo1active = true;
  // enemyactivetime[K] is enemy K's sequence flag (index 0 unused).
  std::vector<bool> enemyactivetime;
  // The attack-ball list's one harm flag.
  bool isActive = false;
  // The level features' named flags: keychallenge, key1sound, ... An absent name reads false.
  std::map<std::string, bool> flags;
  bool flag(const std::string& name) const {
    auto it = flags.find(name);
    return it != flags.end() && it->second;
  }

  // The level features' named numbers (counters, states of a trigger). An absent name reads 0.
  std::map<std::string, double> values;
  double value(const std::string& name) const {
    auto it = values.find(name);
    return it != values.end() ? it->second : 0;
  }

  // Timer handles by their names: test2time, test2time2, ..., testendpause, timer1s4. The
  // scene binds them to the engine's timers (LevelScene::handleNamed).
  std::map<std::string, engine::TimerHandle> handles;

  // HUD sprites held by name.
  engine::Handle<engine::DocumentSprite> heart1, heart2, rightBtn, rightBtn2, leftBtn, leftBtn2, jumpBtn, jumpBtn2,
      pause2sBtn, pause2sBtn2, resumeBtn, restartBtn, quitBtn;

  // --- what the runtime adds to keep its own flows sound -----------------------------------
  LevelPhase phaseBeforePause = LevelPhase::phasePlaying;
  bool menuUp = false;            // pause menu, failed or clear screen on show
  bool failedScreenDue = false;   // the defeat has scheduled its failed screen
  bool slideJumpUsed = false;     // the slide's extra jump impulse was given
  bool controlsDueAtResume = false;
  // Left, right and jump as the pause menu found them: the resume shows only what it hid.
  bool controlsShownAtPause[3] = {false, false, false};
  // What the pause menu holds back, so that it shows the player as the pause found it: the
  // poses and facings of the directions it ended, and the pose the player's place gives
  // after a hurt or under ground that turned into a sensor.
  std::vector<int> releaseDueAtResume;  // directions, in the order they were released
  bool poseDueAtResume = false;
  // The hit's pose, from the hurt to its 450 ms step; the defeat's, from its 50 ms step.
  std::string hurtPose, defeatPose;

  bool sequenceFlag(int enemy) const {
    return enemy >= 1 && static_cast<std::size_t>(enemy) < enemyactivetime.size() && enemyactivetime[enemy];
  }
};

// "enemyactivetime", "enemyactivetime2", ...
std::string sequenceFlagName(int enemy);

}  // namespace game
