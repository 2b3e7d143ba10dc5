// The movement table: crateMain starts at most one walk per frame and keeps the marks,
// markers, bridge dots, jump control and the gate of spot 22 in line with the mode.
#include "engine/engine.h"
#include "map/map_scene.h"

namespace worldmap {

bool MapScene::controlHeld(Control c) const {
  switch (c) {
    case Control::right: return move_ == 1;
    case Control::left: return move_ == -1;
    case Control::jump: return move_ == 2;
    case Control::jumpDown: return jump_ == 1;
  }
  return false;
}

// The challenge row of spot 22 is reached only once `b2unlok` is true, whatever gate 22 was
// left at by the other mode.
bool MapScene::walkGateOpen(int gate) const {
  if (gate == kFinalSpot && challengelevel_ && !bridge2_) return false;
  return globals_->gateOpen(gate);
}

void MapScene::crateMain() {
  // A walk starts only from a spot the character stands at: a hold that outlasts its walk,
  // or a sensor reached before the walk's arrival step, must not start a second walk over
  // the one under way.
  if (uusipositio_ && location_) {
    for (const Walk& walk : movementTable()) {
      if (!controlHeld(walk.control) || *location_ != walk.from) continue;
      if (walk.gate != 0 && !walkGateOpen(walk.gate)) continue;
      startWalk(walk);
      break;
    }
  }
  modeDisplay();
}

void MapScene::startWalk(const Walk& walk) {
  location_ = 0;
  disarmLaunch();
  uusipositio_ = false;
  setVisible(buttons_[button::pause], false);
  // Its own copy: the table may gain or lose a later spot's roads while it walks.
  auto w = std::make_shared<const Walk>(walk);
  for (std::size_t i = 0; i < walk.legs.size(); ++i) {
    const engine::TimerId id = timers().after(walk.legs[i].delayMs, [this, w, i] { runLeg(*w, i); });
    if (i == 0 && walk.from == 1 && walk.to == 2) timer1_.add(id);
  }
  timers().after(walk.arrivalMs, [this, w] { arriveFromWalk(*w); });
}

void MapScene::runLeg(const Walk& walk, std::size_t i) {
  auto c = crate_.at(1);
  if (!c) return;
  const Leg& leg = walk.legs[i];
  engine::TweenSpec spec;
  spec.x = leg.x;
  spec.y = leg.y;
  spec.timeMs = leg.durationMs;
  engine().tweens().to(std::weak_ptr<engine::Tweenable>(c), std::move(spec));
  c->runAnimation(std::string(strideAnimation(leg.stride)));
  c->setXScale(leg.facing * kFacing);
  if (i == 0 && walk.extra == WalkExtra::hideJumpOnFirstLeg) {
    setVisible(buttons_[button::jump], false);
    jumpBtnVisible_ = false;
  }
}

void MapScene::arriveFromWalk(const Walk& walk) {
  location_ = walk.to;
  armLaunch();
  uusipositio_ = true;
  if (auto c = crate_.at(1)) {
    c->runAnimation("hmap2idle");
    c->setXScale(walk.arrivalFacing * kFacing);
  }
  setVisible(buttons_[button::pause], true);
  auto jumpShown = [this](bool on) {
    setVisible(buttons_[button::jump], on);
    jumpBtnVisible_ = on;
  };
  switch (walk.extra) {
    case WalkExtra::jumpByBridgeMode:
      if (unlock_ && jumpbridge_)
        jumpShown(true);
      else if (!jumpbridge_)
        jumpShown(false);
      break;
    case WalkExtra::hideJumpOnArrival: jumpShown(false); break;
    case WalkExtra::jumpPointsDown:
    case WalkExtra::jumpPointsUp: {
      const double y = walk.extra == WalkExtra::jumpPointsDown ? -1 : 1;
      for (std::size_t p : {button::jump, button::jumpPressed})
        if (auto b = buttons_.at(p)) b->setYScale(y);
      if (walk.extra == WalkExtra::jumpPointsUp && unlock_ && bridge_) jumpShown(true);
      break;
    }
    default: break;
  }
}

void MapScene::modeDisplay() {
  const int spot = location_.value_or(0);
  auto showLocations = [this](std::size_t first, std::size_t last, bool on) {
    for (std::size_t i = first; i <= last; ++i) setVisible(locations_[i], on);
  };
  // A later spot's markers follow the mode as the game's own do.
  // A side of one that launches nothing shows no marker.
  auto showLaterMarkers = [this](bool challenge) {
    for (const SpotRow& s : laterSpots()) {
      setVisible(locations_[s.marker], !challenge && !s.load.empty());
      if (s.challengeMarker) setVisible(locations_[s.challengeMarker], challenge && !s.loadChallenge.empty());
    }
  };
  const SensorRow* row = spotSensor(spot);
  const bool levelSpot = row && row->extra != SensorExtra::bridgeTop;
  if (!challengelevel_) {
    if (levelSpot)
      for (int k = 1; k <= 3; ++k)
        if (silverMark(spot, k)) setVisible(hudPanel_[panel::silverMark1 + static_cast<std::size_t>(k - 1)], true);
    if (spot == kBridgeSensor && silverMark(kBridgeSensor, 1)) {
      setAlpha(hudPanel_[panel::bridgeCaption], 1);
      setAlpha(hudPanel_[panel::bridgeCaptionAlt], 0);
    }
    coinchal_ = false;
    showLocations(1, 21, true);
    setVisible(locations_[23], true);
    showLocations(24, 46, false);
    showLaterMarkers(false);
    setAlpha(pathDots_[71], 0);
    setAlpha(pathDots_[72], 0);
    setVisible(buttons_[button::jump], false);
    jumpBtnVisible_ = false;
    jumpbridge_ = false;
    hideMarks(false, true);
    if (revealPending(22) == false) {
      setAlpha(pathDots_[69], 1);
      setAlpha(pathDots_[70], 1);
      gate(22) = true;
    }
    offerGo();
    return;
  }
  coinchal_ = true;
  jumpbridge_ = true;
  hideMarks(true, false);
  if (levelSpot && row->extra != SensorExtra::finalLevel)
    for (int k = 1; k <= 3; ++k)
      if (goldMark(spot, k)) setVisible(hudPanel_[panel::goldMark1 + static_cast<std::size_t>(k - 1)], true);
  if (spot == kBridgeSensor && goldMark(kBridgeSensor, 1)) {
    setAlpha(hudPanel_[panel::bridgeCaptionAlt], 1);
    setAlpha(hudPanel_[panel::bridgeCaption], 0);
  }
  if (spot == 19) {
    setVisible(buttons_[button::jump], true);
    jumpBtnVisible_ = true;
  }
  showLocations(1, 23, false);
  showLocations(24, 46, true);
  showLaterMarkers(true);
  if (bridge_) {
    setAlpha(pathDots_[71], 0.7);
    setAlpha(pathDots_[72], 0.7);
    jumpBtnVisible_ = true;
  }
  if (!bridge2_) {
    setAlpha(pathDots_[69], 0);
    setAlpha(pathDots_[70], 0);
    gate(22) = false;
  }
  offerGo();
}

// Go shows only where it launches: a later spot may have no level in one mode. What it held
// back comes again with the mode that has one.
void MapScene::offerGo() {
  if (!location_ || !laterSpot(*location_)) return;
  const bool launches = findLaunchRow(*location_, challengelevel_) != nullptr;
  auto go = buttons_.at(button::go);
  if (!launches && go && go->visible()) {
    go->setVisible(false);
    goHeldBack_ = true;
  } else if (launches && goHeldBack_) {
    if (go) go->setVisible(true);
    goHeldBack_ = false;
  }
}

}  // namespace worldmap
