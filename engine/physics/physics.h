#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/display/handle.h"

class b2World;
class b2Body;
class b2Joint;
class b2Fixture;

namespace engine {
class Engine;
}

namespace engine::physics {

// Positions and sizes are content units, 30 to a metre; velocities are content units per
// second; gravity (m/s²), densities (kg/m²), impulses (N·s), frictions and bounces are
// the physics engine's own. So an impulse of (0, -30) on a 31 by 90 body of density 1
// (3.1 kg) starts it upward at about 290 units per second. y grows downward everywhere;
// rotations are degrees, clockwise on screen, like a display object's.
constexpr double unitsPerMetre = 30.0;

enum class BodyType { staticBody, dynamicBody, kinematicBody };
const char* bodyTypeName(BodyType t);  // "static", "dynamic", "kinematic"
// Reads "static", "dynamic" or "kinematic"; false for anything else.
bool bodyTypeFromName(const std::string& name, BodyType& out);

struct Point {
  double x = 0, y = 0;
};

// One element (fixture) of a body. Its coordinates are in content units relative to the
// object's position, which is its anchor point (the centre of a sprite with the default
// anchor), y down, in the object's own unscaled frame: display scale and mirroring never
// change a body. An element made as a sensor adds no mass.
struct ElementDef {
  enum class Shape { rectangle, polygon };
  Shape shape = Shape::rectangle;
  double width = 0, height = 0;     // rectangle
  double offsetX = 0, offsetY = 0;  // rectangle: its centre
  std::vector<Point> points;        // polygon: 3 to 8 corners of a convex polygon, any winding
  double density = 1, friction = 0.2, bounce = 0;
  bool sensor = false;  // the element's own flag; the whole-body switch comes back to it

  static ElementDef rect(double w, double h, double offsetX = 0, double offsetY = 0);
  static ElementDef polygon(std::vector<Point> corners);
  // The object's own box (its width and height, placed by its anchor).
  static ElementDef ownBox(const DisplayObject& obj);
  // Fluent setters for tables of elements.
  ElementDef& withMaterial(double density, double friction, double bounce);
  ElementDef& asSensor(bool on = true);
};

struct BodyDef {
  BodyType type = BodyType::dynamicBody;
  std::vector<ElementDef> elements;  // element i (1-based) is elements[i - 1]; at least one
  bool fixedRotation = false;
  bool bullet = false;  // continuous collision against other moving bodies
  double gravityScale = 1;
};

enum class ContactPhase { began, ended };
const char* contactPhaseName(ContactPhase p);  // "began", "ended"

// A contact between one element of this object's body and one element of another's,
// delivered to the listeners of `self` after the step in which it began or ended.
class ContactEvent {
 public:
  ContactPhase phase = ContactPhase::began;
  Handle<DisplayObject> self;
  int selfElement = 0;  // 1-based
  Handle<DisplayObject> other;  // reads empty when the other object has been removed
  int otherElement = 0;         // 1-based
  // The other object's fields, still readable when its removal caused this "ended".
  const Fields& otherFields() const;
  // The other object and its element, as the world fills them in: for events made by hand.
  void setOther(const std::shared_ptr<DisplayObject>& o, int element) {
    other = o;
    otherElement = element;
    otherKeep_ = o;
  }

 private:
  friend class World;
  std::shared_ptr<const DisplayObject> otherKeep_;
};
using ContactListener = std::function<void(const ContactEvent&)>;

// Asked inside the step, before a touching solid contact is resolved (never for sensors);
// calling disable() lets the two elements pass through each other for this step only.
// "began" and "ended" are still delivered for a disabled contact.
class PreContactEvent {
 public:
  Handle<DisplayObject> self;
  int selfElement = 0;
  Handle<DisplayObject> other;
  int otherElement = 0;
  double selfX = 0, selfY = 0, otherX = 0, otherY = 0;        // body positions, content units
  double selfVx = 0, selfVy = 0, otherVx = 0, otherVy = 0;    // content units per second
  double normalX = 0, normalY = 0;                            // unit normal from self toward other
  void disable() { disabled_ = true; }
  bool disabled() const { return disabled_; }

 private:
  bool disabled_ = false;
};
// Runs inside the physics step: it may read anything and call disable(); changes it
// requests of the world are queued like those of contact listeners.
using PreContactListener = std::function<void(PreContactEvent&)>;

// Each object has at most one function listener and one table listener; for every event
// the function listener runs first, then the table listener, then the named listeners in
// the order their names were first registered. Setting a slot or a name again replaces
// its listener in place, so a listener registered twice runs once.
enum class ListenerKind { function, table };

// A contact currently touching, for tests and tools.
struct TouchingContact {
  int selfElement = 0;
  Handle<DisplayObject> other;
  int otherElement = 0;
  bool sensor = false;  // either element is a sensor
};

class World;

// The body of one display object. Owned by its world; reach it through World::body or
// bodyOf and do not keep the pointer past the current event.
class Body final : public ObjectLink {
 public:
  ~Body() override;
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  World& world() const { return world_; }
  DisplayObject* object() const { return object_; }
  Handle<DisplayObject> handle() const;

