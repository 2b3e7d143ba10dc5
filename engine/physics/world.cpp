/*
 * Checks body definitions, builds Box2D bodies and fixtures from them and keeps each body tied to
 * its display object until either goes. Definitions are checked before anything is built or
 * queued, so a caller hears of errors at once. Changes to the set of bodies, their types and
 * sensor switches wait in a queue while the world is busy; plain motion settings wait only while
 * Box2D is locked inside its step. Queued work finds its body again by object address and serial,
 * since the body may have gone or been replaced meanwhile.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/world_internal.h"

namespace engine::physics {

using namespace detail;

namespace {

BodyType fromB2(b2BodyType t) {
  switch (t) {
    case b2_staticBody: return BodyType::staticBody;
    case b2_kinematicBody: return BodyType::kinematicBody;
    case b2_dynamicBody: return BodyType::dynamicBody;
  }
  return BodyType::dynamicBody;
}

// Twice the signed area of the triangle o, a, b, so the sign tells which way the path turns at a:
// (0,0), (1,0), (0,1) gives 1, and swapping a and b gives -1. Worked in doubles to keep the float
// coordinates' precision.
double cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
  return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
         (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Signed area, whose sign follows the winding: the unit square (0,0), (1,0), (1,1), (0,1) sums to
// 2 and gives 1, and the same corners backwards give -1. Callers that accept either winding must
// take the absolute value.
double shoelace(const std::vector<b2Vec2>& p) {
  double a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const b2Vec2& u = p[i];
    const b2Vec2& v = p[(i + 1) % p.size()];
    a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
  }
  return a / 2;
}

// Box2D quietly replaces a polygon it cannot use by a 2 m box, so every shape is checked
// here first. A convex polygon's own area equals its hull's; a concave or self-crossing
// one's does not.
bool polygonToB2(const std::vector<Point>& corners, b2PolygonShape& out, std::string& why) {
  if (corners.size() < 3 || corners.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) {
    why = "a polygon needs 3 to " + std::to_string(b2_maxPolygonVertices) + " corners, not " +
          std::to_string(corners.size());
    return false;
  }
  std::vector<b2Vec2> pts;
  for (const Point& c : corners) {
    // NaN compares false with everything, so it would slip past the distance test below and break
    // the ordering the sort relies on.
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) {
      why = "a polygon corner is not a number";
      return false;
    }
    pts.emplace_back(toMetres(c.x), toMetres(c.y));
  }
  for (std::size_t i = 0; i < pts.size(); ++i)
    for (std::size_t j = i + 1; j < pts.size(); ++j)
      if (b2DistanceSquared(pts[i], pts[j]) < b2_linearSlop * b2_linearSlop) {
        why = "two polygon corners coincide";
        return false;
      }
  // The hull is built from a sorted copy, because the convexity test further down needs the
  // corners in the order given.
  std::vector<b2Vec2> sorted = pts;
  std::sort(sorted.begin(), sorted.end(),
            [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<b2Vec2> hull(2 * sorted.size());
  std::size_t k = 0;
  // First half of the hull, left to right. A point is popped when the path through it to p turns
  // the wrong way or runs straight on, so corners in the middle of a straight edge are dropped as
  // well.
  for (const b2Vec2& p : sorted) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // Second half, right to left, starting at the last point but one because the last is already in
  // place. The limit t keeps this pass from popping points of the first half.
  for (std::size_t i = sorted.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
    hull[k++] = sorted[i];
  }
  // The second pass ends on the point the first began with, so the repeated last entry is cut off.
  hull.resize(k > 0 ? k - 1 : 0);
  const double hullArea = hull.size() >= 3 ? shoelace(hull) : 0;
  // Corners all on one line leave fewer than three hull points; the area limit also refuses
  // slivers.
  if (hull.size() < 3 || hullArea < 4 * b2_linearSlop * b2_linearSlop) {
    why = "a polygon has no area";
    return false;
  }
  // The tolerance absorbs rounding and grows with areas above 1 m². For example (0,0), (60,0),
  // (60,60), (30,15) covers 1.5 m² while its hull covers 2 m², so it is refused. A spare corner on
  // a straight edge changes neither area and passes.
  if (std::fabs(std::fabs(shoelace(pts)) - hullArea) > 1e-6 * std::max(1.0, hullArea)) {
    why = "a polygon is not convex";
    return false;
  }
  // The hull goes in rather than the given corners, so either winding works and spare corners on
  // an edge are gone.
  out.Set(hull.data(), static_cast<int32>(hull.size()));
  return true;
}

bool elementToB2(const ElementDef& e, b2PolygonShape& out, std::string& why) {
  if (e.shape == ElementDef::Shape::polygon) return polygonToB2(e.points, out, why);
  // The limit keeps both sides at two slops or more. With Box2D's default slop of 0.005 m that is
  // 0.01 m, or 0.3 units. A negative size fails the same test.
  if (!std::isfinite(e.width) || !std::isfinite(e.height) || !std::isfinite(e.offsetX) ||
      !std::isfinite(e.offsetY) || toMetres(e.width) < 2 * b2_linearSlop ||
      toMetres(e.height) < 2 * b2_linearSlop) {
    why = "a rectangle needs a width and height of at least " +
          std::to_string(2 * b2_linearSlop * unitsPerMetre) + " units";
    return false;
  }
  // SetAsBox takes half sizes, so a 60 by 30 rectangle passes 1 and 0.5 metres.
  out.SetAsBox(toMetres(e.width / 2), toMetres(e.height / 2), b2Vec2(toMetres(e.offsetX), toMetres(e.offsetY)),
               0);
  return true;
}

bool checkDef(const BodyDef& def, std::string& why) {
  if (def.elements.empty()) {
    why = "a body needs at least one element";
    return false;
  }
  for (std::size_t i = 0; i < def.elements.size(); ++i) {
    // The shape is built only to test it and then thrown away; createBody builds it again and
    // relies on this check having passed.
    b2PolygonShape s;
    if (!elementToB2(def.elements[i], s, why)) {
      // Counted from 1, like the element numbers used everywhere else.
      why = "element " + std::to_string(i + 1) + ": " + why;
      return false;
    }
  }
  return true;
}
}  // namespace

// --- names ------------------------------------------------------------------------

const char* bodyTypeName(BodyType t) {
  switch (t) {
    case BodyType::staticBody: return "static";
    case BodyType::dynamicBody: return "dynamic";
    case BodyType::kinematicBody: return "kinematic";
  }
  return "?";
}

bool bodyTypeFromName(const std::string& name, BodyType& out) {
  // Compares against bodyTypeName, so the two directions can't drift apart. A failed lookup leaves
  // out as it was.
  for (BodyType t : {BodyType::staticBody, BodyType::dynamicBody, BodyType::kinematicBody})
    if (name == bodyTypeName(t)) {
      out = t;
      return true;
    }
  return false;
}

const char* contactPhaseName(ContactPhase p) { return p == ContactPhase::began ? "began" : "ended"; }

const char* jointTypeName(JointType t) {
  switch (t) {
    case JointType::pivot: return "pivot";
    case JointType::weld: return "weld";
    case JointType::distance: return "distance";
    case JointType::rope: return "rope";
    case JointType::prismatic: return "prismatic";
  }
  return "?";
}

bool jointTypeFromName(const std::string& name, JointType& out) {
  // An alias for reading only: a joint read as "revolute" is named "pivot" by jointTypeName.
  if (name == "revolute") {
    out = JointType::pivot;
    return true;
  }
  for (JointType t : {JointType::pivot, JointType::weld, JointType::distance, JointType::rope, JointType::prismatic})
    if (name == jointTypeName(t)) {
      out = t;
      return true;
    }
  return false;
}

// --- elements ---------------------------------------------------------------------

ElementDef ElementDef::rect(double w, double h, double ox, double oy) {
  ElementDef e;
  e.width = w;
  e.height = h;
  e.offsetX = ox;
  e.offsetY = oy;
  return e;
}

ElementDef ElementDef::polygon(std::vector<Point> corners) {
  ElementDef e;
  e.shape = Shape::polygon;
  e.points = std::move(corners);
  return e;
}

ElementDef ElementDef::ownBox(const DisplayObject& obj) {
  const double w = obj.width(), h = obj.height();
  // The offset runs from the anchor to the box's centre. A 40 by 20 object anchored at (0, 0) gets
  // (20, 10), one anchored at (0.5, 0.5) gets (0, 0), and one at (1, 1) gets (-20, -10).
  return rect(w, h, (0.5 - obj.anchorX()) * w, (0.5 - obj.anchorY()) * h);
}

ElementDef& ElementDef::withMaterial(double d, double f, double b) {
  density = d;
  friction = f;
  bounce = b;
  return *this;
}

ElementDef& ElementDef::asSensor(bool on) {
  sensor = on;
  return *this;
}

const Fields& ContactEvent::otherFields() const {
  // Static, so the returned reference stays valid when the event has no other object.
  static const Fields empty;
  return otherKeep_ ? otherKeep_->fields() : empty;
}

// --- Body -------------------------------------------------------------------------

Body::Body(World& world, DisplayObject& obj, std::weak_ptr<DisplayObject> weak)
    : world_(world), object_(&obj), key_(&obj), weak_(std::move(weak)), serial_(++world.nextSerial_) {}

Body::~Body() {
  // Clears the link only if it still points here, so a link set by someone else is left alone.
  if (object_ && object_->link() == this) object_->setLink(nullptr);
}

Handle<DisplayObject> Body::handle() const { return Handle<DisplayObject>(weak_.lock()); }

BodyType Body::type() const { return fromB2(body_->GetType()); }

void Body::setType(BodyType t) {
  // Goes through deferFor, so type() keeps giving the old type until the queued change has run.
  world_.deferFor(this, [t](Body& b) { b.world_.changeType(b, t); });
}

bool Body::elementOwnSensor(int index) const {
  if (index < 1 || index > elementCount()) return false;
  return ownSensor_[static_cast<std::size_t>(index - 1)];
}

double Body::elementFriction(int index) const {
  if (index < 1 || index > elementCount()) return 0;
  return elements_[static_cast<std::size_t>(index - 1)]->GetFriction();
}

bool Body::elementIsSensor(int index) const {
  if (index < 1 || index > elementCount()) return false;
  return elements_[static_cast<std::size_t>(index - 1)]->IsSensor();
}

Body::Bounds Body::elementBounds(int index) const {
  if (index < 1 || index > elementCount()) return {};
  b2AABB box;
  const b2Fixture* f = elements_[static_cast<std::size_t>(index - 1)];
  // The box is aligned to the axes, so a rotated element's bounds are wider than its outline.
  // Box2D also adds its polygon skin on each side, two slops or 0.3 units by default.
  f->GetShape()->ComputeAABB(&box, body_->GetTransform(), 0);
  return {toUnits(box.lowerBound.x), toUnits(box.lowerBound.y), toUnits(box.upperBound.x), toUnits(box.upperBound.y)};
}

bool Body::elementTopAt(int index, double x, double& top) const {
  const Bounds b = elementBounds(index);
  // The index is tested again because elementBounds answers a bad one with zeros, which x = 0
  // would pass.
  if (index < 1 || index > elementCount() || x < b.left || x > b.right) return false;
  b2RayCastInput in;
  // The ray starts one unit above the bounds, since Box2D reports no hit for a ray that begins
  // inside a polygon. It can still miss when x lies only over the skin at the sides, and the
  // answer is then false.
  in.p1.Set(toMetres(x), toMetres(b.top - 1));
  in.p2.Set(toMetres(x), toMetres(b.bottom + 1));
  in.maxFraction = 1;
  b2RayCastOutput out;
  if (!elements_[static_cast<std::size_t>(index - 1)]->RayCast(&out, in, 0)) return false;
  // The fraction is of the whole ray, which is two units longer than the bounds. With top 100 and
  // bottom 130 the ray runs 32 units from 99, so a fraction of 0.0625 gives 101.
  top = b.top - 1 + (b.bottom - b.top + 2) * static_cast<double>(out.fraction);
  return true;
}

void Body::setSensor(bool on) {
  world_.deferFor(this, [on](Body& b) { b.applySensor(on); });
}

void Body::applySensor(bool on) {
  sensorSwitch_ = on;
  // With the switch on every element is a sensor; off brings back each one's own flag, which the
  // switch never overwrites.
  for (std::size_t i = 0; i < elements_.size(); ++i) elements_[i]->SetSensor(on || ownSensor_[i]);
  if (world_.sensorSwitched_) {
    auto told = world_.sensorSwitched_;  // it may replace itself
    // Kept as the last step: the listener gets the body itself and may ask for its removal, so
    // nothing here reads the body afterwards.
    told(*this);
  }
}

bool Body::fixedRotation() const { return body_->IsFixedRotation(); }
void Body::setFixedRotation(bool on) {
  // Box2D also recomputes the mass data and zeroes the angular velocity when this flag changes.
  world_.whenUnlocked(this, [on](Body& b) { b.body_->SetFixedRotation(on); });
}
bool Body::bullet() const { return body_->IsBullet(); }
void Body::setBullet(bool on) {
  world_.whenUnlocked(this, [on](Body& b) { b.body_->SetBullet(on); });
}
double Body::gravityScale() const { return body_->GetGravityScale(); }
void Body::setGravityScale(double s) {
  world_.whenUnlocked(this, [s](Body& b) { b.body_->SetGravityScale(static_cast<float>(s)); });
}

Point Body::linearVelocity() const {
  const b2Vec2 v = body_->GetLinearVelocity();
  return {toUnits(v.x), toUnits(v.y)};
}

void Body::setLinearVelocity(double vx, double vy) {
  world_.whenUnlocked(this, [vx, vy](Body& b) { b.body_->SetLinearVelocity(b2Vec2(toMetres(vx), toMetres(vy))); });
}

void Body::applyLinearImpulse(double ix, double iy) {
  world_.whenUnlocked(this, [ix, iy](Body& b) {
    // The impulse is already in N·s, so unlike a velocity it isn't converted to metres. Box2D
    // ignores it on a body that isn't dynamic.
    b.body_->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(ix), static_cast<float>(iy)), true);
  });
}

double Body::angularVelocity() const { return toDegrees(body_->GetAngularVelocity()); }

void Body::setAngularVelocity(double deg) {
  world_.whenUnlocked(this, [deg](Body& b) { b.body_->SetAngularVelocity(toRadians(deg)); });
}

double Body::mass() const { return body_->GetMass(); }

Point Body::position() const {
  const b2Vec2 p = body_->GetPosition();
  return {toUnits(p.x), toUnits(p.y)};
}

std::vector<TouchingContact> Body::touching() const {
  std::vector<TouchingContact> out;
  // Puts the pair in order from this body's side, as Box2D may hold it as either A or B.
  auto add = [&](b2Fixture* a, b2Fixture* b) {
    const bool selfIsA = a->GetBody() == body_;
    b2Fixture* fs = selfIsA ? a : b;
    b2Fixture* fo = selfIsA ? b : a;
    TouchingContact t;
    t.selfElement = elementFromB2(fs);
    t.otherElement = elementFromB2(fo);
    t.other = bodyFromB2(fo->GetBody())->handle();
    t.sensor = fs->IsSensor() || fo->IsSensor();
    out.push_back(std::move(t));
  };
  // Box2D's list also holds pairs whose boxes merely overlap, hence the IsTouching test.
  for (b2ContactEdge* ce = body_->GetContactList(); ce; ce = ce->next)
    if (ce->contact->IsTouching()) add(ce->contact->GetFixtureA(), ce->contact->GetFixtureB());
  // Contacts kept through a type change are held by the world in kept_, so this body's are picked
  // out of there.
  for (const auto& k : world_.kept_)
    if (k.a->GetBody() == body_ || k.b->GetBody() == body_) add(k.a, k.b);
  return out;
}

void Body::objectMoved(DisplayObject& obj) {
  if (doomed_ || &obj != object_) return;
  // Read now and captured by value, because the step may move the object again before a queued
  // teleport runs.
  const double x = obj.x(), y = obj.y(), rotation = obj.rotation();
  world_.whenUnlocked(this, [x, y, rotation](Body& b) {
    // A teleport: Box2D keeps the velocity and finds the new contacts on the next step.
    b.body_->SetTransform(b2Vec2(toMetres(x), toMetres(y)), toRadians(rotation));
    b.body_->SetAwake(true);
    // Asked inside the step, it comes after the step moved the object back to the body.
    if (b.object_) b.object_->setPositionFromBody(x, y, rotation);
  });
}

void Body::objectRemoved(DisplayObject& obj) {
  if (&obj != object_) return;
  // The object may be in its destructor: forget it now, whenever the body goes.
  if (obj.link() == this) obj.setLink(nullptr);
  // Cleared before the removal below, so destroyBody can't reach into an object that is being
  // destroyed. From here on key_ serves only as a map key.
  object_ = nullptr;
  world_.listeners_.erase(key_);
  world_.removeBodyOf(key_);
}

Body* bodyOf(const DisplayObject& obj) {
  // The link may belong to something other than a body, hence the cast. Asking the world again
  // makes a body whose removal is queued read as null.
  auto* b = dynamic_cast<Body*>(obj.link());
  return b ? b->world().body(obj) : nullptr;
}

// --- World ------------------------------------------------------------------------

World::World(Engine& engine)
    : engine_(engine),
      callbacks_(std::make_unique<Callbacks>(*this)),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, 9.8f))),
      alive_(std::make_shared<bool>(true)) {
  // One Callbacks object serves as both listeners. Box2D keeps the bare pointer, so callbacks_ has
  // to live as long as world_.
  world_->SetContactListener(callbacks_.get());
  world_->SetDestructionListener(callbacks_.get());
  // Sleeping bodies stop reporting contacts with bodies the game teleports; the worlds
  // are small, so nothing sleeps.
  world_->SetAllowSleeping(false);
  frameSystem_ = engine_.addFrameSystem(frame_order::physics, [this] { update(); });
}

World::~World() {
  *alive_ = false;
  // The frame system captured this, so it goes before anything it uses.
  engine_.removeFrameSystem(frameSystem_);
  // Links are cut before any body is freed, so no surviving object is left pointing at a deleted
  // one.
  for (auto& [key, b] : bodies_)
    if (b->object_ && b->object_->link() == b.get()) b->object_->setLink(nullptr);
  joints_.clear();
  world_.reset();  // frees every body and joint without calling back
  // Comes after the Box2D world is gone, which works because Body's destructor never touches
  // body_.
  bodies_.clear();
  listeners_.clear();
  events_.clear();
  kept_.clear();
  queue_.clear();
}

void World::start() {
  // While the world is busy the state changes only once the queue runs, so state() still gives the
  // old one until then.
  defer([this] { state_ = State::running; });
}

void World::pause() {
  defer([this] {
    // Only a running world can pause; a stopped one stays stopped.
    if (state_ == State::running) state_ = State::paused;
  });
}

void World::stop() {
  defer([this] {
    state_ = State::stopped;
    // Runs together with the state change, so a queued stop also drops events recorded between the
    // request and its turn.
    events_.clear();
  });
}

Point World::gravity() const {
  const b2Vec2 g = world_->GetGravity();
  // Gravity stays in m/s² both ways, without the 30 units per metre used for velocities.
  return {g.x, g.y};
}

void World::setGravity(double gx, double gy) { world_->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy))); }

void World::defer(std::function<void()> op) {
  // An op put in the queue reports nothing back to its caller, so anything that can be refused has
  // to be checked before it gets here.
  if (busy_)
    queue_.push_back(std::move(op));
  else
    op();
}

void World::deferFor(Body* b, std::function<void(Body&)> op) {
  // Key and serial are captured instead of the pointer, which may dangle by the time the op runs.
  // If body 4 is destroyed and the same object gets body 5, an op meant for 4 finds serial 5 and
  // does nothing.
  const DisplayObject* key = b->key_;
  const std::uint64_t serial = b->serial_;
  defer([this, key, serial, op = std::move(op)] {
    if (Body* live = liveBody(key, serial)) op(*live);
  });
}

void World::whenUnlocked(Body* b, std::function<void(Body&)> op) {
  // Tests Box2D's lock, not busy_, so a contact listener's velocity change takes effect at once.
  // It therefore comes ahead of a type change the same listener asked for earlier, which waits in
  // the queue.
  if (!world_->IsLocked()) {
    op(*b);
    return;
  }
  const DisplayObject* key = b->key_;
  const std::uint64_t serial = b->serial_;
  // Shares the queue with defer, so requests made inside the step keep their order among all the
  // others.
  queue_.push_back([this, key, serial, op = std::move(op)] {
    if (Body* live = liveBody(key, serial)) op(*live);
  });
}

Body* World::liveBody(const DisplayObject* key, std::uint64_t serial) const {
  auto it = bodies_.find(key);
  // A body marked for removal counts as gone, so ops queued before the mark but run after it are
  // dropped.
  if (it == bodies_.end() || it->second->serial_ != serial || it->second->doomed_) return nullptr;
  return it->second.get();
}

bool World::addBody(DisplayObject& obj, const BodyDef& def, std::string* error) {
  // Handles and queued work hold the object weakly, which needs a shared_ptr owner.
  std::weak_ptr<DisplayObject> weak = obj.weak_from_this();
  if (weak.expired()) {
    fail(error, "the object is not held by a shared_ptr");
    return false;
  }
  if (obj.removed()) {
    fail(error, "the object has been removed");
    return false;
  }
  // A body whose removal is queued still holds the link, so a new body is refused until that
  // removal has run, even though body() already reads null.
  if (obj.link() || body(obj)) {
    fail(error, dynamic_cast<Body*>(obj.link()) ? "the object already has a body" : "the object is linked elsewhere");
    return false;
  }
  std::string why;
  if (!checkDef(def, why)) {
    fail(error, why);
    return false;
  }
  if (!busy_) return createBody(obj, def);
  // Holds a copy of the definition and only a weak reference to the object. By its turn the object
  // may be gone, removed or linked, and the body is then not made although addBody returned true;
  // of two queued for one object, the first wins.
  queue_.push_back([this, weak, def] {
    auto obj = weak.lock();
    if (obj && !obj->removed() && !obj->link()) createBody(*obj, def);
  });
  return true;
}

// Expects a definition that passed checkDef and an unlocked world, as Box2D creates no bodies
// during its step.
bool World::createBody(DisplayObject& obj, const BodyDef& def) {
  std::unique_ptr<Body> body(new Body(*this, obj, obj.weak_from_this()));
  b2BodyDef bd;
  bd.type = toB2(def.type);
  bd.position.Set(toMetres(obj.x()), toMetres(obj.y()));
  bd.angle = toRadians(obj.rotation());
  bd.fixedRotation = def.fixedRotation;
  bd.bullet = def.bullet;
  bd.gravityScale = static_cast<float>(def.gravityScale);
  bd.allowSleep = false;
  // Box2D's body points back to this record. Moving the unique_ptr into the map later doesn't move
  // the record, so the pointer stays good.
  bd.userData.pointer = reinterpret_cast<uintptr_t>(body.get());
  body->body_ = world_->CreateBody(&bd);
  for (std::size_t i = 0; i < def.elements.size(); ++i) {
    const ElementDef& e = def.elements[i];
    // A local is enough, because CreateFixture clones the shape.
    b2PolygonShape shape;
    std::string why;
    elementToB2(e, shape, why);  // checked by addBody
    b2FixtureDef fd;
    fd.shape = &shape;
    // A sensor is a marker, not matter: the player's foot sensor must not add to its mass.
    fd.density = e.sensor ? 0.0f : static_cast<float>(e.density);
    fd.friction = static_cast<float>(e.friction);
    fd.restitution = static_cast<float>(e.bounce);
    fd.isSensor = e.sensor;
    // The fixture carries its element number, counted from 1, so a contact can be traced back to
    // the element.
    fd.userData.pointer = i + 1;
    body->elements_.push_back(body->body_->CreateFixture(&fd));
    body->ownSensor_.push_back(e.sensor);
  }
  // Has to come before the move below, which leaves the local pointer empty.
  obj.setLink(body.get());
  bodies_[&obj] = std::move(body);
  return true;
}

Body* World::body(const DisplayObject& obj) const {
  auto it = bodies_.find(&obj);
  return (it == bodies_.end() || it->second->doomed_) ? nullptr : it->second.get();
}

void World::removeBody(DisplayObject& obj) {
  if (!body(obj)) return;
  removeBodyOf(&obj);
}

void World::removeBodyOf(const DisplayObject* key) {
  auto it = bodies_.find(key);
  if (it == bodies_.end() || it->second->doomed_) return;
  Body* b = it->second.get();
  if (!busy_) {
    destroyBody(b);
    return;
  }
  // Hides the body from body() and liveBody() at once, while the record and the Box2D body stay
  // until the queue runs.
  b->doomed_ = true;
  const std::uint64_t serial = b->serial_;
  queue_.push_back([this, key, serial] {
    // Looks in the map directly, as liveBody would refuse a body already marked for removal. The
    // serial still guards against a newer body under the same address.
    auto it = bodies_.find(key);
    if (it != bodies_.end() && it->second->serial_ == serial) destroyBody(it->second.get());
  });
}

void World::destroyBody(Body* b) {
  // Joints go first, since DestroyBody would free those still attached along with the body.
  destroyJointsOf(b);
  if (b->object_ && b->object_->link() == b) b->object_->setLink(nullptr);
  // Box2D ends every touching contact here ("ended" for the other side); the record must
  // stay until it has. Those a type change kept end the same way.
  endKeptContactsOf(*b);
  world_->DestroyBody(b->body_);
  b->body_ = nullptr;
  // Deletes the record, so b must not be used after this.
  bodies_.erase(b->key_);
}

std::vector<Handle<DisplayObject>> World::objectsWithBodies() const {
  std::vector<Handle<DisplayObject>> out;
  // The map is ordered by object address, so the list follows neither creation nor drawing order
  // and can differ between runs.
  for (const auto& [key, b] : bodies_)
    if (!b->doomed_ && b->object_) out.push_back(b->handle());
  return out;
}

}  // namespace engine::physics
