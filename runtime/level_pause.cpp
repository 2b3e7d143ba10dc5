#include "runtime/level_scene.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "runtime/level_scene_parts.h"

namespace game {

using namespace parts;

PauseHold::Sources LevelScene::holdSources() {
  auto p = player().lock();
  return {engine().timers(), timers().pending(), engine().tweens(), tweens_,
          document_ ? &document_->sprites() : nullptr, p.get()};
}

void LevelScene::pauseTreatment(PauseKind kind) {
  auto& st = state_;
  auto& audio = engine().audio();
  const bool result = kind != PauseKind::menu;
  if (!result) {
    st.phaseBeforePause = st.phase;
    setPhase(LevelPhase::phasePaused);
    // Behind the menu nothing of the level moves on: not a step, a tween, a path or a frame,
    // nor its fade-in, whose end is the start step.
    pauseHold_.take(holdSources());
    fadeHeld_ = engine().scenes().holdFadeInto(name());
    // Nothing loads while the menu holds the fade: no spinner turns under it.
    if (fadeHeld_ && engine().activityIndicator()) {
      spinnerHeld_ = true;
      engine().setActivityIndicator(false);
    }
    if (camera_) camera_->setHeld(true);
  }
  st.menuUp = true;
  // A held direction ends with the pause, as its finger's lift would end it (its pose at the
  // resume); after resume the player needs a new press.
  if (kind == PauseKind::menu) releaseHeldDirections();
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
  if (!result) {
    int i = 0;
    for (const auto* h : {&st.leftBtn, &st.rightBtn, &st.jumpBtn}) {
      auto b = h->lock();
      st.controlsShownAtPause[i++] = b && b->visible();
    }
  }
  hideControls();
  setVisible(st.jumpBtn2, false);
  for (auto& [name, f] : features_) f->pause(*this, kind);
  if (config_->hooks.onPause) config_->hooks.onPause(*this);
}

// The menu's pause held all that moved (PauseHold); the resume undoes the rest of the pause
// treatment and then gives back exactly what it held.
void LevelScene::resumeLevel() {
  auto& st = state_;
  if (st.phase != LevelPhase::phasePaused) return;
  auto& audio = engine().audio();
  if (document_) document_->setDocumentPaused(false);
  // Paused during the fade: the start step has not run the world yet and will.
  if (started_) world_->start();
  st.menuUp = false;
  // A step that came due under the menu and would have shown them shows them now.
  const bool controlsDue = std::exchange(st.controlsDueAtResume, false);
  setVisible(st.heart1, true);
  setVisible(st.heart2, st.clife == 2);
  for (int ch : config_->pausedChannels) audio.resume(ch);
  if (auto o = pauseOverlay.lock()) o->setVisible(false);
  st.playEnabled = true;
  setVisible(st.pause2sBtn, true);
  setVisible(st.quitBtn, false);
  setVisible(st.resumeBtn, false);
  setVisible(st.restartBtn, false);
  if (controlsDue) {
    showControls();
  } else if (st.alive && !st.hdefeat) {
    int i = 0;
    for (const auto* h : {&st.leftBtn, &st.rightBtn, &st.jumpBtn}) setVisible(*h, st.controlsShownAtPause[i++]);
  }
  if (parallax) parallax->setPaused(false);
  continueAnim(player());
  for (std::size_t r = 0; r < decorLists_.size(); ++r) {
    const auto& row = config_->decor[r];
    if (!row.restartsAtResume) continue;
    for (std::size_t i = row.first; i <= row.last; ++i)
      if (auto s = decorLists_[r].at(i))
        if (s->animationPlaying() || pauseHold_.heldPlaying(*s)) s->runAnimation(s->animationName());
  }
  LevelPhase back = st.phaseBeforePause;
  if (back == LevelPhase::phaseHurt && !st.cvisible) back = LevelPhase::phasePlaying;
  setPhase(back);
  for (int released : std::exchange(st.releaseDueAtResume, {})) pose({PoseCause::Kind::release, released});
  if (std::exchange(st.poseDueAtResume, false)) pose({PoseCause::Kind::resume});
  for (auto& [name, f] : features_) f->resume(*this);
  if (config_->hooks.onResume) config_->hooks.onResume(*this);
  pauseHold_.giveBack(holdSources());
  if (camera_) camera_->setHeld(false);
  if (std::exchange(spinnerHeld_, false)) engine().setActivityIndicator(true);
  continueFadeIn();
}

void LevelScene::continueFadeIn() {
  if (std::exchange(fadeHeld_, false)) engine().scenes().continueFade();
}

// --- leaving ------------------------------------------------------------------------------------------------

void LevelScene::teardown() {
  if (tornDown_) return;
  finishBuild();  // what it takes down is whole
  tornDown_ = true;
  // On its way out the level lets its fade-in end as it would have.
  continueFadeIn();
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
  after(config_->quitDelayMs, [this, target, fade] { leaveFor("quit", target, fade); });
}

std::string LevelScene::wayBack() {
  return config_->hooks.quitTarget ? config_->hooks.quitTarget(*this) : config_->returnScene;
}

void LevelScene::leaveUnloaded() {
  if (tornDown_) return;
  const std::string target = wayBack();
  teardown();
  engine().setActivityIndicator(true);
  leaveFor("quit", target, config_->quitFadeMs);
}

void LevelScene::restartLevel() {
  if (tornDown_) return;
  if (config_->hooks.beforeRestart) config_->hooks.beforeRestart(*this);
  teardown();
  engine().setActivityIndicator(true);
  const std::string target = config_->reloadScene;
  const double fade = config_->restartFadeMs;
  after(config_->quitDelayMs, [this, target, fade] { leaveFor("restart", target, fade); });
}

void LevelScene::leaveFor(const std::string& way, const std::string& scene, double fadeMs) {
  auto& scenes = engine().scenes();
  if (!scene.empty() && scenes.knows(scene)) {
    scenes.gotoScene(scene, engine::Effect::fade, fadeMs);
    return;
  }
  // Torn down, the level has nothing left to touch: waiting in it would strand the player.
  const std::string& map = config_->mapScene;
  engine::logLine("level " + config_->scene + ": its " + way +
                  (scene.empty() ? " names no scene" : " leads to \"" + scene + "\", which is no scene") +
                  "; back to \"" + map + "\"");
  scenes.gotoSceneRemovingLeft(map, engine::Effect::fade, fadeMs);
}

}  // namespace game