  BodyType type() const;
  // Queued while the world is stepping or delivering events. The body's contacts go on:
  // one that still touches reports nothing, and one whose elements no longer meet (or whose
  // new types cannot pair) ends on the step after the change, or the one after that.
  void setType(BodyType t);

  int elementCount() const { return static_cast<int>(elements_.size()); }
  // The element's own flag as made.
  bool elementOwnSensor(int index) const;
  double elementFriction(int index) const;  // 0 for an index out of range
  // Whether the element is a sensor now (its own flag, or the whole-body switch).
  bool elementIsSensor(int index) const;
  // The element's bounds where the body stands now, content units: left, top, right, bottom.
  struct Bounds {
    double left = 0, top = 0, right = 0, bottom = 0;
  };
  Bounds elementBounds(int index) const;  // all 0 for an index out of range
  // The top of the element's outline straight above x, where the body stands now; false
  // when the element does not reach over x.
  bool elementTopAt(int index, double x, double& top) const;
  // The whole-body switch: on makes every element a sensor, off gives each element its own
  // flag back. Queued while the world is stepping or delivering events.
  void setSensor(bool on);
  bool sensorSwitch() const { return sensorSwitch_; }

  bool fixedRotation() const;
  void setFixedRotation(bool on);
  bool bullet() const;
  void setBullet(bool on);
  double gravityScale() const;
  void setGravityScale(double s);

  // Content units per second.
  Point linearVelocity() const;
  void setLinearVelocity(double vx, double vy);
  // N·s, at the centre of mass.
  void applyLinearImpulse(double ix, double iy);
  // Degrees per second, clockwise on screen.
  double angularVelocity() const;
  void setAngularVelocity(double degPerSecond);
  double mass() const;  // kg
  // Body position in content units (the object's position after each step).
  Point position() const;

  // Those a type change kept count too, until they end.
  std::vector<TouchingContact> touching() const;

  // ObjectLink: code moved the object (teleports the body) or removed it (removes the body).
  void objectMoved(DisplayObject& obj) override;
  void objectRemoved(DisplayObject& obj) override;

 private:
  friend class World;
  Body(World& world, DisplayObject& obj, std::weak_ptr<DisplayObject> weak);
  void applySensor(bool on);
  World& world_;
  DisplayObject* object_;    // null once the object has gone
  const DisplayObject* key_;  // the world's key for this body; never read through
  std::weak_ptr<DisplayObject> weak_;
  std::uint64_t serial_;
  b2Body* body_ = nullptr;
  std::vector<b2Fixture*> elements_;
  std::vector<bool> ownSensor_;
  bool sensorSwitch_ = false;
  bool doomed_ = false;  // removal queued
};

// The body of an object, whichever world it belongs to; null when it has none.
Body* bodyOf(const DisplayObject& obj);

enum class JointType { pivot, weld, distance, rope, prismatic };
const char* jointTypeName(JointType t);  // "pivot", "weld", "distance", "rope", "prismatic"
bool jointTypeFromName(const std::string& name, JointType& out);  // "revolute" reads as pivot

// Anchors are content units in the bodies' coordinates (the objects' parent, like their
// positions). pivot, weld and prismatic use anchorA as the one shared point; distance and
// rope join anchorA on A to anchorB on B.
struct JointDef {
  std::string name;  // found by it; unique in the world
  JointType type = JointType::pivot;
  Handle<DisplayObject> a, b;  // both must have bodies in this world
  Point anchorA, anchorB;
  bool collideConnected = false;
  // pivot (degrees) and prismatic (content units along the axis)
  bool limit = false;
  double lower = 0, upper = 0;
  bool motor = false;
  double motorSpeed = 0;     // degrees per second, or content units per second
  double maxMotorForce = 0;  // N·m for a pivot, N for a prismatic
  Point axis{1, 0};          // prismatic: direction of travel
  // distance: its length (0: the anchors' distance at creation); rope: the longest it gets
  double length = 0;
  // distance and weld springiness; 0 Hz is rigid
  double frequencyHz = 0, dampingRatio = 0;
};

class Joint {
 public:
  const std::string& name() const { return name_; }
  JointType type() const { return type_; }
  Handle<DisplayObject> a() const { return a_; }
  Handle<DisplayObject> b() const { return b_; }

 private:
  friend class World;
  std::string name_;
  JointType type_ = JointType::pivot;
  Handle<DisplayObject> a_, b_;
  const DisplayObject* bodyA_ = nullptr;
  const DisplayObject* bodyB_ = nullptr;
  b2Joint* joint_ = nullptr;
  bool doomed_ = false;
};

// One physics world per scene. It steps once per frame (1/60 s, 8 velocity and 3 position
// iterations) as the engine's physics frame system while it is running. After each step it
// moves every moving body's object to its body, then delivers the step's contact events in
// the order the physics engine reported them: each to the first object's listeners, then to
// the second's, with Engine::endOfEvent() after each delivery. An event goes only to an
// object that is still there. Changes asked for while the world is stepping or delivering
// (body type, sensor switch, body or object removal, new bodies and joints, start, pause,
// stop) are queued and carried out in order once the step's events are delivered; the
// "ended" events they cause are delivered right after. Events caused outside a step (an
// object removed by a timer) wait for the next step of a running world and come first.
// A type change and the sensor switch end no contact that still touches. Sensor pairs
// report like solid ones; only pairs with at least one dynamic body meet.
class World {
 public:
  enum class State { stopped, running, paused };

