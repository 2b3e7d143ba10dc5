#include "bench/mirror_world.h"

#include <cmath>
#include <unordered_set>

namespace bench {

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

int fixtureCount(const b2Body& b) {
  int n = 0;
  for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

bool differs(const b2Vec2& a, const b2Vec2& b) { return a.x != b.x || a.y != b.y; }

}  // namespace

MirrorWorld::MirrorWorld() : world_(b2Vec2(0.0f, 9.8f)) { world_.SetAllowSleeping(false); }

b2Body* MirrorWorld::copyBody(const b2Body& s) {
  b2BodyDef def;
  def.type = s.GetType();
  def.position = s.GetPosition();
  def.angle = s.GetAngle();
  def.linearVelocity = s.GetLinearVelocity();
  def.angularVelocity = s.GetAngularVelocity();
  def.linearDamping = s.GetLinearDamping();
  def.angularDamping = s.GetAngularDamping();
  def.fixedRotation = s.IsFixedRotation();
  def.bullet = s.IsBullet();
  def.enabled = s.IsEnabled();
  def.gravityScale = s.GetGravityScale();
  def.allowSleep = false;
  b2Body* b = world_.CreateBody(&def);
  for (const b2Fixture* f = s.GetFixtureList(); f; f = f->GetNext()) {
    b2FixtureDef fd;
    fd.shape = f->GetShape();  // cloned by CreateFixture
    fd.density = f->GetDensity();
    fd.friction = f->GetFriction();
    fd.restitution = f->GetRestitution();
    fd.isSensor = f->IsSensor();
    fd.filter = f->GetFilterData();
    b->CreateFixture(&fd);
  }
  if (s.GetType() == b2_dynamicBody) {
    b2MassData m;
    s.GetMassData(&m);
    b->SetMassData(&m);
  }
  return b;
}

void MirrorWorld::sync(const b2Body& s, Copy& copy) {
  b2Body& c = *copy.body;
  const b2Vec2 d = s.GetPosition() - c.GetPosition();
  const float turn = s.GetAngle() - c.GetAngle();
  const bool moved = d.x != 0 || d.y != 0 || turn != 0;
  // What the game moves by hand (a body on a path is put at its next point each frame), a
  // game on bare Box2D would move by velocity: the copy becomes kinematic and gets the
  // velocity that brings it there in its next step, one frame behind, so the yardstick pays
  // for moving it through the broad phase as the game does.
  if (s.GetType() != b2_dynamicBody && moved) copy.driven = true;
  const b2BodyType type = s.GetType() == b2_dynamicBody ? b2_dynamicBody : copy.driven ? b2_kinematicBody : s.GetType();
  if (c.GetType() != type) c.SetType(type);
  if (c.IsEnabled() != s.IsEnabled()) c.SetEnabled(s.IsEnabled());
  b2Fixture* cf = c.GetFixtureList();
  for (const b2Fixture* sf = s.GetFixtureList(); sf && cf; sf = sf->GetNext(), cf = cf->GetNext())
    if (cf->IsSensor() != sf->IsSensor()) cf->SetSensor(sf->IsSensor());
  if (type == b2_dynamicBody) {
    // Moved by the step in both worlds; only a body the game put somewhere else is moved.
    if (moved) c.SetTransform(s.GetPosition(), s.GetAngle());
    if (differs(c.GetLinearVelocity(), s.GetLinearVelocity())) c.SetLinearVelocity(s.GetLinearVelocity());
    if (c.GetAngularVelocity() != s.GetAngularVelocity()) c.SetAngularVelocity(s.GetAngularVelocity());
  } else if (type == b2_kinematicBody) {
    const b2Vec2 v = s.GetLinearVelocity() + (1.0f / kStep) * d;
    const float w = s.GetAngularVelocity() + turn / kStep;
    if (differs(c.GetLinearVelocity(), v)) c.SetLinearVelocity(v);
    if (c.GetAngularVelocity() != w) c.SetAngularVelocity(w);
  }
  if (c.GetGravityScale() != s.GetGravityScale()) c.SetGravityScale(s.GetGravityScale());
  if (c.IsFixedRotation() != s.IsFixedRotation()) c.SetFixedRotation(s.IsFixedRotation());
  if (c.IsBullet() != s.IsBullet()) c.SetBullet(s.IsBullet());
}

void MirrorWorld::follow(const b2World& source) {
  if (world_.GetGravity().x != source.GetGravity().x || world_.GetGravity().y != source.GetGravity().y)
    world_.SetGravity(source.GetGravity());
  std::unordered_set<const b2Body*> present;
  for (const b2Body* s = source.GetBodyList(); s; s = s->GetNext()) {
    present.insert(s);
    auto it = copies_.find(s);
    // A body made where a removed one was, or given other elements: copied afresh.
    if (it != copies_.end() && it->second.fixtures != fixtureCount(*s)) {
      world_.DestroyBody(it->second.body);
      copies_.erase(it);
      it = copies_.end();
    }
    if (it == copies_.end()) {
      copies_[s] = Copy{copyBody(*s), fixtureCount(*s), false};
      continue;
    }
    sync(*s, it->second);
  }
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    world_.DestroyBody(it->second.body);
    it = copies_.erase(it);
  }
}

void MirrorWorld::step() { world_.Step(kStep, kVelocityIterations, kPositionIterations); }

}  // namespace bench
