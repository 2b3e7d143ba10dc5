/*
 * Ends a level's play, lost or won. A loss comes through failCheck or fallOut, which share one
 * delayed step to failedScreen; a win goes through clearFlow straight to its results. Both screens
 * are put up with pauseTreatment.
 */
#include "runtime/level_scene.h"

#include "engine/engine.h"
#include "runtime/delayed_write.h"
#include "runtime/level_scene_parts.h"

namespace game {

using namespace parts;

void LevelScene::scheduleFailedScreen() {
  // The first loss fixes the time; a second one neither restarts the wait nor brings another
  // screen.
  if (state_.failedScreenDue) return;
  state_.failedScreenDue = true;
  afterUnder("testendpause", 1800, [this] { failedScreen(); });
}

void LevelScene::failCheck() {
  enemyFreeze();
  const auto& block = config_->failBlockPauses;
  if (block.document && document_) document_->setDocumentPaused(true);
  for (int ch : block.channels) engine().audio().pause(ch);
  for (const auto* h : {&state_.resumeBtn, &state_.pause2sBtn, &state_.leftBtn2, &state_.rightBtn2, &state_.jumpBtn2})
    setVisible(*h, false);
  hideControls();
  scheduleFailedScreen();
}

void LevelScene::failedScreen() {
  pauseTreatment(PauseKind::failed);
  setVisible(buttonList[buttonList.at.failedBanner], true);
  // A clear or a departure that came within the 1800 ms keeps its phase.
  if (state_.phase != LevelPhase::phaseCleared && state_.phase != LevelPhase::phaseLeaving) setPhase(LevelPhase::phaseFailed);
}

void LevelScene::fallOut() {
  auto& st = state_;
  st.alive = false;
  st.slidecoll = st.crateslide = false;
  st.playEnabled = false;
  setVisible(st.heart1, false);
  setVisible(st.heart2, false);
  st.hdefeat = true;
  playSound("defeat1.wav");
  hideControls();
  if (st.phase != LevelPhase::phaseCleared) setPhase(LevelPhase::phaseDefeated);
  scheduleFailedScreen();
}

void LevelScene::clearFlow() {
  auto& st = state_;
  st.slidecoll = st.crateslide = st.playEnabled = false;
  setVisible(st.heart1, false);
  setVisible(st.heart2, false);
  if (auto o = pauseOverlay.lock()) o->setVisible(true);
  armStoryHook(*this, StoryHook::Arming::beforeHandshake);
  // Only a guard that holds true reveals; once the delayed write has made it false, a later clear
  // skips both writes.
  if (!config_->guardKey.empty() && boxes_.is(config_->guardKey, true)) {
    if (!config_->revealKey.empty()) boxes_.commit(config_->revealKey, true);
    // The guard write lands even when quit or restart has removed the scene meanwhile.
    commitLater(*this, "timer1s4", config_->guardDelayMs, {{config_->guardKey, false}});
  }
  const auto& at = buttonList.at;
  placeResults(true);
  crate.move = 0;
  holdAnim(player());
  world_->pause();
  if (document_) document_->setDocumentPaused(true);
  st.hdefeat = true;
  playSound("coins3.wav");
  setVisible(buttonList[at.clearBanner], true);
  int coin = 0;
  for (const auto& c : config_->collect) {
    const bool mark = c.kind == CollectSpec::Kind::markFromKey;
    // Only coins and marks take a slot, three at most, in table order: for heart, coin, mark, the
    // coin gets slot 0 and the mark slot 1.
    if ((c.kind != CollectSpec::Kind::coin && !mark) || coin >= 3) continue;
    setVisible(buttonList[at.coinSlots[coin]], true);
    auto s = collectAt(c.position).lock();
    // A coin counts as taken when its sprite is gone or no longer active; a mark has no sprite and
    // goes by its flag.
    const bool taken = mark ? st.flag(c.myName) : !s || !s->fields().flag("active");
    setVisible(buttonList[at.coinMarks[coin]], taken);
    ++coin;
  }
  // Must come before the pause treatment, which reads this phase to hide restart when
  // clearOffersRestart is false.
  setPhase(LevelPhase::phaseCleared);
  pauseTreatment(PauseKind::cleared);
  armStoryHook(*this, StoryHook::Arming::last);
}

}  // namespace game
