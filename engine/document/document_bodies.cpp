// The bodies and joints a document asks the physics world for.
#include "engine/document/document_builder_run.h"

namespace engine {

namespace document_detail {

// Accepts only a convex outline that does not cross itself, with 3 to 8 distinct corners; on
// refusal `why` gets a phrase that fits after "has" in the caller's message. A unit square passes:
// each corner turns the same way by a quarter turn, the turns add up to 2 pi, and the area is 1.
bool usablePolygon(std::vector<Vec> pts, std::string& why) {
  // Drop repeated corners (a closing point equal to the first included).
  std::vector<Vec> p;
  for (const auto& v : pts) {
    // Comes before the distance test, where a NaN compares false and would be kept as a corner.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
      why = "a corner that is not a finite number";
      return false;
    }
    // Measured from the last corner kept, not the last one read, so a run of tiny steps is dropped
    // until it has moved kMinSide away.
    if (!p.empty() && std::hypot(v.x - p.back().x, v.y - p.back().y) < kMinSide) continue;
    p.push_back(v);
  }
  while (p.size() > 1 && std::hypot(p.front().x - p.back().x, p.front().y - p.back().y) < kMinSide) p.pop_back();
  if (p.size() < 3) {
    why = "fewer than 3 distinct corners";
    return false;
  }
  // Counted after repeats are gone, so an octagon closed with a ninth point equal to its first
  // still passes.
  if (p.size() > 8) {
    why = std::to_string(p.size()) + " corners (at most 8)";
    return false;
  }
  double area = 0, turning = 0;
  int sign = 0;
  const std::size_t n = p.size();
  // Each round looks at the turn at b between two sides, wrapping at the end: with 4 corners, i =
  // 3 takes corners 3, 0 and 1.
  for (std::size_t i = 0; i < n; ++i) {
    const Vec& a = p[i];
    const Vec& b = p[(i + 1) % n];
    const Vec& c = p[(i + 2) % n];
    area += a.x * b.y - b.x * a.y;
    double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    // A corner that goes straight on, as (0,0), (1,0), (2,0), has cross 0 and is refused like one
    // that turns the other way.
    int s = cross > 1e-6 ? 1 : (cross < -1e-6 ? -1 : 0);
    if (s == 0 || (sign != 0 && s != sign)) {
      why = "a concave or degenerate outline";
      return false;
    }
    sign = s;
    double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
    turning += std::atan2(cross, dot);
  }
  // A five-pointed star drawn in one stroke turns the same way at every corner and passes the sign
  // test, but its turns add up to 4 pi. The inner fabs lets both windings through.
  if (std::fabs(std::fabs(turning) - 2 * M_PI) > 1e-3) {
    why = "an outline that crosses itself";
    return false;
  }
  // The loop summed twice the signed area, hence the half and the fabs.
  if (std::fabs(area) / 2 < kMinArea) {
    why = "no area";
    return false;
  }
  return true;
}

}  // namespace document_detail

// An object without a bodyType gets no body and no message. Refused elements are told and left out
// one by one, and the body is made from the rest as long as one remains.
void DocumentBuilder::Run::makeBody(DocumentSprite& s, const Properties& props, const std::string& desc,
                                    std::vector<Element> elements) {
  auto typeName = strProp(props, "bodyType", desc);
  if (!typeName) return;
  physics::BodyDef def;
  if (!physics::bodyTypeFromName(*typeName, def.type)) {
    msgs_.add(desc + ": bodyType " + inQuotes(*typeName) + " is not static, dynamic or kinematic; no body");
    return;
  }
  double density = 1, friction = 0.2, bounce = 0;
  // `out` comes in holding the default and changes only for a value within 0 and `hi`. A density
  // of -2 is told and 1 stays.
  auto material = [&](const char* key, double& out, double hi) {
    if (auto v = numProp(props, key, desc)) {
      if (*v >= 0 && *v <= hi)
        out = *v;
      else
        msgs_.add(desc + ": " + key + " " + fmtNum(*v) + " is out of range; " + fmtNum(out) + " used");
    }
  };
  material("density", density, 1e6);
  material("friction", friction, 1e3);
  material("bounce", bounce, 1e3);
  bool sensor = boolProp(props, "isSensor", desc).value_or(false);
  def.fixedRotation = boolProp(props, "fixedRotation", desc).value_or(false);
  def.bullet = boolProp(props, "isBullet", desc).value_or(false);

  for (auto& e : elements) {
    e.def.density = density;
    e.def.friction = friction;
    e.def.bounce = bounce;
    // An element that brings its own sensor setting keeps it over the object's isSensor.
    if (!e.ownSensor) e.def.sensor = sensor;
    std::string why;
    bool ok = true;
    if (e.def.shape == physics::ElementDef::Shape::rectangle) {
      // Written as a negated >= so that a NaN width or height is refused too.
      if (!(e.def.width >= kMinSide && e.def.height >= kMinSide)) {
        ok = false;
        why = "no area";
      }
    } else {
      std::vector<Vec> pts;
      for (const auto& p : e.def.points) pts.push_back({p.x, p.y});
      ok = usablePolygon(pts, why);
    }
    if (!ok) {
      msgs_.add(desc + ": " + e.what + " has " + why + ", which the physics engine cannot take; left out");
      continue;
    }
    def.elements.push_back(e.def);
  }
  if (def.elements.empty()) {
    // Each refused element has been told already.
    if (elements.empty()) msgs_.add(desc + ": nothing to shape a body from; no body");
    return;
  }
  // The count of lines held so far goes with the body, so that `end` can put a refusal at this
  // place among the messages. The shared pointer keeps the sprite alive until then.
  if (detached_) {
    // Built ahead: the world is the load's.
    pendingBodies_.push_back({std::static_pointer_cast<DocumentSprite>(s.shared_from_this()), std::move(def), desc,
                              msgs_.heldCount()});
    return;
  }
  placeBody(s, def, desc);
}

