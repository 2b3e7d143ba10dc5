// Contacts: recorded by Box2D during the step, delivered to the objects' listeners after
// it, with the changes those listeners ask for applied between deliveries.
#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/world_internal.h"

namespace engine::physics {

using namespace detail;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Rounds of "apply queued changes, deliver what they caused" after one step; only a
// listener that keeps undoing and redoing its own changes gets near it.
constexpr int kMaxSettleRounds = 64;
// Box2D pairs a body whose type changed at the start of the next step when it has new
// contacts to find anyway (a body made or moved by code), and tests the pair in that step;
// otherwise at the end of that step, and tests the pair in the one after.
constexpr int kStepsToPairAgain = 2;

}  // namespace

// --- Box2D's callbacks ------------------------------------------------------------

void World::Callbacks::PreSolve(b2Contact* c, const b2Manifold*) {
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  Body* ba = bodyFromB2(fa->GetBody());
  Body* bb = bodyFromB2(fb->GetBody());
  const PreContactListener* la = w_.preListenerOf(ba->object_);
  const PreContactListener* lb = w_.preListenerOf(bb->object_);
  if (!la && !lb) return;
  b2WorldManifold wm;
  c->GetWorldManifold(&wm);
  bool disabled = false;
  auto ask = [&](const PreContactListener* fn, Body* self, b2Fixture* fs, Body* other, b2Fixture* fo, float sign) {
    if (!fn) return;
    PreContactEvent ev;
    ev.self = Handle<DisplayObject>(self->weak_.lock());
    ev.other = Handle<DisplayObject>(other->weak_.lock());
    ev.selfElement = elementFromB2(fs);
    ev.otherElement = elementFromB2(fo);
    const b2Vec2 ps = self->body_->GetPosition(), po = other->body_->GetPosition();
    const b2Vec2 vs = self->body_->GetLinearVelocity(), vo = other->body_->GetLinearVelocity();
    ev.selfX = toUnits(ps.x);
    ev.selfY = toUnits(ps.y);
    ev.otherX = toUnits(po.x);
    ev.otherY = toUnits(po.y);
    ev.selfVx = toUnits(vs.x);
    ev.selfVy = toUnits(vs.y);
    ev.otherVx = toUnits(vo.x);
    ev.otherVy = toUnits(vo.y);
    ev.normalX = sign * wm.normal.x;
    ev.normalY = sign * wm.normal.y;
    PreContactListener call = *fn;  // it may replace itself
    call(ev);
    if (ev.disabled()) disabled = true;
  };
  ask(la, ba, fa, bb, fb, 1.0f);
  lb = w_.preListenerOf(bb->object_);
  ask(lb, bb, fb, ba, fa, -1.0f);
  if (disabled) c->SetEnabled(false);
}

void World::Callbacks::SayGoodbye(b2Joint* joint) {
  for (auto& [name, j] : w_.joints_)
    if (j->joint_ == joint) j->joint_ = nullptr;
}

void World::Callbacks::BeginContact(b2Contact* c) {
  if (!w_.rebegan(c->GetFixtureA(), c->GetFixtureB())) w_.record(ContactPhase::began, c->GetFixtureA(), c->GetFixtureB());
}

void World::Callbacks::EndContact(b2Contact* c) {
  // A type change takes every touching contact of the body; it keeps them itself.
  if (!w_.changingType_) w_.record(ContactPhase::ended, c->GetFixtureA(), c->GetFixtureB());
}

void World::record(ContactPhase phase, b2Fixture* fa, b2Fixture* fb) {
  if (state_ == State::stopped) return;  // a stopped world reports nothing
  PendingEvent ev;
  ev.phase = phase;
  ev.a = bodyFromB2(fa->GetBody())->weak_.lock();
  ev.b = bodyFromB2(fb->GetBody())->weak_.lock();
  ev.elementA = elementFromB2(fa);
  ev.elementB = elementFromB2(fb);
  events_.push_back(std::move(ev));
}

// --- type changes keep their contacts ---------------------------------------------
// Box2D destroys a body's contacts when its type changes and pairs the body anew a step or
// two later, which would read as an "ended" and a new "began" of contacts that never came
// apart. The world keeps each touching one instead, until Box2D has it touching again (its
// "began" swallowed) or shows that the two elements no longer meet (its "ended" recorded then,
// like any other).