  explicit World(Engine& engine);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine& engine() const { return engine_; }

  // A new world is stopped. start runs it; pause keeps it from stepping and delivering
  // (code may still set positions); stop does the same and drops undelivered events.
  void start();
  void pause();
  void stop();
  State state() const { return state_; }
  bool running() const { return state_ == State::running; }

  Point gravity() const;
  void setGravity(double gx, double gy);  // m/s², (0, 9.8) by default

  // Gives the object a body at its position and rotation; the object must be held by a
  // shared_ptr. False, with the reason in *error, when the definition is unusable (no
  // element, a bad polygon) or the object already has a body (which is left unchanged).
  // Queued while the world is busy: body() then reads null until the step is over.
  bool addBody(DisplayObject& obj, const BodyDef& def, std::string* error = nullptr);
  Body* body(const DisplayObject& obj) const;
  void removeBody(DisplayObject& obj);
  std::size_t bodyCount() const { return bodies_.size(); }
  std::vector<Handle<DisplayObject>> objectsWithBodies() const;

  // Listeners belong to the object, with or without a body, and go when it is removed.
  void setContactListener(DisplayObject& obj, ListenerKind kind, ContactListener fn);
  void addContactListener(DisplayObject& obj, const std::string& name, ContactListener fn);
  void removeContactListener(DisplayObject& obj, ListenerKind kind);
  void removeContactListener(DisplayObject& obj, const std::string& name);
  void setPreContactListener(DisplayObject& obj, PreContactListener fn);  // empty fn clears
  // Told after a body's sensor switch has taken effect (so after the step when it was
  // queued). Box2D reports no contact event for it: an overlap goes on touching either way.
  void setSensorSwitchListener(std::function<void(Body&)> fn) { sensorSwitched_ = std::move(fn); }

  // False with a reason when a body is missing, the name is empty or taken. Joints go with
  // either of their bodies. Queued while the world is busy.
  bool addJoint(const JointDef& def, std::string* error = nullptr);
  Joint* joint(const std::string& name) const;
  void removeJoint(const std::string& name);
  std::size_t jointCount() const { return joints_.size(); }

  // True while stepping or delivering events (changes are queued then).
  bool busy() const { return busy_; }
  // One frame of the world: what its frame system runs.
  void update();
  // The physics engine's world underneath, read-only: for benchmarks that step a bare
  // copy of it beside the game.
  const b2World* box2d() const { return world_.get(); }

 private:
  friend class Body;
  struct Listeners;
  struct PendingEvent;
  struct KeptContact;
  class Callbacks;

  void defer(std::function<void()> op);
  // Runs op on the body now, or after the step while the world is busy (or locked).
  void deferFor(Body* b, std::function<void(Body&)> op);
  void whenUnlocked(Body* b, std::function<void(Body&)> op);
  Body* liveBody(const DisplayObject* key, std::uint64_t serial) const;
  bool settle(const std::shared_ptr<bool>& alive);
  bool dispatch(std::vector<PendingEvent>& events, const std::shared_ptr<bool>& alive);
  void syncObjects();
  void removeBodyOf(const DisplayObject* key);
  void destroyBody(Body* body);
  bool createBody(DisplayObject& obj, const BodyDef& def);
  bool createJoint(const JointDef& def, std::string* error);
  void destroyJoint(const std::string& name);
  void destroyJointsOf(Body* body);
  void record(ContactPhase phase, b2Fixture* a, b2Fixture* b);
  // A type change, with the contacts it takes from Box2D kept (world_contacts.cpp).
  void changeType(Body& body, BodyType type);
  bool rebegan(b2Fixture* a, b2Fixture* b);
  void endKeptContactsApart();
  void endKeptContactsOf(const Body& body);
  Listeners* listenersOf(const DisplayObject& obj, bool create);
  const PreContactListener* preListenerOf(const DisplayObject* obj) const;

  Engine& engine_;
  std::unique_ptr<Callbacks> callbacks_;
  std::unique_ptr<b2World> world_;
  std::uint64_t frameSystem_ = 0;
  std::uint64_t nextSerial_ = 0;
  State state_ = State::stopped;
  bool busy_ = false;
  std::shared_ptr<bool> alive_;
  std::map<const DisplayObject*, std::unique_ptr<Body>> bodies_;
  std::map<const DisplayObject*, std::unique_ptr<Listeners>> listeners_;
  std::map<std::string, std::unique_ptr<Joint>> joints_;
  std::vector<PendingEvent> events_;
  std::vector<KeptContact> kept_;
  bool changingType_ = false;
  std::vector<std::function<void()>> queue_;
  std::function<void(Body&)> sensorSwitched_;
};

}  // namespace engine::physics