// Without a world the body is only counted; `end` tells the total in one line instead of one per
// object.
void DocumentBuilder::Run::placeBody(DocumentSprite& s, const physics::BodyDef& def, const std::string& desc) {
  if (!world_) {
    ++bodiesWithoutWorld_;
    return;
  }
  std::string error;
  if (!world_->addBody(s, def, &error)) msgs_.add(desc + ": the physics engine refused its body (" + error + ")");
}

// Runs after the walk and after held bodies are placed: a joint may name objects that come later
// in the map, and `ref` asks the world for their bodies. A joint that fails a check is told and
// skipped, and the others go on.
void DocumentBuilder::Run::makeJoints() {
  for (auto& pj : pendingJoints_) {
    DocumentJoint dj;
    dj.objectId = pj.id;
    dj.name = pj.name.empty() ? doc_.name_ + " joint " + std::to_string(pj.id) : pj.name;
    auto kind = strProp(pj.props, "jointType", pj.desc);
    dj.kind = kind.value_or("");
    physics::JointDef def;
    def.name = dj.name;
    if (!kind || !physics::jointTypeFromName(*kind, def.type)) {
      msgs_.add(pj.desc + ": jointType " + inQuotes(dj.kind) +
                " is not pivot, weld, distance, rope or prismatic; left out");
      continue;
    }
    auto ref = [&](const char* key, int& id) -> std::shared_ptr<DocumentSprite> {
      const FieldValue* v = prop(pj.props, key);
      const double* d = v ? std::get_if<double>(v) : nullptr;
      // The range is checked before the cast, since converting a double too large for an int is
      // undefined.
      if (!d || *d <= 0 || *d > 2147483647.0) {
        msgs_.add(pj.desc + ": " + key + " is not an object reference; joint left out");
        return nullptr;
      }
      id = static_cast<int>(*d);
      auto s = doc_.spriteByObjectId(id);
      if (!s) {
        msgs_.add(pj.desc + ": " + key + " names object " + std::to_string(id) + ", which is not a sprite; joint left out");
        return nullptr;
      }
      // Asked only when there is a world; without one the joint is still recorded in the document.
      if (world_ && !world_->body(*s)) {
        msgs_.add(pj.desc + ": " + key + " names object " + std::to_string(id) + ", which has no body; joint left out");
        return nullptr;
      }
      return s;
    };
    auto a = ref("bodyA", dj.objectA);
    if (!a) continue;
    auto b = ref("bodyB", dj.objectB);
    if (!b) continue;
    if (a == b) {
      msgs_.add(pj.desc + ": bodyA and bodyB are the same object; joint left out");
      continue;
    }
    dj.a = Handle<DocumentSprite>(a);
    dj.b = Handle<DocumentSprite>(b);
    def.a = Handle<DisplayObject>(std::static_pointer_cast<DisplayObject>(a));
    def.b = Handle<DisplayObject>(std::static_pointer_cast<DisplayObject>(b));
    // Distance and rope joints tie the two sprites' own positions together; the other kinds share
    // one point, the centre of the joint object.
    if (def.type == physics::JointType::distance || def.type == physics::JointType::rope) {
      def.anchorA = {a->x(), a->y()};
      def.anchorB = {b->x(), b->y()};
    } else {
      def.anchorA = def.anchorB = {pj.anchor.x, pj.anchor.y};
    }
    def.collideConnected = boolProp(pj.props, "collideConnected", pj.desc).value_or(false);
    def.limit = boolProp(pj.props, "limit", pj.desc).value_or(false);
    def.lower = numProp(pj.props, "lower", pj.desc).value_or(0);
    def.upper = numProp(pj.props, "upper", pj.desc).value_or(0);
    def.motor = boolProp(pj.props, "motor", pj.desc).value_or(false);
    def.motorSpeed = numProp(pj.props, "motorSpeed", pj.desc).value_or(0);
    def.maxMotorForce = numProp(pj.props, "maxMotorForce", pj.desc).value_or(0);
    def.axis = {numProp(pj.props, "axisX", pj.desc).value_or(1), numProp(pj.props, "axisY", pj.desc).value_or(0)};
    def.length = numProp(pj.props, "length", pj.desc).value_or(0);
    def.frequencyHz = numProp(pj.props, "frequencyHz", pj.desc).value_or(0);
    def.dampingRatio = numProp(pj.props, "dampingRatio", pj.desc).value_or(0);
    // With a world, a refused joint is not added to joints_. Without one it is added with `made`
    // never set here.
    if (world_) {
      std::string error;
      dj.made = world_->addJoint(def, &error);
      if (!dj.made) {
        msgs_.add(pj.desc + ": the physics engine refused the joint (" + error + ")");
        continue;
      }
    }
    doc_.joints_.push_back(std::move(dj));
  }
}

}  // namespace engine