void World::changeType(Body& body, BodyType type) {
  b2Body* b = body.body_;
  const b2BodyType to = toB2(type);
  if (b->GetType() == to) return;
  for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next)
    if (ce->contact->IsTouching()) kept_.push_back({ce->contact->GetFixtureA(), ce->contact->GetFixtureB()});
  for (KeptContact& k : kept_)
    if (k.a->GetBody() == b || k.b->GetBody() == b) k.steps = 0;
  changingType_ = true;
  b->SetType(to);
  changingType_ = false;
}

bool World::rebegan(b2Fixture* a, b2Fixture* b) {
  auto it = std::find_if(kept_.begin(), kept_.end(),
                         [&](const KeptContact& k) { return (k.a == a && k.b == b) || (k.a == b && k.b == a); });
  if (it == kept_.end()) return false;
  kept_.erase(it);
  return true;
}

namespace {

enum class Pairing { touching, mayTouchNextStep, apart };

// Where Box2D stands with two elements: as its next step will find them, if it has paired
// them; apart if it has not, since it pairs overlapping elements of bodies that can meet by
// the end of a step.
Pairing pairing(b2Fixture* a, b2Fixture* b) {
  for (b2ContactEdge* ce = a->GetBody()->GetContactList(); ce; ce = ce->next) {
    b2Contact* c = ce->contact;
    if (!((c->GetFixtureA() == a && c->GetFixtureB() == b) || (c->GetFixtureA() == b && c->GetFixtureB() == a))) continue;
    if (c->IsTouching()) return Pairing::touching;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    const b2Transform& xa = fa->GetBody()->GetTransform();
    const b2Transform& xb = fb->GetBody()->GetTransform();
    // Box2D's own test of a contact's touching, on the places its next step starts from.
    bool touches;
    if (fa->IsSensor() || fb->IsSensor()) {
      touches = b2TestOverlap(fa->GetShape(), c->GetChildIndexA(), fb->GetShape(), c->GetChildIndexB(), xa, xb);
    } else {
      b2Manifold m;
      c->Evaluate(&m, xa, xb);
      touches = m.pointCount > 0;
    }
    return touches ? Pairing::mayTouchNextStep : Pairing::apart;
  }
  return Pairing::apart;
}

}  // namespace

void World::endKeptContactsApart() {
  for (auto it = kept_.begin(); it != kept_.end();) {
    ++it->steps;
    const Pairing p = pairing(it->a, it->b);
    if (p == Pairing::mayTouchNextStep && it->steps < kStepsToPairAgain) {
      ++it;
      continue;
    }
    if (p != Pairing::touching) record(ContactPhase::ended, it->a, it->b);
    it = kept_.erase(it);
  }
}

void World::endKeptContactsOf(const Body& body) {
  for (auto it = kept_.begin(); it != kept_.end();) {
    if (it->a->GetBody() != body.body_ && it->b->GetBody() != body.body_) {
      ++it;
      continue;
    }
    record(ContactPhase::ended, it->a, it->b);
    it = kept_.erase(it);
  }
}

// --- listeners --------------------------------------------------------------------

World::Listeners* World::listenersOf(const DisplayObject& obj, bool create) {
  auto it = listeners_.find(&obj);
  if (it != listeners_.end()) {
    auto live = it->second->obj.lock();
    // An entry for an object that is gone (its address may be someone else's now).
    if (live.get() != &obj || live->removed()) {
      listeners_.erase(it);
      it = listeners_.end();
    }
  }
  if (it != listeners_.end()) return it->second.get();
  if (!create || obj.removed()) return nullptr;
  auto weak = std::const_pointer_cast<DisplayObject>(obj.shared_from_this());
  auto entry = std::make_unique<Listeners>();
  entry->obj = weak;
  Listeners* raw = entry.get();
  listeners_[&obj] = std::move(entry);
  return raw;
}

const PreContactListener* World::preListenerOf(const DisplayObject* obj) const {
  if (!obj) return nullptr;
  auto it = listeners_.find(obj);
  if (it == listeners_.end() || !it->second->pre) return nullptr;
  auto live = it->second->obj.lock();
  if (live.get() != obj || live->removed()) return nullptr;
  return &it->second->pre;
}

void World::setContactListener(DisplayObject& obj, ListenerKind kind, ContactListener fn) {
  if (obj.weak_from_this().expired()) return;
  if (Listeners* l = listenersOf(obj, true)) (kind == ListenerKind::function ? l->function : l->table) = std::move(fn);
}

