/*
 * Plays out hits on the player, the player's defeat and stomps on enemies as immediate state
 * changes followed by timed steps. hurt and hurtBy share hurtSteps, playerDefeat and defeatBy
 * share defeatSteps, and stomp picks one of two enemy sequences by the lives left. The contact
 * rules read the same state_ flags between steps, so a flag that must block a repeat is set at
 * once, not on a timer. Enemy steps sit under the handles named in the enemy's spec, and callbacks
 * look sprites up again by number because they may be gone by then.
 */
#include "runtime/level_scene.h"

#include "engine/engine.h"
#include "runtime/features/enemy_companion.h"
#include "runtime/level_scene_parts.h"

namespace game {

using namespace parts;

// Null for a k outside 1..enemyCount(); hurt and playerDefeat then fall back to defaults.
const EnemySpec* LevelScene::enemySpec(int k) const {
  return k >= 1 && k <= enemyCount() ? &config_->enemies[static_cast<std::size_t>(k - 1)] : nullptr;
}

void LevelScene::hurt(int k, bool byBall) {
  const EnemySpec* spec = enemySpec(k);
  // A ball hit leaves the enemy's body alone here; for a body hit a missing spec counts as
  // sensorAtHit.
  const bool sensorAtHit = !byBall && (!spec || spec->sensorAtHit);
  const bool kinematic = !byBall && config_->hurtEnemyTurnsKinematic && (!spec || spec->kinematicAtHit);
  if (!byBall) {
    state_.enemycoll = true;
    if (sensorAtHit) setSensor(enemy(k), true);
  }
  PlayerHit hit;
  hit.hurtAnimation = config_->playerAnimations.hurt;
  // animationChoiceRule plays the sound during the hurt window instead, so it is not doubled here.
  if (config_->hurtSoundInWindow) hit.sound.clear();
  const double safeMs = byBall || !spec ? 2250 : spec->invulnerableMs;
  hurtSteps(hit, safeMs, [this, k, kinematic] {
    state_.enemycoll = false;
    if (kinematic)
      if (auto e = enemy(k).lock())
        if (auto* b = engine::physics::bodyOf(*e)) b->setType(BodyType::kinematicBody);
  });
  if (byBall || sensorAtHit)
    after(2250, [this, k] {
      // A stomp may have started a sequence in the meantime that sets the sensor itself; the
      // walking test keeps this step from undoing it.
      if (enemyIsWalking(k)) setSensor(enemy(k), false);
    });
}

void LevelScene::hurtBy(const PlayerHit& hit) { hurtSteps(hit, 2250, {}); }

// Takes the second heart. With safeMs 2250 the controls return at 450 ms and body hits count again
// at 2250 ms, leaving 1800 ms to get away. clife is set to 1, not reduced, so callers must use
// this only on a player with two hearts.
void LevelScene::hurtSteps(const PlayerHit& hit, double safeMs, std::function<void()> at450) {
  auto& st = state_;
  hideControls();
  if (!hit.sound.empty()) {
    if (hit.channel > 0)
      playSoundOn(hit.sound, hit.channel);
    else
      playSound(hit.sound);
  }
  st.hurtPose = hit.hurtAnimation;
  pose({PoseCause::Kind::hurt, 0, hit.hurtAnimation});
  crate.move = 0;
  st.cvisible = true;
  st.clife = 1;
  setVisible(st.heart2, false);
  if (st.phase == LevelPhase::phasePlaying) setPhase(LevelPhase::phaseHurt);
  after(450, [this, at450 = std::move(at450)] {
    state_.hurtPose.clear();
    // Runs before the defeat test so that enemycoll is cleared even if the player was defeated
    // within the 450 ms.
    if (at450) at450();
    if (!state_.alive || state_.hdefeat) return;
    showControls();
    // The hurt pose would otherwise stay until the next contact event.
    pose({PoseCause::Kind::hurtEnd});
  });
  after(safeMs, [this] {
    state_.cvisible = false;
    if (state_.phase == LevelPhase::phaseHurt) setPhase(LevelPhase::phasePlaying);
    // During a pause the remembered phase is changed instead, so that resuming does not return to
    // a hurt phase that is already over.
    if (state_.phase == LevelPhase::phasePaused && state_.phaseBeforePause == LevelPhase::phaseHurt)
      state_.phaseBeforePause = LevelPhase::phasePlaying;
  });
}

void LevelScene::playerDefeat(int k, bool byBall) {
  const EnemySpec* spec = enemySpec(k);
  // Cleared first, so further contacts with this enemy neither hurt nor stomp.
  if (auto e = enemy(k).lock()) e->fields().set("active", false);
  if (!spec || spec->sensorAtDefeat) setSensor(enemy(k), true);
  holdPathOf(enemy(k));
  companion::holdPath(*this, k);
  PlayerHit hit;
  hit.defeatAnimation = config_->playerAnimations.defeat;
  defeatSteps(hit);
  // Features are told last and see alive already false, while clife still has its old value for
  // another 50 ms.
  for (auto& [name, f] : features_) f->playerDefeated(*this, k, byBall);
}

void LevelScene::defeatBy(const PlayerHit& hit) { defeatSteps(hit); }

// Ends the run in two stages: alive falls at once, clife, defeatPose and hdefeat follow after 50
// ms. Code that must react to the defeat immediately has to test alive.
void LevelScene::defeatSteps(const PlayerHit& hit) {
  auto& st = state_;
  hideControls();
  st.alive = false;
  playSound("defeat1.wav");
  setVisible(st.heart1, false);
  // A level that is already cleared keeps its phase.
  if (st.phase != LevelPhase::phaseCleared) setPhase(LevelPhase::phaseDefeated);
  scheduleFailedScreen();
  // The animation name is copied into the callback because hit belongs to the caller and is gone
  // by then.
  after(50, [this, animation = hit.defeatAnimation] {
    crate.move = 0;
    state_.clife = 0;
    hideControls();
    state_.defeatPose = animation;
    pose({PoseCause::Kind::defeat, 0, animation});
    state_.hdefeat = true;
  });
}

// k must be within 1..enemyCount(), since both sequences index the enemy table directly.
void LevelScene::stomp(int k) {
  playSound("collision1.wav");
  if (static_cast<std::size_t>(k) < state_.enemyactivetime.size()) state_.enemyactivetime[k] = true;
  auto e = enemy(k).lock();
  // An enemy with one life attacks, and attackSequence leaves it at 0, so the next stomp defeats
  // it. A sprite that is gone also reads as 0.
  const int lives = e ? static_cast<int>(e->fields().num("lives")) : 0;
  if (lives == 1)
    attackSequence(k);
  else
    defeatSequence(k);
}

void LevelScene::attackSequence(int k) {
  const auto& spec = config_->enemies[static_cast<std::size_t>(k - 1)];
  const int b = static_cast<int>(spec.ball);
  if (auto e = enemy(k).lock()) e->fields().set("active", false);
  holdPathOf(enemy(k));
  holdPathOf(ball(b));
  companion::holdPath(*this, k);
  // The first step sits under the main handle too, so that a pause holds it.
  afterUnder(spec.mainHandle, 50, [this, k] {
    setSensor(enemy(k), true);
    if (auto e = enemy(k).lock()) e->runAnimation(config_->enemyAnimations.attack);
  });
  // An empty handle name falls back to the one before it: end to show, show to main.
  const std::string show = spec.showHandle.empty() ? spec.mainHandle : spec.showHandle;
  const std::string end = spec.endHandle.empty() ? show : spec.endHandle;
  afterUnder(show, config_->attack.ballShownMs, [this, b] {
    if (b >= 1 && static_cast<std::size_t>(b) <= config_->balls.size())
      if (auto s = ball(b).lock()) {
        s->setVisible(true);
        s->setY(config_->balls[static_cast<std::size_t>(b - 1)].showY);
      }
    // From here until the end step hazardsRule lets the ball harm the player.
    state_.isActive = true;
    playSound("field.wav");
  });
  afterUnder(end, config_->attack.ballEndedMs, [this, b] {
    setVisible(ball(b), false);
    state_.isActive = false;
    removeSprite(ball(b));
  });
  afterUnder(spec.mainHandle, config_->attack.walksAgainMs, [this, k] {
    if (auto e = enemy(k).lock()) {
      e->runAnimation(config_->enemyAnimations.run);
      // Set before active returns, so the first stomp that can count again finds 0 lives and takes
      // defeatSequence.
      e->fields().set("lives", 0.0);
      e->fields().set("active", true);
    }
    setSensor(enemy(k), false);
    runPathOf(enemy(k));
    companion::runPath(*this, k);
    state_.enemyactivetime[static_cast<std::size_t>(k)] = false;
  });
}

// Takes the enemy out for good: sensor at 50 ms unless solidWhileDying, its companion removed at
// 1850 ms, the enemy itself at 2250 ms.
void LevelScene::defeatSequence(int k) {
  const auto& spec = config_->enemies[static_cast<std::size_t>(k - 1)];
  if (spec.secondStompSound) playSound("collision1.wav");
  if (!spec.stompKeepsPath) holdPathOf(enemy(k));
  companion::holdPath(*this, k);
  // Runs once per defeat, either right at the stomp or in the 50 ms step, as defeatAtStomp
  // chooses.
  auto looksDefeated = [this, k] {
    if (auto e = enemy(k).lock()) e->runAnimation(config_->enemyAnimations.defeat);
    playSound("enemydestroyed.wav");
  };
  if (auto e = enemy(k).lock()) e->fields().set("active", false);
  if (spec.defeatAtStomp) looksDefeated();
  afterUnder(spec.mainHandle, 50, [this, k, looksDefeated, atStomp = spec.defeatAtStomp, solid = spec.solidWhileDying] {
    if (!solid) setSensor(enemy(k), true);
    if (!atStomp) looksDefeated();
  });
  if (spec.companion) afterUnder(spec.mainHandle, 1850, [this, k] { companion::remove(*this, k); });
  afterUnder(spec.mainHandle, 2250, [this, k] {
    setVisible(enemy(k), false);
    removeSprite(enemy(k));
    state_.enemyactivetime[static_cast<std::size_t>(k)] = false;
  });
}

// animationChoiceRule calls this on each contact event while clife is 0, so it must stand being
// repeated.
void LevelScene::enemyFreeze() {
  for (int k = 1; k <= enemyCount(); ++k) {
    const auto& spec = config_->enemies[static_cast<std::size_t>(k - 1)];
    // Empty names are skipped because attackSequence filed those steps under the handle they fall
    // back to.
    if (state_.sequenceFlag(k))
      for (const auto* n : {&spec.mainHandle, &spec.showHandle, &spec.endHandle})
        if (!n->empty()) handleNamed(*n).pause();
    holdPathOf(enemy(k));
    holdAnim(enemy(k));
    if (spec.ball) {
      holdPathOf(ball(static_cast<int>(spec.ball)));
      holdAnim(ball(static_cast<int>(spec.ball)));
    }
  }
  companion::freezeAll(*this);
}

}  // namespace game
