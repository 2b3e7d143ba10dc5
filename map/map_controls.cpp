// The map's controls: left, right and jump hold the movement table on the frame event, go
// shows its pressed look, the two mode switches choose normal or challenge mode; and the
// HUD layout per screen shape.
#include <algorithm>

#include "engine/engine.h"
#include "map/map_scene.h"

namespace worldmap {

using engine::TouchEvent;
using engine::TouchPhase;

namespace {

bool isRelease(TouchPhase p) { return p == TouchPhase::ended || p == TouchPhase::cancelled; }

}  // namespace

void MapScene::registerCrateMain() {
  engine().bus().add("frame", "crateMain", [this](const engine::BusEvent&) { crateMain(); });
}

void MapScene::removeCrateMain() { engine().bus().remove("frame", "crateMain"); }

void MapScene::armLaunch() {
  auto go = buttons_.at(button::go);
  if (!go || launchListener_) return;
  launchListener_ = go->addTouchListener([this](const TouchEvent& ev) { return launchLocationLevel(ev); });
}

void MapScene::disarmLaunch() {
  if (auto go = buttons_.at(button::go); go && launchListener_) go->removeTouchListener(launchListener_);
  launchListener_ = 0;
}

void MapScene::armPause() {
  auto pause = buttons_.at(button::pause);
  if (!pause || pauseListener_) return;
  pauseListener_ = pause->addTouchListener([this](const TouchEvent& ev) { return pauseMap(ev); });
}

void MapScene::disarmPause() {
  if (auto pause = buttons_.at(button::pause); pause && pauseListener_) pause->removeTouchListener(pauseListener_);
  pauseListener_ = 0;
}

void MapScene::wireControls() {
  auto listen = [this](std::size_t p, bool (MapScene::*handler)(const TouchEvent&)) {
    if (auto b = buttons_.at(p)) b->addTouchListener([this, handler](const TouchEvent& ev) { return (this->*handler)(ev); });
  };
  for (std::size_t p : {button::goPressed, button::challengePressed, button::normalPressed, button::normalSwitch,
                        button::jumpPressed, button::jump, button::rightPressed, button::leftPressed, button::pausePressed})
    setVisible(buttons_[p], false);
  for (std::size_t p : {button::challengePressed, button::challengeSwitch, button::normalPressed, button::normalSwitch})
    if (auto b = buttons_.at(p)) b->setScale(0.8, 0.8);
  for (std::size_t p : {button::pausePressed, button::pause})
    if (auto b = buttons_.at(p)) b->setScale(0.85, 0.85);
  listen(button::go, &MapScene::goControlTouch);
  armLaunch();
  listen(button::challengeSwitch, &MapScene::challengeSwitchTouch);
  listen(button::normalSwitch, &MapScene::normalSwitchTouch);
  listen(button::jump, &MapScene::jumpControlTouch);
  listen(button::right, &MapScene::rightControlTouch);
  listen(button::left, &MapScene::leftControlTouch);
  armPause();
  listen(button::resume, &MapScene::resumeMap);
  listen(button::quit, &MapScene::quitMapToTitle);
}

void MapScene::layOutHud() {
  auto& stage = engine().stage();
  const double w = stage.contentWidth(), h = stage.contentHeight(), reach = stage.sideReach();
  std::vector<engine::DisplayObject*> panel, lights;
  const bool first = controlsBuiltAt_.empty();
  for (std::size_t p = 1; p <= buttons_.size(); ++p)
    if (auto s = buttons_.at(p)) {
      if (first)
        controlsBuiltAt_[p] = {s->x(), s->y()};
      else if (auto at = controlsBuiltAt_.find(p); at != controlsBuiltAt_.end())
        s->setPosition(at->second.first, at->second.second);
    }
  for (const HudItem& item : hudLayout(pixels_)) {
    const engine::SpriteList& l = item.group == HudGroup::button ? buttons_ : item.group == HudGroup::panel ? hudPanel_ : light_;
    const MapPoint at = item.place.at(w, h);
    const double x = at.x + static_cast<int>(item.side) * reach;
    for (std::size_t p : item.positions)
      if (auto s = item.group == HudGroup::panel && panelGone_.count(p) ? panelGone_.at(p) : l.at(p)) {
        s->setPosition(x, at.y);
        if (item.group == HudGroup::panel) panel.push_back(s.get());
        if (item.group == HudGroup::light) lights.push_back(s.get());
      }
  }
  // Off the rounded corners, the notch and the gesture strip. The spot panel, its lights and
  // the mode switch are one piece; so are the two arrows, and each control with its pressed
  // image.
  const engine::Stage::Area area = stage.controlArea();
  auto buttons = [this](std::initializer_list<std::size_t> positions) {
    std::vector<engine::DisplayObject*> out;
    for (std::size_t p : positions) out.push_back(buttons_.at(p).get());
    return out;
  };
  for (auto* s : buttons({button::challengePressed, button::challengeSwitch, button::normalPressed, button::normalSwitch}))
    panel.push_back(s);
  const engine::Shift panelShift = engine::keepInside(panel, area);
  engine::moveBy(lights, panelShift);
  engine::keepInside(buttons({button::left, button::leftPressed, button::right, button::rightPressed}), area);
  engine::keepInside(buttons({button::jump, button::jumpPressed}), area);
  engine::keepInside(buttons({button::go, button::goPressed}), area);
  engine::keepInside(buttons({button::pause, button::pausePressed}), area);
  engine::keepInside(buttons({button::resume, button::quit}), area);
}

void MapScene::relayout() {
  auto& stage = engine().stage();
  if (auto overlay = pauseOverlay_.lock()) {
    const PauseOverlayPlace place = pauseOverlayPlace(pixels());
    overlay->setSize(stage.contentWidth(), stage.contentHeight());
    engine::coverShownArea(*overlay, stage, place.x, place.y, place.xScale);
  }
  if (!sceneView_) {
    pixels_ = pixels();
    return;
  }
  // The view keeps the character where the new shape's offset puts it, followed or not.
  const CameraOffset was = cameraOffset(pixels_);
  pixels_ = pixels();
  const CameraOffset now = cameraOffset(pixels_);
  sceneView_->setPosition(sceneView_->x() + now.x - was.x, sceneView_->y() + now.y - was.y);
  layOutHud();
}

game::KeyTargets MapScene::keyTargets() {
  game::KeyTargets t;
  t.left = buttons_.at(button::left);
  t.right = buttons_.at(button::right);
  t.jump = buttons_.at(button::jump);
  t.go = buttons_.at(button::go);
  t.pause = buttons_.at(button::pause);
  for (std::size_t p : {button::challengeSwitch, button::normalSwitch})
    if (auto b = buttons_.at(p); b && b->visibleInTree()) t.mode = b;
  t.menu = {buttons_.at(button::resume), buttons_.at(button::quit)};
  t.back = buttons_.at(button::resume);
  return t;
}

// --- the holds ---------------------------------------------------------------------------------

bool MapScene::directionTouch(const TouchEvent& ev, int direction, std::size_t pressed) {
  if (ev.phase == TouchPhase::began && mapActive_ && globals_->lvAnim1st == false && uusipositio_) {
    engine().input().setFocus(ev.target, ev.id);
    hold(ev.id, direction);
    move_ = direction;
    setVisible(buttons_[pressed], true);
    registerCrateMain();
  } else if (isRelease(ev.phase) || !uusipositio_) {
    engine().input().setFocus(nullptr, ev.id);
    letGo(ev.id, direction, [&] { setVisible(buttons_[pressed], false); }, [&] { removeCrateMain(); });
  }
  return false;
}

bool MapScene::leftControlTouch(const TouchEvent& ev) { return directionTouch(ev, -1, button::leftPressed); }
bool MapScene::rightControlTouch(const TouchEvent& ev) { return directionTouch(ev, 1, button::rightPressed); }

bool MapScene::jumpControlTouch(const TouchEvent& ev) {
  if (ev.phase == TouchPhase::began && mapActive_ && globals_->lvAnim1st == false && uusipositio_) {
    engine().input().setFocus(ev.target, ev.id);
    hold(ev.id, kJumpMove);
    move_ = kJumpMove;
    jump_ = 1;
    setVisible(buttons_[button::jump], false);
    registerCrateMain();
  } else if (isRelease(ev.phase)) {
    engine().input().setFocus(nullptr, ev.id);
    letGo(
        ev.id, kJumpMove,
        [&] {
          jump_ = 0;
          setVisible(buttons_[button::jump], true);
        },
        [&] {
          move_ = 0;
          removeCrateMain();
        });
  }
  return false;
}

void MapScene::hold(int touch, int move) {
  std::erase_if(holds_, [&](const Hold& h) { return h.touch == touch; });
  holds_.push_back({touch, move});
}

// A control stays held while any of its holders (a finger, a key, a pad's button or stick)
// holds it; when the last lets go while another control is held, the character goes back to
// the newest of those.
void MapScene::letGo(int touch, int move, const std::function<void()>& unpress, const std::function<void()>& stop) {
  std::erase_if(holds_, [&](const Hold& h) { return h.touch == touch; });
  if (std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.move == move; })) return;
  unpress();
  if (holds_.empty() || move_ == move) {
    const bool back = !holds_.empty() && mapActive_ && globals_->lvAnim1st == false && uusipositio_;
    if (!back) {
      stop();
      return;
    }
    move_ = holds_.back().move;
    jump_ = move_ == kJumpMove ? 1 : 0;
  }
}