void World::addContactListener(DisplayObject& obj, const std::string& name, ContactListener fn) {
  if (obj.weak_from_this().expired()) return;
  Listeners* l = listenersOf(obj, true);
  if (!l) return;
  for (auto& [n, f] : l->named)
    if (n == name) {
      f = std::move(fn);
      return;
    }
  l->named.emplace_back(name, std::move(fn));
}

void World::removeContactListener(DisplayObject& obj, ListenerKind kind) {
  if (Listeners* l = listenersOf(obj, false)) (kind == ListenerKind::function ? l->function : l->table) = nullptr;
}

void World::removeContactListener(DisplayObject& obj, const std::string& name) {
  if (Listeners* l = listenersOf(obj, false))
    l->named.erase(std::remove_if(l->named.begin(), l->named.end(), [&](const auto& p) { return p.first == name; }),
                   l->named.end());
}

void World::setPreContactListener(DisplayObject& obj, PreContactListener fn) {
  if (obj.weak_from_this().expired()) return;
  if (Listeners* l = listenersOf(obj, true)) l->pre = std::move(fn);
}

// --- the frame --------------------------------------------------------------------

void World::update() {
  if (state_ != State::running) return;
  const std::shared_ptr<bool> alive = alive_;
  // What removals and type changes ended since the last step happened before it.
  if (!settle(alive)) return;
  if (state_ != State::running) return;
  busy_ = true;
  world_->Step(kStep, kVelocityIterations, kPositionIterations);
  endKeptContactsApart();
  syncObjects();
  busy_ = false;
  settle(alive);
}

void World::syncObjects() {
  for (auto& [key, b] : bodies_) {
    if (b->doomed_ || !b->object_ || b->object_->removed() || b->body_->GetType() == b2_staticBody) continue;
    const b2Vec2 p = b->body_->GetPosition();
    b->object_->setPositionFromBody(toUnits(p.x), toUnits(p.y), toDegrees(b->body_->GetAngle()));
  }
}

bool World::settle(const std::shared_ptr<bool>& alive) {
  for (int round = 0; round < kMaxSettleRounds; ++round) {
    if (events_.empty() && queue_.empty()) return true;
    std::vector<PendingEvent> events;
    events.swap(events_);
    busy_ = true;
    if (!dispatch(events, alive)) return false;
    busy_ = false;
    std::vector<std::function<void()>> ops;
    ops.swap(queue_);
    for (auto& op : ops) op();  // may end contacts: their events go round again
  }
  logLine("physics: changes made by contact listeners did not settle after " + std::to_string(kMaxSettleRounds) +
          " rounds; the rest waits for the next step");
  return true;
}

bool World::dispatch(std::vector<PendingEvent>& events, const std::shared_ptr<bool>& alive) {
  for (PendingEvent& pe : events) {
    for (int side = 0; side < 2; ++side) {
      const std::shared_ptr<DisplayObject>& self = side == 0 ? pe.a : pe.b;
      const std::shared_ptr<DisplayObject>& other = side == 0 ? pe.b : pe.a;
      if (!self || self->removed()) continue;
      if (!listenersOf(*self, false)) continue;
      ContactEvent ev;
      ev.phase = pe.phase;
      ev.self = Handle<DisplayObject>(self);
      ev.selfElement = side == 0 ? pe.elementA : pe.elementB;
      ev.other = other ? Handle<DisplayObject>(other) : Handle<DisplayObject>();
      ev.otherElement = side == 0 ? pe.elementB : pe.elementA;
      ev.otherKeep_ = other;
      bool ran = false;
      // Looked up afresh before each call: a listener may remove or replace the others.
      auto call = [&](const ContactListener& fn) {
        if (!fn || self->removed()) return;
        ContactListener copy = fn;
        ran = true;
        copy(ev);
      };
      if (Listeners* l = listenersOf(*self, false)) call(l->function);
      if (Listeners* l = listenersOf(*self, false)) call(l->table);
      std::vector<std::string> names;
      if (Listeners* l = listenersOf(*self, false))
        for (auto& [n, f] : l->named) names.push_back(n);
      for (const std::string& n : names) {
        Listeners* l = listenersOf(*self, false);
        if (!l) break;
        for (auto& [name, fn] : l->named)
          if (name == n) {
            call(fn);
            break;
          }
      }
      if (ran) {
        engine_.endOfEvent();
        if (!*alive) return false;  // the world's scene went with that event
      }
    }
  }
  return true;
}

}  // namespace engine::physics
