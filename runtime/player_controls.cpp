#include "runtime/level_scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "runtime/level_scene_parts.h"

namespace game {

using namespace parts;

void LevelScene::playSound(const std::string& file) {
  for (const auto& s : config_->sounds)
    if (s.file == file) {
      auto it = sounds_.find(file);
      if (it != sounds_.end()) engine().audio().play(s.channel, it->second);
      return;
    }
}

void LevelScene::playLooped(const std::string& file) {
  for (const auto& s : config_->sounds)
    if (s.file == file) {
      auto it = sounds_.find(file);
      if (it == sounds_.end()) return;
      engine().audio().play(s.channel, it->second, engine::Loops::endless());
      engine().audio().resume(s.channel);
      return;
    }
}

void LevelScene::playSoundOn(const std::string& file, int channel, engine::Loops loops) {
  auto it = sounds_.find(file);
  if (it != sounds_.end()) engine().audio().play(channel, it->second, loops);
}

void LevelScene::makeHeard(const std::string& file, int channel, engine::Loops loops) {
  auto& audio = engine().audio();
  const auto status = audio.state(channel).status;
  if (status == engine::ChannelStatus::paused) {
    audio.resume(channel);
  } else if (status == engine::ChannelStatus::idle) {
    auto it = sounds_.find(file);
    if (it != sounds_.end()) audio.play(channel, it->second, loops);
  }
}

void LevelScene::face(int direction) {
  if (auto p = player().lock()) p->setXScale(direction < 0 ? -config_->playerScale : config_->playerScale);
}

void LevelScene::showControls() {
  if (state_.menuUp) {
    state_.controlsDueAtResume = true;
    return;
  }
  if (!state_.alive || state_.hdefeat) return;
  setVisible(state_.leftBtn, true);
  setVisible(state_.rightBtn, true);
  setVisible(state_.jumpBtn, true);
}

void LevelScene::hideControls() {
  setVisible(state_.leftBtn, false);
  setVisible(state_.rightBtn, false);
  setVisible(state_.jumpBtn, false);
}

void LevelScene::showDirections() {
  if (state_.menuUp || !state_.alive || state_.hdefeat) return;
  setVisible(state_.leftBtn, true);
  setVisible(state_.rightBtn, true);
}

void LevelScene::hideDirections() {
  setVisible(state_.leftBtn, false);
  setVisible(state_.rightBtn, false);
}

void LevelScene::stopWalking() {
  crate.move = 0;
  engine().bus().remove("frame", kCrateMain);
}

void LevelScene::setSensor(const Handle<DocumentSprite>& h, bool on) {
  auto s = h.lock();
  if (!s) return;
  if (auto* b = engine::physics::bodyOf(*s)) b->setSensor(on);
}

bool LevelScene::enemyIsWalking(int k) const {
  auto e = enemy(k).lock();
  return e && e->fields().flag("active") && !state_.sequenceFlag(k);
}

bool LevelScene::isGround(const std::string& myName) const {
  const auto& g = config_->groundNames;
  return std::find(g.begin(), g.end(), myName) != g.end();
}

// --- the player's listeners --------------------------------------------------------------------

void LevelScene::passThroughRule(engine::physics::PreContactEvent& ev) {
  auto other = ev.other.lock();
  auto self = ev.self.lock();
  if (!other || !self || other->fields().str("collType") != "passthru") return;
  const double a = self->y() + 20;
  const double b = other->y() - 32;
  if (b + 8 < a) ev.disable();
}

void LevelScene::footContactCounter(const ContactEvent& ev) {
  if (ev.selfElement != 2 || !isGround(ev.otherFields().str("myName"))) return;
  if (ev.phase == ContactPhase::began) {
    footGround_.push_back({ev.other.weak(), ev.otherElement});
  } else {
    // The handle of a removed body still names it, so its "ended" finds its "began".
    const auto& other = ev.other.weak();
    auto same = [&](const FootContact& c) {
      return c.element == ev.otherElement && !c.other.owner_before(other) && !other.owner_before(c.other);
    };
    auto it = std::find_if(footGround_.begin(), footGround_.end(), same);
    if (it != footGround_.end()) footGround_.erase(it);
  }
  crate.canJump = groundUnderFoot();
}

// A sensor holds nothing up, so it is no ground, whatever its name. A body already gone
// still counts until its "ended" comes, as it always did.
int LevelScene::groundUnderFoot() const {
  int n = 0;
  for (const auto& c : footGround_) {
    auto o = c.other.lock();
    const auto* b = o && !o->removed() ? engine::physics::bodyOf(*o) : nullptr;
    n += !b || !b->elementIsSensor(c.element);
  }
  return n;
}

void LevelScene::groundSwitched() {
  const int before = crate.canJump;
  crate.canJump = groundUnderFoot();
  // No contact event comes of it, so the pose is the one the foot's leaving its last ground
  // would give.
  if (before > 0 && crate.canJump == 0) pose({PoseCause::Kind::groundLost});
}

void LevelScene::levelContactHandler(const ContactEvent& ev) {
  for (const auto& rule : config_->rules)
    if (rule.run) rule.run(*this, ev);
}

namespace {
bool isRelease(engine::TouchPhase p) { return p == engine::TouchPhase::ended || p == engine::TouchPhase::cancelled; }
}  // namespace

bool LevelScene::jumpTouch(const engine::TouchEvent& ev) {
  auto p = player().lock();
  const bool refused = runZone.blocksJump && inRunZone();
  if (ev.phase == engine::TouchPhase::began && crate.canJump > 0 && p && !refused) {
    state_.charinjump = true;
    after(550, [this] {
      state_.charinjump = false;
      pose({PoseCause::Kind::jumpWindowEnd});
    });
    if (auto* b = engine::physics::bodyOf(*p)) {
      b->setLinearVelocity(b->linearVelocity().x, 0);
      b->applyLinearImpulse(0, config_->jumpImpulse);
    }
    setVisible(state_.jumpBtn2, true);
    playSound("jump.wav");
  }
  if (slideLock.used) {
    // A locked slide gives its one extra push while both flags hold; the push is spent.
    if (state_.crateslide && state_.slidecoll && p) {
      if (auto* b = engine::physics::bodyOf(*p)) b->applyLinearImpulse(0, config_->jumpImpulse);
      state_.crateslide = false;
      if (!slideLock.impulseSound.empty()) playSound(slideLock.impulseSound);
    }
  } else if (state_.crateslide && !state_.slideJumpUsed && p) {
    // The slide's extra push comes once per slide, not with every touch event.
    state_.slideJumpUsed = true;
    if (auto* b = engine::physics::bodyOf(*p)) b->applyLinearImpulse(0, config_->jumpImpulse);
  }
  // Its pressed image stays while any holder of the button still holds it.
  if (ev.phase == engine::TouchPhase::began || isRelease(ev.phase)) std::erase(jumpHolds_, ev.id);
  if (ev.phase == engine::TouchPhase::began) jumpHolds_.push_back(ev.id);
  if (isRelease(ev.phase) && jumpHolds_.empty()) setVisible(state_.jumpBtn2, false);
  return true;
}

bool LevelScene::leftTouch(const engine::TouchEvent& ev) { return directionTouch(ev, -1); }
bool LevelScene::rightTouch(const engine::TouchEvent& ev) { return directionTouch(ev, 1); }

bool LevelScene::directionTouch(const engine::TouchEvent& ev, int direction) {
  const bool left = direction < 0;
  const auto& button = left ? state_.leftBtn : state_.rightBtn;
  const auto& pressed = left ? state_.leftBtn2 : state_.rightBtn2;
  auto held = std::find_if(heldDirections_.begin(), heldDirections_.end(),
                           [&](const HeldDirection& h) { return h.touch == ev.id; });
  // While a slide is locked a press is ignored; its release is still taken, posing nothing.
  if (ev.phase == engine::TouchPhase::began && state_.playEnabled && !state_.slidecoll) {
    engine().input().setFocus(button.lock().get(), ev.id);
    // A touch that begins has ended before, wherever it lifted.
    if (held != heldDirections_.end()) heldDirections_.erase(held);
    heldDirections_.push_back({ev.id, direction});
    crate.move = direction;
    setVisible(pressed, true);
    pose({PoseCause::Kind::press, direction});
    engine().bus().add("frame", kCrateMain, [this](const engine::BusEvent&) {
      if (auto pl = player().lock()) pl->setX(pl->x() + crate.move * config_->runSpeed);
    });
  } else if (isRelease(ev.phase)) {
    // A cancelled touch stops the player as an ended one does, whatever playEnabled says.
    engine().input().setFocus(nullptr, ev.id);
    // A finger whose direction the pause menu ended has been released already.
    const bool released = held != heldDirections_.end() && held->released;
    if (held != heldDirections_.end()) heldDirections_.erase(held);
    if (!released) letGoDirection(direction);
  }
  return true;
}

// A direction stays held while any of its holders (a finger, a key, a pad's button or stick)
// holds it; when its last lets go while the other is held, the player turns back to that one.
void LevelScene::letGoDirection(int direction) {
  auto newest = std::find_if(heldDirections_.rbegin(), heldDirections_.rend(),
                             [](const HeldDirection& h) { return !h.released; });
  auto holds = [&](int d) {
    return std::any_of(heldDirections_.begin(), heldDirections_.end(),
                       [&](const HeldDirection& h) { return !h.released && h.direction == d; });
  };
  if (holds(direction)) return;
  const bool other = newest != heldDirections_.rend();
  if (other && (crate.move == newest->direction ||
                (crate.move == direction && state_.playEnabled && !state_.slidecoll))) {
    setVisible(direction < 0 ? state_.leftBtn2 : state_.rightBtn2, false);
    if (crate.move != newest->direction) {
      crate.move = newest->direction;
      pose({PoseCause::Kind::press, newest->direction});
    }
    return;
  }
  releaseDirection(direction);
}

void LevelScene::releaseDirection(int direction) {
  setVisible(direction < 0 ? state_.leftBtn2 : state_.rightBtn2, false);
  pose({PoseCause::Kind::release, direction});
  stopWalking();
}

void LevelScene::releaseHeldDirections() {
  for (auto& h : heldDirections_)
    if (!h.released) {
      h.released = true;
      releaseDirection(h.direction);
    }
}

}  // namespace game
