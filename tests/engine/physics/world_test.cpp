/*
 * Runs a physics world frame by frame through the fixture and checks what game code can observe:
 * where objects end up, which contact events arrive, and what is left once an object, body, joint,
 * scene or world goes away. Expected distances follow from 60 frames to a second and 30 display
 * units to a metre, with y pointing down. Moving an object from code reaches its body at once,
 * while the body moves the object only when a frame steps a started world. Tests that expect a
 * refusal also check that it left nothing behind or kept what was there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/scene/scene.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using ph::BodyType;

TEST_F(PhysicsTest, JumpOfThePlayerRisesAbout140UnitsInAboutASecond) {
  box("ground", 0, 200, 400, 20, BodyType::staticBody);
  auto p = player(0, 100);
  // Boxes are centred on their position, so the ground's top is at 200 - 10 = 190 and the 90-high
  // player comes to rest with its centre at 190 - 45 = 145, a drop of 45 units from 100.
  e.runFrames(90);  // land and settle
  ph::Body& b = bodyOf(*p);
  // Mass is counted in metres: 31/30 by 90/30 at density 1 gives 3.1.
  EXPECT_NEAR(b.mass(), 3.1, 0.01);  // the foot sensor adds nothing
  const double takeOff = p->y();
  EXPECT_NEAR(takeOff, 190 - 45, 1.0);

  // Whatever vertical speed is left from settling would add to the impulse, so it is cleared and
  // only the sideways part is kept.
  b.setLinearVelocity(b.linearVelocity().x, 0);
  // An impulse of 30 on a mass of 3.1 gives 9.68 m/s, which is 290 units per second upward.
  // Against a gravity of 9.8 that lasts about 0.99 s, or 59 frames, and climbs about 4.8 m, a
  // little over 140 units.
  b.applyLinearImpulse(0, -30);
  EXPECT_NEAR(b.linearVelocity().y, -290, 2);
  double top = takeOff;
  int apexFrame = 0;
  // Rise and fall take about 120 frames together, so 150 leave some 30 for the landing to settle
  // before the last check.
  for (int f = 1; f <= 150; ++f) {
    e.runFrame();
    if (p->y() < top) {
      top = p->y();
      apexFrame = f;
    }
  }
  EXPECT_NEAR(takeOff - top, 140, 5);
  EXPECT_NEAR(apexFrame, 60, 3);
  EXPECT_NEAR(p->y(), takeOff, 1.0);  // back on the ground after about 2 s
}

TEST_F(PhysicsTest, UnitsOfVelocityRotationAndGravityScale) {
  // The map character: dynamic, no gravity, moved by its velocity in units per second.
  auto walker = box("walker", 0, 0, 20, 20, BodyType::dynamicBody);
  bodyOf(*walker).setGravityScale(0);
  bodyOf(*walker).setLinearVelocity(300, -60);
  auto spinner = box("spinner", 500, 0, 20, 20, BodyType::dynamicBody);
  bodyOf(*spinner).setGravityScale(0);
  bodyOf(*spinner).setAngularVelocity(90);
  e.runFrames(60);
  EXPECT_NEAR(walker->x(), 300, 0.5);
  EXPECT_NEAR(walker->y(), -60, 0.5);
  EXPECT_NEAR(bodyOf(*walker).linearVelocity().x, 300, 0.01);
  EXPECT_NEAR(spinner->rotation(), 90, 0.5);  // degrees, clockwise on screen
  EXPECT_NEAR(bodyOf(*spinner).angularVelocity(), 90, 0.01);
  // Gravity reads in metres per second squared, unlike the velocities above, which are in display
  // units.
  EXPECT_NEAR(world->gravity().y, 9.8, 1e-6);
}

TEST_F(PhysicsTest, CodeMovesTheBodyAndTheStepMovesTheObject) {
  auto b = box("b", 0, 0, 20, 20, BodyType::dynamicBody);
  b->setPosition(120, -40);
  b->setRotation(30);
  // Read before any frame runs: the body has to follow the object's setters immediately, not at
  // the next step.
  EXPECT_NEAR(bodyOf(*b).position().x, 120, 1e-3);
  EXPECT_NEAR(bodyOf(*b).position().y, -40, 1e-3);
  e.runFrame();
  EXPECT_NEAR(b->x(), 120, 1e-3);
  EXPECT_GT(b->y(), -40);  // falling, y down
  EXPECT_NEAR(b->rotation(), 30, 1e-3);
  // Display scale and mirroring leave the body alone.
  const double mass = bodyOf(*b).mass();
  b->setScale(-0.85, 0.85);
  e.runFrame();
  EXPECT_DOUBLE_EQ(bodyOf(*b).mass(), mass);
}

TEST_F(PhysicsTest, PausedWorldNeitherStepsNorDelivers) {
  auto faller = box("faller", 0, 0, 20, 20, BodyType::dynamicBody);
  // A sensor, so it reports an overlap without pushing the faller, and far enough away not to
  // touch it in the first five frames.
  auto marker = box("marker", 300, 0, 40, 40, BodyType::staticBody, true);
  record(*faller);
  e.runFrames(5);
  world->pause();
  EXPECT_EQ(world->state(), ph::World::State::paused);
  const double y = faller->y();
  marker->setPosition(faller->x(), faller->y());  // overlaps now
  faller->setPosition(faller->x() + 2, y);         // code still moves bodies
  e.runFrames(30);
  EXPECT_DOUBLE_EQ(faller->y(), y);
  // The faller started at x 0 and was shifted by 2, still well inside the 40-wide marker, so the
  // overlap is there when the world resumes.
  EXPECT_NEAR(bodyOf(*faller).position().x, 2, 1e-3);
  EXPECT_TRUE(journal.empty());
  world->start();
  e.runFrame();
  EXPECT_GT(faller->y(), y);
  // One event despite 30 paused frames of overlap, delivered in the same frame as the first step
  // after the restart.
  EXPECT_EQ(journal, std::vector<std::string>{"began faller.1 marker.1"});
}

TEST_F(PhysicsTest, StoppedWorldDropsWhatWaitedForDelivery) {
  auto ground = box("ground", 0, 20, 200, 20, BodyType::staticBody);
  auto b = box("b", 0, 0, 20, 20, BodyType::dynamicBody);
  record(*b);
  ASSERT_TRUE(runUntil(60, [&] { return !journal.empty(); }));
  // Forgets the landing, so anything found at the end can only come from the removal below.
  journal.clear();
  world->stop();
  ground->removeSelf();  // its "ended" would wait for the next step
  world->start();
  e.runFrame();
  EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsTest, BadBodyDefinitionsAreRefusedWithAReason) {
  struct Case {
    const char* name;
    std::function<ph::BodyDef()> def;
    const char* reason;
  };
  auto withElement = [](ph::ElementDef el) {
    ph::BodyDef d;
    d.elements.push_back(std::move(el));
    return d;
  };
  // Each reason is a fragment looked for in the error text, not the whole message. In the concave
  // case the corner (5, 5) lies inside the line from (20, 0) to (0, 20).
  const std::vector<Case> cases = {
      {"no element", [] { return ph::BodyDef{}; }, "at least one element"},
      {"concave", [&] { return withElement(ph::ElementDef::polygon({{0, 0}, {20, 0}, {5, 5}, {0, 20}})); }, "convex"},
      {"self-crossing", [&] { return withElement(ph::ElementDef::polygon({{0, 0}, {20, 20}, {20, 0}, {0, 20}})); },
       "convex"},
      {"nine corners",
       [&] {
         std::vector<ph::Point> pts;
         // 0.698 radians is about 40 degrees, so nine corners close a regular convex polygon and
         // their number is the sole ground for refusal.
         for (int i = 0; i < 9; ++i) pts.push_back({20 * std::cos(i * 0.698), 20 * std::sin(i * 0.698)});
         return withElement(ph::ElementDef::polygon(pts));
       },
       "3 to 8 corners"},
      {"no area", [&] { return withElement(ph::ElementDef::polygon({{0, 0}, {10, 0}, {20, 0}})); }, "no area"},
      {"two corners", [&] { return withElement(ph::ElementDef::polygon({{0, 0}, {10, 0}})); }, "3 to 8 corners"},
      {"flat rectangle", [&] { return withElement(ph::ElementDef::rect(30, 0)); }, "width and height"},
      {"bad second element",
       [&] {
         // The first element is valid, so the error must name the second, counting from 1, and the
         // good one must not leave a body behind.
         ph::BodyDef d = withElement(ph::ElementDef::rect(30, 30));
         d.elements.push_back(ph::ElementDef::polygon({{0, 0}, {1e-3, 0}, {0, 1e-3}}));
         return d;
       },
       "element 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case keeps one case from influencing the next.
    auto obj = view->make<engine::RectShape>(30, 30, engine::Color{});
    std::string error;
    EXPECT_FALSE(world->addBody(*obj, c.def(), &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(world->body(*obj), nullptr);
  }
  EXPECT_EQ(world->bodyCount(), 0u);
}

TEST_F(PhysicsTest, SecondBodyRequestLeavesTheFirstBody) {
  auto p = player(0, 0);
  ph::BodyDef other;
  other.type = BodyType::staticBody;
  // Differs from the player in type, size and element count, so a replaced or merged body would
  // show in the checks below.
  other.elements.push_back(ph::ElementDef::rect(5, 5));
  std::string error;
  EXPECT_FALSE(world->addBody(*p, other, &error));
  EXPECT_NE(error.find("already has a body"), std::string::npos);
  EXPECT_EQ(bodyOf(*p).elementCount(), 2);
  EXPECT_EQ(bodyOf(*p).type(), BodyType::dynamicBody);
}

TEST_F(PhysicsTest, RemovingTheObjectRemovesItsBody) {
  auto a = box("a", 0, 0, 20, 20, BodyType::dynamicBody);
  auto b = box("b", 50, 0, 20, 20, BodyType::dynamicBody);
  EXPECT_EQ(ph::bodyOf(*a), world->body(*a));
  // The test's own pointer keeps the object alive, which is why it can still be queried after
  // leaving the scene.
  a->removeSelf();
  EXPECT_EQ(world->body(*a), nullptr);
  EXPECT_EQ(a->link(), nullptr);
  world->removeBody(*b);  // the body only: the object stays
  EXPECT_EQ(world->bodyCount(), 0u);
  EXPECT_FALSE(b->removed());
  b->setPosition(1, 1);  // nothing to move any more
  e.runFrame();
  EXPECT_DOUBLE_EQ(b->y(), 1);
}

TEST_F(PhysicsTest, DestroyedWorldLeavesItsObjectsUsable) {
  auto a = box("a", 0, 0, 20, 20, BodyType::dynamicBody);
  // Has a listener but no body, so the world also goes away while holding a registration that no
  // body stands for.
  auto held = view->make<engine::RectShape>(5, 5, engine::Color{});
  world->setContactListener(*held, ph::ListenerKind::table, [](const ph::ContactEvent&) {});
  world.reset();
  EXPECT_EQ(a->link(), nullptr);
  a->setPosition(5, 5);
  e.runFrames(2);  // its frame system went with it
  a->removeSelf();
  EXPECT_DOUBLE_EQ(a->y(), 5);
}

// A scene that owns its world, the way the game's scenes do.
class WorldScene : public engine::Scene {
 public:
  using Scene::Scene;
  // As a member of the derived class, the world is destroyed before the Scene base it was built
  // on.
  std::unique_ptr<ph::World> world = std::make_unique<ph::World>(engine());
};

TEST_F(PhysicsTest, SceneRemovedByAContactListenerTakesItsWorldSafely) {
  int delivered = 0;
  e.scenes().registerScene("level", [&](engine::Engine& en) {
    auto s = std::make_unique<WorldScene>(en);
    return s;
  });
  e.scenes().gotoScene("level");
  e.runFrame();
  auto* scene = dynamic_cast<WorldScene*>(e.scenes().find("level"));
  ASSERT_NE(scene, nullptr);
  auto v = scene->view().lock();
  // Valid only while the scene lives; the frames run below destroy it, so it must not be used
  // after them.
  ph::World& w = *scene->world;
  w.start();
  std::vector<std::shared_ptr<engine::RectShape>> objs;
  for (int i = 0; i < 2; ++i) {
    auto o = v->make<engine::RectShape>(20, 20, engine::Color{});
    // Centres 25 apart with 20-high boxes leave a gap of 5, which the upper one falls through well
    // within the 60 frames.
    o->setPosition(0, i * 25.0);
    ph::BodyDef d;
    d.type = i == 0 ? BodyType::dynamicBody : BodyType::staticBody;
    d.elements.push_back(ph::ElementDef::ownBox(*o));
    ASSERT_TRUE(w.addBody(*o, d));
    // Both sides listen: the first delivery removes the scene, the second must not come.
    w.setContactListener(*o, ph::ListenerKind::function, [&](const ph::ContactEvent&) {
      ++delivered;
      e.scenes().removeScene("level");
    });
    objs.push_back(o);
  }
  e.runFrames(60);
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(e.scenes().find("level"), nullptr);
}

TEST_F(PhysicsTest, JointsHoldTheirBodiesAndGoWithThem) {
  struct Case {
    ph::JointType type;
    std::function<void(ph::JointDef&)> tune;
    // Checked on the hanging body's position after two seconds.
    std::function<void(double x, double y)> check;
  };
  const std::vector<Case> cases = {
      {ph::JointType::pivot, [](ph::JointDef&) {},
       [](double x, double y) { EXPECT_NEAR(std::hypot(x - 0, y - 0), 60, 1.0); }},
      {ph::JointType::weld, [](ph::JointDef&) {},
       [](double x, double y) {
         // A weld holds the bob out sideways where it started; the wider margin in y allows for
         // some sag under gravity.
         EXPECT_NEAR(x, 60, 1.5);
         EXPECT_NEAR(y, 0, 3);
       }},
      {ph::JointType::distance, [](ph::JointDef& d) { d.anchorB = {60, 0}; },
       [](double x, double y) { EXPECT_NEAR(std::hypot(x, y), 60, 1.0); }},
      {ph::JointType::rope,
       [](ph::JointDef& d) {
         // The bob starts 60 away on a rope of 90, so it drops freely until the rope is taut and
         // must then hang at the full length.
         d.anchorB = {60, 0};
         d.length = 90;
       },
       [](double x, double y) { EXPECT_NEAR(std::hypot(x, y), 90, 1.5); }},
      {ph::JointType::prismatic, [](ph::JointDef& d) { d.axis = {0, 1}; },
       [](double x, double y) {
         // The axis is vertical: x is held while y falls freely, by far more than 100 units in two
         // seconds.
         EXPECT_NEAR(x, 60, 0.5);
         EXPECT_GT(y, 100);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ph::jointTypeName(c.type));
    auto anchor = box("anchor", 0, 0, 10, 10, BodyType::staticBody);
    auto bob = box("bob", 60, 0, 10, 10, BodyType::dynamicBody);
    ph::JointDef d;
    d.name = "j";
    d.type = c.type;
    d.a = anchor->handle();
    d.b = bob->handle();
    d.anchorA = {0, 0};
    // Runs after the common settings, so a case can override them.
    c.tune(d);
    std::string error;
    ASSERT_TRUE(world->addJoint(d, &error)) << error;
    EXPECT_FALSE(world->addJoint(d, &error));  // the name is taken
    ASSERT_NE(world->joint("j"), nullptr);
    EXPECT_EQ(world->joint("j")->type(), c.type);
    e.runFrames(120);
    c.check(bob->x(), bob->y());
    // Removing one of the two bodies takes the joint along, which also frees the name "j" for the
    // next case.
    bob->removeSelf();
    EXPECT_EQ(world->joint("j"), nullptr);
    anchor->removeSelf();
  }
  EXPECT_EQ(world->jointCount(), 0u);
}

TEST_F(PhysicsTest, JointNeedsTwoBodiesAndCanBeRemovedByName) {
  auto a = box("a", 0, 0, 10, 10, BodyType::staticBody);
  auto bare = view->make<engine::RectShape>(10, 10, engine::Color{});
  ph::JointDef d;
  d.name = "hinge";
  d.a = a->handle();
  d.b = bare->handle();
  std::string error;
  EXPECT_FALSE(world->addJoint(d, &error));
  EXPECT_NE(error.find("bodies"), std::string::npos);
  auto b = box("b", 30, 0, 10, 10, BodyType::dynamicBody);
  // Only the missing body is exchanged; the refused attempt must not have kept the name "hinge"
  // taken.
  d.b = b->handle();
  ASSERT_TRUE(world->addJoint(d, &error));
  world->removeJoint("hinge");
  EXPECT_EQ(world->joint("hinge"), nullptr);
  // Half a second of free fall is about 37 units, clearly past the limit of 10.
  e.runFrames(30);
  EXPECT_GT(b->y(), 10);  // falls freely
}

TEST(PhysicsNames, BodyAndJointTypesReadTheirNames) {
  for (ph::BodyType t : {BodyType::staticBody, BodyType::dynamicBody, BodyType::kinematicBody}) {
    ph::BodyType back;
    ASSERT_TRUE(ph::bodyTypeFromName(ph::bodyTypeName(t), back));
    EXPECT_EQ(back, t);
  }
  ph::BodyType bt;
  EXPECT_FALSE(ph::bodyTypeFromName("Static", bt));
  ph::JointType jt;
  // "revolute" is accepted as another name for the pivot joint.
  ASSERT_TRUE(ph::jointTypeFromName("revolute", jt));
  EXPECT_EQ(jt, ph::JointType::pivot);
  EXPECT_FALSE(ph::jointTypeFromName("gear", jt));
}

}  // namespace
}  // namespace physics_test
