#include "runtime/level_scene.h"

#include "engine/engine.h"
#include "runtime/level_scene_parts.h"

namespace game {

using namespace parts;

void LevelScene::hurt(int k, bool byBall) {
  auto& st = state_;
  if (!byBall) {
    st.enemycoll = true;
    setSensor(enemy(k), true);
  }
  hideControls();
  if (!config_->hurtSoundInWindow) playSound("charcollision.wav");
  playerAnimation("hcoll");
  crate.move = 0;
  st.cvisible = true;
  st.clife = 1;
  setVisible(st.heart2, false);
  if (st.phase == LevelPhase::phasePlaying) setPhase(LevelPhase::phaseHurt);
  after(450, [this, k, byBall] {
    state_.enemycoll = false;
    if (!byBall && config_->hurtEnemyTurnsKinematic)
      if (auto e = enemy(k).lock())
        if (auto* b = engine::physics::bodyOf(*e)) b->setType(BodyType::kinematicBody);
    if (state_.alive && !state_.hdefeat) showControls();
  });
  const double safeMs = byBall ? 2250 : config_->enemies[static_cast<std::size_t>(k - 1)].invulnerableMs;
  after(safeMs, [this] {
    state_.cvisible = false;
    if (state_.phase == LevelPhase::phaseHurt) setPhase(LevelPhase::phasePlaying);
    if (state_.phase == LevelPhase::phasePaused && state_.phaseBeforePause == LevelPhase::phaseHurt)
      state_.phaseBeforePause = LevelPhase::phasePlaying;
  });
  after(2250, [this, k] {
    if (enemyIsWalking(k)) setSensor(enemy(k), false);
  });
}

void LevelScene::playerDefeat(int k, bool byBall) {
  auto& st = state_;
  if (auto e = enemy(k).lock()) e->fields().set("active", false);
  setSensor(enemy(k), true);
  hideControls();
  st.alive = false;
  playSound("defeat1.wav");
  holdPathOf(enemy(k));
  setVisible(st.heart1, false);
  if (st.phase != LevelPhase::phaseCleared) setPhase(LevelPhase::phaseDefeated);
  scheduleFailedScreen();
  after(50, [this] {
    crate.move = 0;
    state_.clife = 0;
    hideControls();
    playerAnimation("hdefeat");
    state_.hdefeat = true;
  });
  for (auto& [name, f] : features_) f->playerDefeated(*this, k, byBall);
}

void LevelScene::stomp(int k) {
  playSound("collision1.wav");
  if (static_cast<std::size_t>(k) < state_.enemyactivetime.size()) state_.enemyactivetime[k] = true;
  auto e = enemy(k).lock();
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
  // The first step sits under the main handle too, so that a pause holds it.
  afterUnder(spec.mainHandle, 50, [this, k] {
    setSensor(enemy(k), true);
    if (auto e = enemy(k).lock()) e->runAnimation("enemy1attack1");
  });
  const std::string show = spec.showHandle.empty() ? spec.mainHandle : spec.showHandle;
  const std::string end = spec.endHandle.empty() ? show : spec.endHandle;
  afterUnder(show, 1250, [this, b] {
    if (b >= 1 && static_cast<std::size_t>(b) <= config_->balls.size())
      if (auto s = ball(b).lock()) {
        s->setVisible(true);
        s->setY(config_->balls[static_cast<std::size_t>(b - 1)].showY);
      }
    state_.isActive = true;
    playSound("field.wav");
  });
  afterUnder(end, 4200, [this, b] {
    setVisible(ball(b), false);
    state_.isActive = false;
    removeSprite(ball(b));
  });
  afterUnder(spec.mainHandle, 5100, [this, k] {
    if (auto e = enemy(k).lock()) {
      e->runAnimation("enemy1run");
      e->fields().set("lives", 0.0);
      e->fields().set("active", true);
    }
    setSensor(enemy(k), false);
    runPathOf(enemy(k));
    state_.enemyactivetime[static_cast<std::size_t>(k)] = false;
  });
}

void LevelScene::defeatSequence(int k) {
  const auto& spec = config_->enemies[static_cast<std::size_t>(k - 1)];
  if (spec.secondStompSound) playSound("collision1.wav");
  holdPathOf(enemy(k));
  if (auto e = enemy(k).lock()) e->fields().set("active", false);
  afterUnder(spec.mainHandle, 50, [this, k] {
    setSensor(enemy(k), true);
    if (auto e = enemy(k).lock()) e->runAnimation("enemy1defeat");
    playSound("enemydestroyed.wav");
  });
  afterUnder(spec.mainHandle, 2250, [this, k] {
    setVisible(enemy(k), false);
    removeSprite(enemy(k));
    state_.enemyactivetime[static_cast<std::size_t>(k)] = false;
  });
}

void LevelScene::enemyFreeze() {
  for (int k = 1; k <= enemyCount(); ++k) {
    const auto& spec = config_->enemies[static_cast<std::size_t>(k - 1)];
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
}

}  // namespace game
