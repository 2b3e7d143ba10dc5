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

// Box2D's callbacks: contacts are recorded during the step and delivered after it.
class World::Callbacks : public b2ContactListener, public b2DestructionListener {
 public:
  explicit Callbacks(World& w) : w_(w) {}

  void BeginContact(b2Contact* c) override { record(c, ContactPhase::began); }
  void EndContact(b2Contact* c) override { record(c, ContactPhase::ended); }
  void PreSolve(b2Contact* c, const b2Manifold*) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}

 private:
  void record(b2Contact* c, ContactPhase phase);
  World& w_;
};

}  // namespace engine::physics
