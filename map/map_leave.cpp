// Leaving and pausing the map: the launch chain that winds the map down in timed stages
// and enters the spot's load scene, the quit to the title, and the pause menu.
#include "engine/engine.h"
#include "map/map_scene.h"

namespace worldmap {

using engine::TouchEvent;

namespace {

// The nine controls in the order the teardowns remove them.
constexpr std::size_t kControlRemovalOrder[] = {button::right, button::left, button::jump, button::jumpPressed, button::pause,
                                                button::rightPressed, button::quit, button::resume, button::go};

}  // namespace

// Stops all channels before any handle is disposed, so no sound is released while it is still
// playing; each handle is then reset to empty.
void MapScene::removeSound() {
  auto& audio = engine().audio();
  audio.stopAll();
  for (engine::SoundHandle* s : {&music_, &switchChallengeSound_, &switchNormalSound_}) {
    audio.dispose(*s);
    *s = {};
  }
}

// The launch passes false, so the character stays on the map until launchStage3 removes it; the
// quit passes true and takes it away at once. The lists count from 1 and the last index is
// included.
void MapScene::removeDecorAndPanel(bool withCharacter) {
  if (withCharacter) removeSprite(crate_[1]);
  auto removeRange = [this](const engine::SpriteList& l, std::size_t last) {
    for (std::size_t i = 1; i <= last; ++i) removeSprite(l[i]);
  };
  removeRange(more_, 2);
  removeRange(more2_, 3);
  removeRange(enemy_, 4);
  removeRange(aball_, 62);
  removeRange(collect_, 30);
  // Keeps the panel sprites before the list drops them: layOutHud looks in panelGone_ first, so a
  // relayout during the wind-down still measures the whole panel and the mode switch keeps the
  // shift it shares with it.
  for (std::size_t i = 1; i <= listCounts().panel; ++i)
    if (auto s = hudPanel_.at(i)) panelGone_[i] = s;
  removeRange(hudPanel_, listCounts().panel);
  removeRange(spawn_, 36);
}

void MapScene::removeControls() {
  for (std::size_t p : kControlRemovalOrder) removeSprite(buttons_[p]);
  // The listeners go with their buttons. A zero id makes disarmLaunch and disarmPause skip the
  // removal.
  launchListener_ = 0;
  pauseListener_ = 0;
}

// --- launch -------------------------------------------------------------------------------------

bool MapScene::launchLocationLevel(const TouchEvent&) {
  // Only from a spot the character stands at: never from one it has left, whatever a sensor
  // says before the walk has ended.
  if (!uusipositio_ || !location_ || !findLaunchRow(*location_, challengelevel_)) return false;
  // From here quitMapToTitle refuses, so a launch and a quit cannot both run.
  leaving_ = true;
  engine().setActivityIndicator(true);
  // The control handlers test this flag before they start anything, so clearing it shuts out new
  // walks, mode switches and pauses, as well as a second launch. location_ is kept, because
  // applyLaunchTable looks its row up again.
  uusipositio_ = false;
  move_ = 0;
  world_->pause();
  disarmLaunch();
  // The same press on go may have registered the frame handler through goControlTouch, so it is
  // taken off here.
  removeCrateMain();
  // The stages follow at 1000, 2000 and 7000 ms after the touch; the row's own delayMs is counted
  // from the last of them.
  timers().after(1000, [this] { launchStage1(); });
  return true;
}

void MapScene::launchStage1() {
  // These groups hold the first step and the commit of location 2's reveal (see playReveal and
  // armReveals).
  timer1_.pause();
  timer1s4owm_.pause();
  if (blink_) blink_->setGate(false);
  hideMarks(true, true);
  setVisible(hudPanel_[panel::backdrop], false);
  for (std::size_t i = 1; i <= 9; ++i)
    if (auto s = spawn_.at(i)) {
      s->holdAnimation();
      s->holdPath();
    }
  if (mapLoader_) mapLoader_->setDocumentPaused(true);
  mapActive_ = false;
  timers().after(1000, [this] { launchStage2(); });
}

void MapScene::launchStage2() {
  // The overlay is held weakly, so lock() gives null when it is already gone.
  if (auto o = pauseOverlay_.lock()) o->removeSelf();
  removeSound();
  removeDecorAndPanel(false);
  timers().after(5000, [this] { launchStage3(); });
}

void MapScene::launchStage3() {
  removeSprite(crate_[1]);
  removeControls();
  applyLaunchTable();
}

void MapScene::applyLaunchTable() {
  const LaunchRow* row = location_ ? findLaunchRow(*location_, challengelevel_) : nullptr;
  if (!row) return;
  // Leaves one restart flag set among the spots of restartPositions(): with restartSpot 4, the key
  // of 4 becomes true and the others false. The chosen key is stored and persisted before the
  // others are cleared, so an interruption between the steps can leave two flags set, but not
  // none.
  const std::string chosen = game::restartSpotKey(row->restartSpot);
  boxes_.box(chosen).storeValue(chosen, true);
  boxes_.box(chosen).persistBox();
  std::vector<std::string> others;
  for (const RestartRow& spot : restartPositions())
    if (spot.spot != row->restartSpot) others.push_back(game::restartSpotKey(spot.spot));
  for (const std::string& k : others) boxes_.box(k).storeValue(k, false);
  for (const std::string& k : others) boxes_.box(k).persistBox();
  engine().setActivityIndicator(true);
  // Copied into a string the callback owns, since it runs after this function has returned.
  const std::string scene(row->loadScene);
  timers().after(row->delayMs, [this, scene] { engine().scenes().gotoScene(scene, engine::Effect::fade, 1000); });
}

// --- quit ------------------------------------------------------------------------------------------

bool MapScene::quitMapToTitle(const TouchEvent&) {
  // A launch under way has cleared uusipositio_. The quit itself leaves that flag alone, so
  // leaving_ is what stops a second tap from repeating the teardown.
  if (!uusipositio_ || leaving_) return true;
  leaving_ = true;
  // Must come before the sprites are removed: the pending reveal steps would otherwise still fade
  // and move them.
  cancelReveals();
  // The quit counts every reveal as finished, so a commit the pause held goes through too
  // (it is due well before the title return scene is entered).
  timer1s4owm_.resume();
  mapActive_ = false;
  if (auto o = pauseOverlay_.lock()) o->removeSelf();
  removeSound();
  removeDecorAndPanel(true);
  removeControls();
  removeCrateMain();
  engine().setActivityIndicator(true);
  timers().after(1000, [this] { engine().scenes().gotoScene("titlescreenreturn", engine::Effect::fade, 1000); });
  return true;
}

// --- pause and resume --------------------------------------------------------------------------------

bool MapScene::pauseMap(const TouchEvent&) {
  if (!uusipositio_) return true;
  world_->pause();
  if (auto c = crate_.at(1)) c->holdAnimation();
  engine().audio().pause(1);
  timer1_.pause();
  timer1s4owm_.pause();
  if (blink_) blink_->setGate(false);
  hideMarks(true, true);
  if (auto o = pauseOverlay_.lock()) o->setVisible(true);
  setVisible(hudPanel_[panel::backdrop], false);
  for (std::size_t i = 1; i <= 36; ++i)
    if (auto s = spawn_.at(i)) {
      s->holdAnimation();
      // Sprites 13 to 30 only have their animation held and their path is left alone. resumeMap
      // uses the same test, so the two must change together.
      if (i <= 12 || i >= 31) s->holdPath();
    }
  for (const engine::SpriteList* l : {&more_, &more2_, &enemy_})
    for (std::size_t i = 1; i <= (l == &more_ ? 2u : l == &more2_ ? 3u : 4u); ++i)
      if (auto s = l->at(i)) s->holdAnimation();
  for (std::size_t i = 1; i <= 62; ++i)
    if (auto s = aball_.at(i)) s->holdPath();
  for (std::size_t i = 1; i <= 30; ++i)
    if (auto s = collect_.at(i)) s->holdPath();
  // The captions and backdrops to blank depend on the spot; resumeMap brings back the restored
  // list of the same table.
  for (std::size_t c : pauseRow(panelSpot()).zeroed) setAlpha(hudPanel_[c], 0);
  // Remember what the panel showed, once per pause, so the resume can show it again.
  if (!menuOpen_) {
    // Taken only on the first pause. A second call while the menu is open would find everything
    // already hidden and record that as the state to bring back.
    menuOpen_ = true;
    for (std::size_t k = 1; k <= 8; ++k)
      if (auto l = light_.at(k)) paused_.lights[k] = l->visible();
    // A panel sprite that does not exist counts as hidden.
    auto shown = [this](std::size_t p) {
      auto s = hudPanel_.at(p);
      return s && s->visible();
    };
    paused_.glow = shown(panel::glow);
    paused_.glow2 = shown(panel::glow2);
    paused_.lock = shown(panel::lockIcon);
  }
  for (std::size_t k = 1; k <= 8; ++k) setVisible(light_[k], false);
  for (std::size_t p : {panel::glow, panel::glow2, panel::lockIcon}) setVisible(hudPanel_[p], false);
  if (mapLoader_) mapLoader_->setDocumentPaused(true);
  for (std::size_t p : {button::challengeSwitch, button::challengePressed, button::normalSwitch, button::pause})
    setVisible(buttons_[p], false);
  setVisible(buttons_[button::quit], true);
  setVisible(buttons_[button::resume], true);
  for (std::size_t p : {button::go, button::right, button::left, button::jump}) setVisible(buttons_[p], false);
  return true;
}

// Undoes pauseMap step by step. The panel's lights come back from the snapshot, while the coin
// marks, the jump button and the switch face are worked out afresh from the current spot and mode.
bool MapScene::resumeMap(const TouchEvent&) {
  if (!uusipositio_) return true;
  engine().audio().resume(1);
  if (mapLoader_) mapLoader_->setDocumentPaused(false);
  world_->start();
  mapActive_ = true;
  setVisible(buttons_[button::pause], true);
  setVisible(buttons_[button::quit], false);
  setVisible(buttons_[button::resume], false);
  setVisible(buttons_[button::right], true);
  setVisible(buttons_[button::left], true);
  // An empty location_ equals neither spot, so the jump button stays hidden before the first
  // contact.
  const bool atBridge = location_ == 19 || location_ == kBridgeTop;
  setVisible(buttons_[button::jump], jumpBtnVisible_ && bridge_ && atBridge);
  setVisible(buttons_[button::go], true);
  offerGo();
  // The face of the mode the map is in.
  showSwitchFace();
  if (auto o = pauseOverlay_.lock()) o->setVisible(false);
  if (blink_) blink_->setGate(true);
  // What the pause held comes due again: the reveal's commit and first step are never lost.
  timer1_.resume();
  timer1s4owm_.resume();
  if (auto c = crate_.at(1)) c->continueAnimation();
  setVisible(hudPanel_[panel::backdrop], true);
  // 0.85 is also the alpha arrive gives a spot's backdrop.
  for (std::size_t c : pauseRow(panelSpot()).restored)
    setAlpha(hudPanel_[c], c == panel::finalBackdrop ? 0.85 : 1);
  // Without a pause before it there is no snapshot to apply, and paused_ could hold old values.
  if (menuOpen_) {
    menuOpen_ = false;
    for (std::size_t k = 1; k <= 8; ++k) setVisible(light_[k], paused_.lights[k]);
    setVisible(hudPanel_[panel::glow], paused_.glow);
    setVisible(hudPanel_[panel::glow2], paused_.glow2);
    setVisible(hudPanel_[panel::lockIcon], paused_.lock);
  }
  for (std::size_t i = 1; i <= 36; ++i)
    if (auto s = spawn_.at(i)) {
      s->continueAnimation();
      if (i <= 12 || i >= 31) s->runPath();
    }
  for (const engine::SpriteList* l : {&more_, &more2_, &enemy_})
    for (std::size_t i = 1; i <= (l == &more_ ? 2u : l == &more2_ ? 3u : 4u); ++i)
      if (auto s = l->at(i)) s->continueAnimation();
  for (std::size_t i = 1; i <= 62; ++i)
    if (auto s = aball_.at(i)) s->runPath();
  for (std::size_t i = 1; i <= 30; ++i)
    if (auto s = collect_.at(i)) s->runPath();

  // With no spot known yet this is 0, and showMarksOf shows nothing for a spot without a sensor
  // row.
  const int spot = location_.value_or(0);
  // The pause hid both kinds of mark, so only those of the current mode return. In challenge mode,
  // at a level spot whose gold coins 1 and 3 are taken, gold marks 1 and 3 appear and the silver
  // ones stay hidden.
  if (challengelevel_) {
    coinchal_ = true;
    jumpbridge_ = true;
    hideMarks(true, false);
    showMarksOf(spot, true);
  } else {
    showMarksOf(spot, false);
    hideMarks(false, true);
  }
  return true;
}

}  // namespace worldmap
