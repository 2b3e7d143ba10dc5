#include "runtime/level_scene.h"

#include <utility>

#include "engine/engine.h"
#include "runtime/level_scene_parts.h"

namespace game {

using namespace parts;

void LevelScene::pauseTreatment(PauseKind kind) {
  auto& st = state_;
  auto& audio = engine().audio();
  const bool result = kind != PauseKind::menu;
  if (!result) {
    st.phaseBeforePause = st.phase;
    setPhase(LevelPhase::phasePaused);
  }
  st.menuUp = true;
  // A held direction ends with the pause, as its release would (its pose at the resume);
  // after resume the player needs a new press.
  if (kind == PauseKind::menu && crate.move != 0) settleRelease(crate.move);
  stopWalking();
  setVisible(st.leftBtn2, false);
  setVisible(st.rightBtn2, false);

  world_->pause();
  setVisible(st.heart1, false);
  setVisible(st.heart2, false);
  if (auto o = pauseOverlay.lock()) o->setVisible(true);
  for (int ch : config_->pausedChannels) audio.pause(ch);
  holdAnim(player());
  for (const auto& c : config_->collect) holdAnim(collectList[c.position]);
  if (parallax) parallax->setPaused(true);
  for (std::size_t r = 0; r < decorLists_.size(); ++r) {
    const auto& row = config_->decor[r];
    for (std::size_t i = row.first; i <= row.last; ++i) {
      if (row.holdAnimation) holdAnim(decorLists_[r][i]);
      if (row.holdPath) holdPathOf(decorLists_[r][i]);
    }
  }
  enemyFreeze();
  if (document_) document_->setDocumentPaused(true);
  setVisible(st.pause2sBtn, false);
  setVisible(st.quitBtn, true);
  setVisible(st.resumeBtn, !result && !st.hdefeat);
  // Once cleared, a level that offers no restart there never offers it again.
  setVisible(st.restartBtn, config_->clearOffersRestart || st.phase != LevelPhase::phaseCleared);
  hideControls();
  setVisible(st.jumpBtn2, false);
  for (auto& [name, f] : features_) f->pause(*this, kind);
  if (config_->hooks.onPause) config_->hooks.onPause(*this);
}

void LevelScene::resumeLevel() {
  auto& st = state_;
  if (st.phase != LevelPhase::phasePaused) return;
  auto& audio = engine().audio();
  if (document_) document_->setDocumentPaused(false);
  // Paused during the fade: the start step has not run the world yet and will.
  if (started_) world_->start();
  st.menuUp = false;
  st.controlsDueAtResume = false;
  setVisible(st.heart1, true);
  setVisible(st.heart2, st.clife == 2);
  for (int ch : config_->pausedChannels) audio.resume(ch);
  // The other variant's collectibles stay held.
  for (const auto& c : config_->collect)
    if (c.kind != CollectSpec::Kind::outOfPlay) continueAnim(collectList[c.position]);
  if (auto o = pauseOverlay.lock()) o->setVisible(false);
  st.playEnabled = true;
  setVisible(st.pause2sBtn, true);
  setVisible(st.quitBtn, false);
  setVisible(st.resumeBtn, false);
  setVisible(st.restartBtn, false);
  showControls();
  if (parallax) parallax->setPaused(false);
  continueAnim(player());
  for (std::size_t r = 0; r < decorLists_.size(); ++r) {
    const auto& row = config_->decor[r];
    if (!row.flag.empty() && !st.flag(row.flag)) continue;
    const bool paths =
        row.holdPath && row.resume != DecorRow::Resume::none && (row.pathFlag.empty() || st.flag(row.pathFlag));
    for (std::size_t i = row.first; i <= row.last; ++i) {
      if (row.holdAnimation && row.resume == DecorRow::Resume::continueOn) continueAnim(decorLists_[r][i]);
      if (row.holdAnimation && row.resume == DecorRow::Resume::restart)
        if (auto s = decorLists_[r].at(i)) s->runAnimation(s->animationName());
      if (paths) runPathOf(decorLists_[r][i]);
    }
  }
  for (int k = 1; k <= enemyCount(); ++k) {
    const auto& spec = config_->enemies[static_cast<std::size_t>(k - 1)];
    const int b = static_cast<int>(spec.ball);
    if (st.sequenceFlag(k))
      for (const auto* n : {&spec.mainHandle, &spec.showHandle, &spec.endHandle})
        if (!n->empty()) handleNamed(*n).resume();
    continueAnim(enemy(k));
    if (b) continueAnim(ball(b));
    const bool gate = !spec.resumeGate || st.value(spec.resumeGate->value) == spec.resumeGate->equals;
    if (!st.sequenceFlag(k) && gate) {
      runPathOf(enemy(k));
      if (b) runPathOf(ball(b));
    }
  }
  LevelPhase back = st.phaseBeforePause;
  if (back == LevelPhase::phaseHurt && !st.cvisible) back = LevelPhase::phasePlaying;
  setPhase(back);
  if (const int released = std::exchange(st.releaseDueAtResume, 0)) settleRelease(released);
  if (std::exchange(st.poseDueAtResume, false)) poseAsItStands();
  for (auto& [name, f] : features_) f->resume(*this);
  if (config_->hooks.onResume) config_->hooks.onResume(*this);
}

// --- leaving ------------------------------------------------------------------------------------------------

void LevelScene::teardown() {
  if (tornDown_) return;
  tornDown_ = true;
  auto& st = state_;
  for (auto& [name, f] : features_) f->teardown(*this);
  if (config_->hooks.onTeardown) config_->hooks.onTeardown(*this);
  st.enemycoll = false;
  std::fill(st.enemyactivetime.begin(), st.enemyactivetime.end(), false);
  st.playEnabled = false;
  // Every timer and tween the scene scheduled goes; the guard write is the application's.
  cancelScheduled();
  auto& audio = engine().audio();
  audio.stopAll();
  for (auto& [file, h] : sounds_) audio.dispose(h);
  sounds_.clear();
  removeScreenImages();
  removeSprite(player());
  for (int k = 1; k <= enemyCount(); ++k) removeSprite(enemy(k));
  for (std::size_t b = 1; b <= config_->balls.size(); ++b) removeSprite(aballList[b]);
  for (const auto& c : config_->collect)
    if (c.removedByTeardown) removeSprite(collectList[c.position]);
  if (parallax) {
    for (const auto& s : parallax->sprites()) removeSprite(s);
    parallax.reset();
  }
  for (std::size_t r = 0; r < decorLists_.size(); ++r) {
    const auto& row = config_->decor[r];
    if (!row.removedByTeardown) continue;
    for (std::size_t i = row.first; i <= row.last; ++i) removeSprite(decorLists_[r][i]);
  }
  for (const auto* h : {&st.rightBtn, &st.leftBtn, &st.jumpBtn, &st.jumpBtn2, &st.pause2sBtn, &st.pause2sBtn2, &st.quitBtn,
                        &st.resumeBtn, &st.restartBtn})
    removeSprite(*h);
  removeBusListeners();
  setPhase(LevelPhase::phaseLeaving);
}

void LevelScene::quitLevelToMap() {
  if (tornDown_) return;
  // Chosen before the teardown, from what holds at the touch.
  const std::string target = wayBack();
  teardown();
  if (quitIntoStory(*this)) return;
  if (config_->quitShowsIndicator) engine().setActivityIndicator(true);
  const double fade = config_->quitFadeMs;
  after(config_->quitDelayMs, [this, target, fade] { engine().scenes().gotoScene(target, engine::Effect::fade, fade); });
}

std::string LevelScene::wayBack() {
  return config_->hooks.quitTarget ? config_->hooks.quitTarget(*this) : config_->returnScene;
}

void LevelScene::leaveUnloaded() {
  if (tornDown_) return;
  const std::string target = wayBack();
  teardown();
  engine().setActivityIndicator(true);
  engine().scenes().gotoScene(target, engine::Effect::fade, config_->quitFadeMs);
}

void LevelScene::restartLevel() {
  if (tornDown_) return;
  if (config_->hooks.beforeRestart) config_->hooks.beforeRestart(*this);
  teardown();
  engine().setActivityIndicator(true);
  const std::string target = config_->reloadScene;
  const double fade = config_->restartFadeMs;
  after(config_->quitDelayMs, [this, target, fade] { engine().scenes().gotoScene(target, engine::Effect::fade, fade); });
}

}  // namespace game
