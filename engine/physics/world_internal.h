// What the world's source files share: unit conversion between content units and Box2D's
// metres, and the world's inner records. Not part of the engine's interface.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <string>

#include "engine/physics/physics.h"

namespace engine::physics::detail {

constexpr double kPi = 3.14159265358979323846;
inline float toMetres(double units) { return static_cast<float>(units / unitsPerMetre); }
inline double toUnits(float metres) { return static_cast<double>(metres) * unitsPerMetre; }
inline float toRadians(double deg) { return static_cast<float>(deg * kPi / 180.0); }
inline double toDegrees(float rad) { return static_cast<double>(rad) * 180.0 / kPi; }

inline b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::staticBody: return b2_staticBody;
    case BodyType::kinematicBody: return b2_kinematicBody;
    case BodyType::dynamicBody: return b2_dynamicBody;
  }
  return b2_dynamicBody;
}

inline Body* bodyFromB2(b2Body* b) { return reinterpret_cast<Body*>(b->GetUserData().pointer); }
inline int elementFromB2(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer); }

inline void fail(std::string* error, const std::string& why) {
  if (error) *error = why;
}

}  // namespace engine::physics::detail

namespace engine::physics {

struct World::Listeners {
  std::weak_ptr<DisplayObject> obj;
  ContactListener function, table;
  std::vector<std::pair<std::string, ContactListener>> named;
  PreContactListener pre;
};

struct World::PendingEvent {
  ContactPhase phase = ContactPhase::began;
  std::shared_ptr<DisplayObject> a, b;  // null for an object already being destroyed
  int elementA = 0, elementB = 0;
};

// A touching contact that Box2D dropped when one of its bodies changed type. Box2D pairs the
// two elements anew a step or two later; until then the contact goes on touching, so its
// second "began" is swallowed, and it ends only if they turn out no longer to meet.
struct World::KeptContact {
  b2Fixture* a = nullptr;
  b2Fixture* b = nullptr;  // in Box2D's order
  int steps = 0;           // taken since the latest type change of either body
};

// Box2D's callbacks: contacts are recorded during the step and delivered after it.
class World::Callbacks : public b2ContactListener, public b2DestructionListener {
 public:
  explicit Callbacks(World& w) : w_(w) {}

  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;
  void PreSolve(b2Contact* c, const b2Manifold*) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}

 private:
  World& w_;
};

}  // namespace engine::physics