bool MapScene::goControlTouch(const TouchEvent& ev) {
  if (ev.phase == TouchPhase::began && mapActive_ && uusipositio_ && globals_->lvAnim1st == false) {
    move_ = 0;
    engine().input().setFocus(ev.target, ev.id);
    setVisible(buttons_[button::goPressed], true);
    registerCrateMain();
  } else if (isRelease(ev.phase) || (!uusipositio_ && globals_->lvAnim1st == false)) {
    engine().input().setFocus(nullptr, ev.id);
    move_ = 0;
    setVisible(buttons_[button::goPressed], false);
    removeCrateMain();
  }
  return false;
}

// The face shown is the one of the press on offer: the challenge switch in normal mode, the
// normal switch in challenge mode. A release after a refused press leaves it so, since the
// mode has not changed.
void MapScene::showSwitchFace() {
  setVisible(buttons_[button::challengePressed], false);
  setVisible(buttons_[button::normalPressed], false);
  setVisible(buttons_[button::challengeSwitch], !challengelevel_);
  setVisible(buttons_[button::normalSwitch], challengelevel_);
}

bool MapScene::switchTouch(const TouchEvent& ev, bool toChallenge) {
  if (ev.phase == TouchPhase::began && mapActive_ && unlock_ && uusipositio_) {
    engine().input().setFocus(ev.target, ev.id);
    move_ = 0;
    challengelevel_ = toChallenge;
    if (toChallenge)
      engine().audio().play(2, switchChallengeSound_);
    else
      engine().audio().play(3, switchNormalSound_);
    setVisible(buttons_[toChallenge ? button::challengePressed : button::normalPressed], true);
    setVisible(buttons_[toChallenge ? button::challengeSwitch : button::normalSwitch], false);
    // At once, not on the next frame: a tap may end before one comes, and the gates, marks
    // and markers must never lag behind the mode.
    modeDisplay();
    registerCrateMain();
  } else if (isRelease(ev.phase) || !uusipositio_) {
    engine().input().setFocus(nullptr, ev.id);
    move_ = 0;
    showSwitchFace();
    removeCrateMain();
  }
  return false;
}

bool MapScene::challengeSwitchTouch(const TouchEvent& ev) { return switchTouch(ev, true); }
bool MapScene::normalSwitchTouch(const TouchEvent& ev) { return switchTouch(ev, false); }

}  // namespace worldmap
