// Joints: made by name between two bodies of the world, and gone with either body.
#include <box2d/box2d.h>

#include "engine/physics/physics.h"
#include "engine/physics/world_internal.h"

namespace engine::physics {

using namespace detail;

// Refuses a bad request at once, so the caller gets the reason. When busy_ is set, true means only
// that the request was queued: a later failure in createJoint goes unreported. For example, of two
// joints queued under one name, both calls return true and only the first is made. A doomed joint
// holds its name until the queue has run.
bool World::addJoint(const JointDef& def, std::string* error) {
  if (def.name.empty()) {
    fail(error, "a joint needs a name");
    return false;
  }
  if (joints_.count(def.name)) {
    fail(error, "a joint named \"" + def.name + "\" exists");
    return false;
  }
  auto a = def.a.lock(), b = def.b.lock();
  if (!a || !b || !body(*a) || !body(*b)) {
    fail(error, "joint \"" + def.name + "\": both objects need bodies in this world");
    return false;
  }
  if (a == b) {
    fail(error, "joint \"" + def.name + "\" joins a body to itself");
    return false;
  }
  // busy_ covers both the Box2D step, when the world is locked and cannot create joints, and the
  // delivery of events. settle() clears it before running the queue.
  if (!busy_) return createJoint(def, error);
  queue_.push_back([this, def] { createJoint(def, nullptr); });
  return true;
}

// Looks everything up again, because a queued request may run after a body has gone or the name
// has been taken.
bool World::createJoint(const JointDef& def, std::string* error) {
  auto a = def.a.lock(), b = def.b.lock();
  Body* ba = a ? body(*a) : nullptr;
  Body* bb = b ? body(*b) : nullptr;
  if (!ba || !bb || joints_.count(def.name)) {
    fail(error, "joint \"" + def.name + "\" cannot be made");
    return false;
  }
  b2Body* A = ba->body_;
  b2Body* B = bb->body_;
  // Box2D's Initialize takes anchors in world coordinates and fixes them to the bodies as they are
  // placed now. Only distance and rope joints use anchorB.
  const b2Vec2 pa(toMetres(def.anchorA.x), toMetres(def.anchorA.y));
  const b2Vec2 pb(toMetres(def.anchorB.x), toMetres(def.anchorB.y));
  b2Joint* made = nullptr;
  switch (def.type) {
    case JointType::pivot: {
      b2RevoluteJointDef jd;
      jd.Initialize(A, B, pa);
      jd.collideConnected = def.collideConnected;
      // Limits are measured from the bodies' relative angle at creation, which counts as 0.
      jd.enableLimit = def.limit;
      jd.lowerAngle = toRadians(def.lower);
      jd.upperAngle = toRadians(def.upper);
      jd.enableMotor = def.motor;
      jd.motorSpeed = toRadians(def.motorSpeed);
      jd.maxMotorTorque = static_cast<float>(def.maxMotorForce);
      made = world_->CreateJoint(&jd);
      break;
    }
    case JointType::weld: {
      b2WeldJointDef jd;
      jd.Initialize(A, B, pa);
      jd.collideConnected = def.collideConnected;
      // With no frequency the stiffness stays 0, which Box2D treats as a rigid weld.
      if (def.frequencyHz > 0)
        b2AngularStiffness(jd.stiffness, jd.damping, static_cast<float>(def.frequencyHz),
                           static_cast<float>(def.dampingRatio), A, B);
      made = world_->CreateJoint(&jd);
      break;
    }
    case JointType::distance:
    case JointType::rope: {
      b2DistanceJointDef jd;
      jd.Initialize(A, B, pa, pb);
      jd.collideConnected = def.collideConnected;
      // Without a positive length, the anchors' present distance from Initialize stands.
      if (def.length > 0) jd.length = toMetres(def.length);
      jd.length = std::max(jd.length, b2_linearSlop);
      if (def.type == JointType::rope) {
        // Slack below its length, taut at it.
        jd.minLength = 0;
        jd.maxLength = jd.length;
      } else if (def.frequencyHz > 0) {
        b2LinearStiffness(jd.stiffness, jd.damping, static_cast<float>(def.frequencyHz),
                          static_cast<float>(def.dampingRatio), A, B);
        // Box2D applies the spring only when minLength is below maxLength, so the range is opened
        // wide.
        jd.minLength = 0;
        jd.maxLength = b2_maxFloat;
      } else {
        jd.minLength = jd.maxLength = jd.length;
      }
      made = world_->CreateJoint(&jd);
      break;
    }
    case JointType::prismatic: {
      b2Vec2 axis(static_cast<float>(def.axis.x), static_cast<float>(def.axis.y));
      // A direction needs no unit conversion: (3, 4) becomes (0.6, 0.8), and a zero axis falls
      // back to x.
      if (axis.Normalize() < b2_epsilon) axis.Set(1, 0);
      b2PrismaticJointDef jd;
      jd.Initialize(A, B, pa, axis);
      jd.collideConnected = def.collideConnected;
      jd.enableLimit = def.limit;
      jd.lowerTranslation = toMetres(def.lower);
      jd.upperTranslation = toMetres(def.upper);
      jd.enableMotor = def.motor;
      jd.motorSpeed = toMetres(def.motorSpeed);
      jd.maxMotorForce = static_cast<float>(def.maxMotorForce);
      made = world_->CreateJoint(&jd);
      break;
    }
  }
  auto j = std::make_unique<Joint>();
  j->name_ = def.name;
  j->type_ = def.type;
  j->a_ = def.a;
  j->b_ = def.b;
  j->joint_ = made;
  // The keys let destroyJointsOf find the joint without locking either object.
  j->bodyA_ = ba->key_;
  j->bodyB_ = bb->key_;
  joints_[def.name] = std::move(j);
  return true;
}

// A doomed joint reads as absent, though it stays in Box2D until the queue runs.
Joint* World::joint(const std::string& name) const {
  auto it = joints_.find(name);
  return (it == joints_.end() || it->second->doomed_) ? nullptr : it->second.get();
}

void World::removeJoint(const std::string& name) {
  auto it = joints_.find(name);
  if (it == joints_.end() || it->second->doomed_) return;
  if (!busy_) {
    destroyJoint(name);
    return;
  }
  it->second->doomed_ = true;
  Joint* j = it->second.get();
  // By the time this runs the name may be gone or belong to a newer joint, hence the pointer
  // comparison.
  queue_.push_back([this, name, j] {
    auto it = joints_.find(name);
    if (it != joints_.end() && it->second.get() == j) destroyJoint(name);
  });
}

void World::destroyJoint(const std::string& name) {
  auto it = joints_.find(name);
  if (it == joints_.end()) return;
  // joint_ is null once Box2D has destroyed the joint along with a body (see SayGoodbye); it must
  // not be destroyed twice.
  if (it->second->joint_) world_->DestroyJoint(it->second->joint_);
  joints_.erase(it);
}

void World::destroyJointsOf(Body* b) {
  // Names are collected first, since destroyJoint erases from the map being walked.
  std::vector<std::string> names;
  for (auto& [name, j] : joints_)
    if (j->bodyA_ == b->key_ || j->bodyB_ == b->key_) names.push_back(name);
  for (const std::string& n : names) destroyJoint(n);
}

}  // namespace engine::physics
