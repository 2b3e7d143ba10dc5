/*
 * Checks the contact side of the physics world: which pairs are reported, to whom and in what
 * order, and what happens to changes that listeners ask for during a step. The tests place boxes
 * and a player in the fixture's view, run frames, and compare what listeners wrote down, often in
 * the fixture's journal. Tests that go through several cases reuse one world, so they remove their
 * objects after each case to keep bodies from carrying over. y grows downward: a falling body's y
 * increases, and a negative vertical velocity moves it up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using ph::BodyType;
using Strings = std::vector<std::string>;

// For comparing events whose order within a step does not matter. Duplicates are kept, so an event
// reported twice still makes the comparison fail.
Strings sorted(Strings v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(PhysicsTest, EventsCarryTheElementIndicesOfBothSides) {
  auto ground = box("ground", 0, 200, 400, 20, BodyType::staticBody);
  auto p = player(0, 100);
  record(*p);
  record(*ground);
  e.runFrames(60);
  // The foot sensor and the body both reach the ground; each side hears each pair.
  EXPECT_EQ(sorted(journal), sorted({"began player.1 ground.1", "began player.2 ground.1", "began ground.1 player.1",
                                     "began ground.1 player.2"}));
  journal.clear();
  // A move by setPosition parts the contacts as a physical one would, and the next step reports
  // the end of both pairs to both sides.
  p->setPosition(0, -100);
  e.runFrame();
  EXPECT_EQ(sorted(journal), sorted({"ended player.1 ground.1", "ended player.2 ground.1", "ended ground.1 player.1",
                                     "ended ground.1 player.2"}));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "ended player.2 ground.1"), 1);
}

TEST_F(PhysicsTest, EachObjectHearsAPairRightAfterTheOther) {
  auto ground = box("ground", 0, 200, 400, 20, BodyType::staticBody);
  auto b = box("b", 0, 100, 20, 20, BodyType::dynamicBody);
  record(*b);
  record(*ground);
  // Marks where each engine event closes. Later events that deliver nothing find "end" already
  // last and add no more, so the journal comes to contact, end, contact, end: the second object
  // hears the pair in an event of its own.
  e.onEndOfEvent([&] {
    if (!journal.empty() && journal.back() != "end") journal.push_back("end");
  });
  e.runFrames(60);
  ASSERT_EQ(journal.size(), 4u);
  EXPECT_EQ(journal[1], "end");
  EXPECT_EQ(journal[3], "end");
  EXPECT_EQ(sorted({journal[0], journal[2]}), sorted({"began b.1 ground.1", "began ground.1 b.1"}));
}

TEST_F(PhysicsTest, SensorOverlapsBeginAndEndWhateverTheBodyTypes) {
  struct Case {
    const char* name;
    BodyType moverType;
    bool moverSensor;
    BodyType standType;
    bool standSensor;
  };
  const std::vector<Case> cases = {
      {"foot sensor on a static head sensor", BodyType::dynamicBody, true, BodyType::staticBody, true},
      {"sensor on a kinematic sensor", BodyType::dynamicBody, true, BodyType::kinematicBody, true},
      {"sensor on a dynamic sensor", BodyType::dynamicBody, true, BodyType::dynamicBody, true},
      {"solid on a static sensor", BodyType::dynamicBody, false, BodyType::staticBody, true},
      {"sensor on a static solid", BodyType::dynamicBody, true, BodyType::staticBody, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    auto stand = box("stand", 0, 0, 40, 40, c.standType, c.standSensor);
    auto mover = box("mover", 200, 0, 20, 20, c.moverType, c.moverSensor);
    // Without gravity the dynamic bodies stay where they are put, so only the moves below begin or
    // end an overlap.
    for (auto* o : {stand.get(), mover.get()}) ph::bodyOf(*o)->setGravityScale(0);
    record(*mover);
    e.runFrames(2);
    // The mover is 20 wide and the stand 40, so they overlap when their centres are less than 30
    // apart on both axes: (10, 5) is inside, (200, 0) well outside.
    mover->setPosition(10, 5);
    e.runFrames(3);
    mover->setPosition(200, 0);
    e.runFrames(3);
    // Only the mover is recorded, so each change shows up once, and the order is checked as well.
    EXPECT_EQ(journal, (Strings{"began mover.1 stand.1", "ended mover.1 stand.1"}));
    stand->removeSelf();
    mover->removeSelf();
  }
}

// The pass-through rule of a one-way platform, as a level would write it: hold the player
// only while its centre is at least 44 units above the platform's.
void passThrough(ph::PreContactEvent& ev) {
  // The other object is held weakly and may be gone; the contact is then left as it is, as it is
  // for objects of another collType.
  auto other = ev.other.lock();
  if (!other || other->fields().str("collType") != "passthru") return;
  // With the platform at 0, b + 8 is -24. A player standing on it at -53 gives a = -33, so the
  // contact holds; one coming up from below at 0 gives a = 20, so it is disabled.
  const double a = ev.selfY + 20, b = ev.otherY - 32;
  if (b + 8 < a) ev.disable();
}

TEST_F(PhysicsTest, DisabledContactsLetTheOneWayPlatformBePassedFromBelow) {
  struct Case {
    const char* name;
    // The resting heights follow from the player's body reaching 45 below its centre: -8 - 45 =
    // -53 on the platform and 290 - 45 = 245 on the floor.
    double startY, vy;
    bool rule;
    Strings phases;  // of the player with the platform
    double restY;
  };
  // Platform 16 thick at y 0 (top -8); floor top at 290.
  const std::vector<Case> cases = {
      {"jumping up through it and landing on it", 100, -600, true, {"began", "ended", "began"}, -53},
      {"falling onto it", -200, 0, true, {"began"}, -53},
      {"without the rule it is a ceiling", 100, -600, false, {"began", "ended"}, 245},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto platform = box("platform", 0, 0, 200, 16, BodyType::staticBody);
    platform->fields().set("collType", std::string("passthru"));
    auto floor = box("floor", 0, 300, 400, 20, BodyType::staticBody);
    auto p = player(0, c.startY);
    Strings phases;
    world->setContactListener(*p, ph::ListenerKind::function, [&](const ph::ContactEvent& ev) {
      // Element 1 is the player's body; the foot sensor's own pairs with the platform would double
      // the phases. A disabled contact is still reported: the jump from below begins and ends one
      // on the way up, and begins another on landing.
      if (ev.selfElement == 1 && ev.other.lock() == platform) phases.push_back(ph::contactPhaseName(ev.phase));
    });
    // Without this listener the platform is solid from both sides: the player hits it from below
    // and drops back to the floor.
    if (c.rule) world->setPreContactListener(*p, passThrough);
    bodyOf(*p).setLinearVelocity(0, c.vy);
    e.runFrames(240);
    EXPECT_EQ(phases, c.phases);
    EXPECT_NEAR(p->y(), c.restY, 1.0);
    EXPECT_NEAR(bodyOf(*p).linearVelocity().y, 0, 1.0);
    for (auto* o : {platform.get(), floor.get(), p.get()}) o->removeSelf();
  }
}

TEST_F(PhysicsTest, PreContactEventCarriesPositionsVelocitiesAndNormal) {
  auto ground = box("ground", 0, 200, 400, 20, BodyType::staticBody);
  auto b = box("b", 0, 150, 20, 20, BodyType::dynamicBody);
  std::vector<ph::PreContactEvent> seen;
  world->setPreContactListener(*b, [&](ph::PreContactEvent& ev) { seen.push_back(ev); });
  world->setPreContactListener(*ground, [&](ph::PreContactEvent& ev) { seen.push_back(ev); });
  ASSERT_TRUE(runUntil(120, [&] { return seen.size() >= 2; }));
  // Both objects listen and either may be told first, so the events are told apart by their self
  // object.
  const ph::PreContactEvent& fromB = seen[0].self.lock() == b ? seen[0] : seen[1];
  const ph::PreContactEvent& fromGround = seen[0].self.lock() == b ? seen[1] : seen[0];
  EXPECT_EQ(fromB.other.lock(), ground);
  EXPECT_NEAR(fromB.otherY, 200, 1e-3);
  // At the moment of contact the box's centre is 10 above the ground's top at 190. The margin of 2
  // allows for how far a step carries it past or short of that.
  EXPECT_NEAR(fromB.selfY, 180, 2);
  EXPECT_GT(fromB.selfVy, 0);  // falling
  EXPECT_NEAR(fromB.normalY, 1, 1e-3);  // from the box down toward the ground
  // The normal points from self to the other object, so the ground sees the same contact with the
  // sign turned round.
  EXPECT_NEAR(fromGround.normalY, -1, 1e-3);
  EXPECT_EQ(fromGround.selfElement, 1);
}

TEST_F(PhysicsTest, WholeBodySensorSwitchGivesEachElementItsOwnFlagBack) {
  // An enemy: its body and a head sensor on top.
  auto enemy = view->make<engine::RectShape>(31, 100, engine::Color{});
  // The body covers y 50 to 150. The head strip runs from -55 to -40 in local units, so it covers
  // 45 to 60 and sticks out 5 above the body.
  enemy->setPosition(0, 100);
  ph::BodyDef def;
  def.type = BodyType::staticBody;
  def.elements.push_back(ph::ElementDef::ownBox(*enemy).withMaterial(1, 1, 0.5));
  def.elements.push_back(ph::ElementDef::polygon({{17, -55}, {17, -40}, {-17, -40}, {-17, -55}}).asSensor());
  ASSERT_TRUE(world->addBody(*enemy, def));
  ph::Body& b = bodyOf(*enemy);
  auto flags = [&] { return std::vector<bool>{b.elementIsSensor(1), b.elementIsSensor(2)}; };
  EXPECT_EQ(flags(), (std::vector<bool>{false, true}));
  // The switch overrides the elements' flags but does not forget them: turning it off has to bring
  // back solid for element 1 and sensor for element 2, not solid for both.
  b.setSensor(true);
  EXPECT_EQ(flags(), (std::vector<bool>{true, true}));
  // A crate falls through the passable enemy...
  auto crate = box("crate", 0, -50, 20, 20, BodyType::dynamicBody);
  e.runFrames(80);
  EXPECT_GT(crate->y(), 170);
  // ...and not through a solid one; the head strip stays a sensor.
  b.setSensor(false);
  EXPECT_EQ(flags(), (std::vector<bool>{false, true}));
  EXPECT_TRUE(b.elementOwnSensor(2));
  crate->setPosition(0, -50);
  // setPosition moves the crate but the speed from its fall has to be cleared separately, or it
  // would hit the enemy faster than a crate dropped from rest.
  bodyOf(*crate).setLinearVelocity(0, 0);
  // The greatest y reached, as y grows downward. It is sampled each frame because the final
  // position alone would not show a crate that sank in and came out again.
  double lowest = crate->y();
  for (int i = 0; i < 240; ++i) {
    e.runFrame();
    lowest = std::max(lowest, crate->y());
  }
  EXPECT_LT(lowest, 100 - 50 - 10 + 1);  // it bounces on the enemy (bounce 0.5) and stays on top
  EXPECT_NEAR(crate->y(), 100 - 50 - 10, 1.0);
}

// Box2D says nothing when a body a sensor overlaps turns into a sensor itself: the overlap
// goes on. The world's own word is the one way to learn of it, once the switch has acted.
TEST_F(PhysicsTest, TheSensorSwitchIsToldOnceItHasTakenEffectWhileOverlapsReportNothing) {
  world->start();
  auto ground = box("ground", 0, 100, 400, 20, BodyType::staticBody);
  auto foot = view->make<engine::RectShape>(20, 20, engine::Color{});
  // The foot reaches down to 95 and the ground's top is at 90, so they overlap from the start;
  // with no gravity the foot stays there throughout.
  foot->setPosition(0, 85);
  ph::BodyDef def;
  def.elements.push_back(ph::ElementDef::ownBox(*foot).asSensor());
  def.gravityScale = 0;
  ASSERT_TRUE(world->addBody(*foot, def));
  std::vector<std::string> told;
  world->setSensorSwitchListener([&](ph::Body& b) {
    told.push_back(std::string(b.object()->name()) + (b.elementIsSensor(1) ? " sensor" : " solid"));
  });
  int events = 0;
  world->setContactListener(*foot, ph::ListenerKind::function, [&](const ph::ContactEvent&) { ++events; });
  e.runFrames(2);
  ASSERT_EQ(events, 1) << "the overlap began";

  bodyOf(*ground).setSensor(true);  // outside a step: at once
  EXPECT_EQ(told, (std::vector<std::string>{"ground sensor"}));
  // From inside a delivery: after the step's events.
  world->setContactListener(*foot, ph::ListenerKind::function, [&](const ph::ContactEvent&) {
    // Takes the place of the counting listener set above, as an object has one listener of the
    // function kind, so each event is still counted once.
    ++events;
    bodyOf(*ground).setSensor(false);
    EXPECT_EQ(told.size(), 1u) << "not inside the delivery";
  });
  // Placed right over the foot to give it a new overlap. Its delivery runs the listener, which
  // asks for the ground to be solid again while events are still going out.
  auto other = box("other", 0, 85, 10, 10, BodyType::staticBody);
  e.runFrames(2);
  EXPECT_EQ(told, (std::vector<std::string>{"ground sensor", "ground solid"}));
  EXPECT_EQ(events, 2) << "only the new overlap; the switches ended and began nothing";
}

// What a listener asks of the world inside a step, and how to see whether it happened.
struct Change {
  // Both functions get the target's object, and "applied" is called once right after "ask" inside
  // the step and again when the step is over.
  const char* name;
  std::function<void(PhysicsTest&, engine::DisplayObject& target)> ask;
  std::function<bool(PhysicsTest&, engine::DisplayObject& target)> applied;
};

std::vector<Change> changes() {
  // Shared by the two functions of the "new body" entry, so that one can look for the object the
  // other made. A call to changes() makes a new, empty holder, so nothing is left over from an
  // earlier pass. The removal entries expect a body count of 1 because the test has two bodies,
  // the target and the faller.
  auto fresh = std::make_shared<std::shared_ptr<engine::RectShape>>();
  return {
      {"body type", [](PhysicsTest& t, engine::DisplayObject& o) { t.world->body(o)->setType(BodyType::kinematicBody); },
       [](PhysicsTest& t, engine::DisplayObject& o) { return t.world->body(o)->type() == BodyType::kinematicBody; }},
      {"sensor switch", [](PhysicsTest& t, engine::DisplayObject& o) { t.world->body(o)->setSensor(true); },
       [](PhysicsTest& t, engine::DisplayObject& o) { return t.world->body(o)->elementIsSensor(1); }},
      {"body removal", [](PhysicsTest& t, engine::DisplayObject& o) { t.world->removeBody(o); },
       [](PhysicsTest& t, engine::DisplayObject&) { return t.world->bodyCount() == 1; }},
      {"object removal", [](PhysicsTest&, engine::DisplayObject& o) { o.removeSelf(); },
       [](PhysicsTest& t, engine::DisplayObject&) { return t.world->bodyCount() == 1; }},
      {"pause", [](PhysicsTest& t, engine::DisplayObject&) { t.world->pause(); },
       [](PhysicsTest& t, engine::DisplayObject&) { return !t.world->running(); }},
      {"new body",
       [fresh](PhysicsTest& t, engine::DisplayObject&) {
         *fresh = t.view->make<engine::RectShape>(10, 10, engine::Color{});
         ph::BodyDef d;
         d.elements.push_back(ph::ElementDef::rect(10, 10));
         // addBody accepts the body inside the step, while body() goes on returning null for it
         // until the step is over.
         EXPECT_TRUE(t.world->addBody(**fresh, d));
       },
       [fresh](PhysicsTest& t, engine::DisplayObject&) { return *fresh && t.world->body(**fresh) != nullptr; }},
  };
}

TEST_F(PhysicsTest, ChangesAskedInsideAStepWaitUntilItIsOver) {
  for (bool preContact : {false, true}) {
    for (const Change& c : changes()) {
      SCOPED_TRACE(std::string(c.name) + (preContact ? " from a pre-contact listener" : " from a contact listener"));
      world->start();
      auto target = box("target", 0, 100, 100, 20, BodyType::staticBody);
      auto faller = box("faller", 0, 50, 20, 20, BodyType::dynamicBody);
      int asked = 0;
      // Starts as true so that the check below fails if the listener never got as far as setting
      // it.
      bool appliedInside = true;
      auto ask = [&] {
        // Only the first event asks. The listener may be called again on later steps, and the
        // change must not be asked for twice.
        if (asked++) return;
        c.ask(*this, *target);
        appliedInside = c.applied(*this, *target);
      };
      if (preContact)
        world->setPreContactListener(*faller, [&](ph::PreContactEvent&) { ask(); });
      else
        world->setContactListener(*faller, ph::ListenerKind::function, [&](const ph::ContactEvent&) { ask(); });
      ASSERT_TRUE(runUntil(120, [&] { return asked > 0; }));
      EXPECT_FALSE(appliedInside);
      EXPECT_TRUE(c.applied(*this, *target));
      // The "pause" case has left the world paused, and it must run again for the frames below and
      // for the next case.
      world->start();
      e.runFrames(30);  // and the world runs on
      // Goes over a copy of the list, because removeSelf takes the object out of the view's
      // children while the loop runs.
      for (auto& o : std::vector(view->children())) o->removeSelf();
      ASSERT_EQ(world->bodyCount(), 0u);
    }
  }
}

TEST_F(PhysicsTest, TeleportAndVelocityFromAPreContactListenerApplyAfterTheStep) {
  auto ground = box("ground", 0, 100, 400, 20, BodyType::staticBody);
  auto b = box("b", 0, 50, 20, 20, BodyType::dynamicBody);
  bool done = false;
  world->setPreContactListener(*b, [&](ph::PreContactEvent&) {
    // A pre-contact listener is called on each step while the contact lasts, so the flag keeps the
    // move to a single one.
    if (done) return;
    done = true;
    b->setPosition(300, -100);
    ph::bodyOf(*b)->setLinearVelocity(0, -60);
  });
  ASSERT_TRUE(runUntil(120, [&] { return done; }));
  // The narrow tolerance shows that the results of the step in progress did not overwrite what the
  // listener set, neither the position nor the velocity.
  EXPECT_NEAR(bodyOf(*b).position().x, 300, 1e-3);
  EXPECT_NEAR(bodyOf(*b).linearVelocity().y, -60, 1e-3);
}

TEST_F(PhysicsTest, RemovingWhatThePlayerStandsOnEndsEachContactOnce) {
  struct Case {
    const char* name;
    bool wholeObject;
    bool insideStep;
  };
  const std::vector<Case> cases = {
      {"object removed by a timer", true, false},
      {"body removed by a timer", false, false},
      {"object removed by a contact listener", true, true},
      {"body removed by a contact listener", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ground = box("ground", 0, 200, 400, 20, BodyType::staticBody);
    ground->fields().set("myName", std::string("solid"));
    auto p = player(0, 100);
    e.runFrames(60);
    Strings heard, names;
    world->setContactListener(*p, ph::ListenerKind::function, [&](const ph::ContactEvent& ev) {
      heard.push_back(describe(ev));
      // The other side's fields can still be read when the object itself is gone: "solid" is
      // expected in the removal cases where describe writes "(removed)".
      names.push_back(ev.otherFields().str("myName"));
    });
    Strings groundHeard;
    world->setContactListener(*ground, ph::ListenerKind::function, [&](const ph::ContactEvent& ev) {
      // Leaves out the trigger, which also lands on the ground in the cases that remove it inside
      // a step.
      if (ev.other.lock() == p) groundHeard.push_back(describe(ev));
    });
    auto remove = [&] {
      if (c.wholeObject)
        ground->removeSelf();
      else
        world->removeBody(*ground);
    };
    std::shared_ptr<engine::RectShape> trigger;
    if (c.insideStep) {
      // Its lower edge starts at 160 and the ground's top is at 190, so it falls for a while
      // first, and the listener below is in place before it lands.
      trigger = box("trigger", 150, 150, 20, 20, BodyType::dynamicBody);
      world->setContactListener(*trigger, ph::ListenerKind::function, [&](const ph::ContactEvent& ev) {
        if (ev.phase == ph::ContactPhase::began && ev.other.lock() == ground) remove();
      });
    } else {
      remove();
    }
    e.runFrames(90);
    const std::string other = c.wholeObject ? "(removed)" : "ground";
    // One end for each of the player's two elements, body and foot sensor, and no second one from
    // the removal and the parting both being seen.
    EXPECT_EQ(sorted(heard), sorted({"ended player.1 " + other + ".1", "ended player.2 " + other + ".1"}));
    EXPECT_EQ(names, (Strings{"solid", "solid"}));
    // A removed ground hears nothing; a ground that only lost its body hears its side.
    if (c.wholeObject)
      EXPECT_TRUE(groundHeard.empty());
    else
      EXPECT_EQ(sorted(groundHeard), sorted({"ended ground.1 player.1", "ended ground.1 player.2"}));
    // Standing on the ground the player's centre is at 190 - 45 = 145, so anything beyond 160
    // means it has fallen through where the ground was.
    EXPECT_GT(p->y(), 160);  // nothing holds it now
    for (auto& o : std::vector(view->children())) o->removeSelf();
  }
}

TEST_F(PhysicsTest, FunctionListenerRunsBeforeTableListenerAndEachOnce) {
  auto ground = box("ground", 0, 200, 400, 20, BodyType::staticBody);
  auto b = box("b", 0, 100, 20, 20, BodyType::dynamicBody);
  Strings order;
  auto note = [&](const char* who) { return [&order, who](const ph::ContactEvent&) { order.push_back(who); }; };
  // Keeps its place in the order when the name is used again below: "later" runs before "extra"
  // although its final function was added after it.
  world->addContactListener(*b, "later", note("stale"));
  world->setContactListener(*b, ph::ListenerKind::table, note("table"));
  world->addContactListener(*b, "extra", note("extra"));
  // Set after the table listener and still called before it: the kind decides the order here, not
  // the time of the call.
  world->setContactListener(*b, ph::ListenerKind::function, note("function"));
  world->setContactListener(*b, ph::ListenerKind::function, note("function"));  // again: still once
  world->addContactListener(*b, "later", note("later"));  // replaces in place
  ASSERT_TRUE(runUntil(120, [&] { return !order.empty(); }));
  EXPECT_EQ(order, (Strings{"function", "table", "later", "extra"}));
}

TEST_F(PhysicsTest, ListenerRemovingItsObjectStopsTheRestOfTheDelivery) {
  auto ground = box("ground", 0, 200, 400, 20, BodyType::staticBody);
  auto b = box("b", 0, 100, 20, 20, BodyType::dynamicBody);
  Strings order;
  world->setContactListener(*b, ph::ListenerKind::function, [&](const ph::ContactEvent&) {
    order.push_back("function");
    // The test's own pointer keeps the object alive, so the table listener is left out because the
    // object was removed, not because it was destroyed. The ground's body is the one that remains.
    b->removeSelf();
  });
  world->setContactListener(*b, ph::ListenerKind::table, [&](const ph::ContactEvent&) { order.push_back("table"); });
  e.runFrames(120);
  EXPECT_EQ(order, Strings{"function"});
  EXPECT_EQ(world->bodyCount(), 1u);
}

TEST_F(PhysicsTest, TeleportedBodiesStillMeetADynamicBodyAtRest) {
  struct Case {
    const char* name;
    BodyType type;
    bool sensor;
  };
  const std::vector<Case> cases = {
      {"static marker", BodyType::staticBody, true},
      {"static solid", BodyType::staticBody, false},
      {"kinematic marker", BodyType::kinematicBody, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    auto ground = box("ground", 0, 200, 400, 20, BodyType::staticBody);
    auto crate = box("crate", 0, 170, 40, 40, BodyType::dynamicBody);
    e.runFrames(180);  // long past the time a body would fall asleep
    // Recorded only now, so the crate's landing on the ground is not in the journal.
    record(*crate);
    // Made far from the crate and then moved onto it. Box2D updates a contact only if one of its
    // bodies is awake and not static, so a static mover beside a sleeping crate would go unnoticed
    // unless the move wakes the crate.
    auto mover = box("mover", 1000, 0, 30, 30, c.type, c.sensor);
    // The mover now covers y 145 to 175 and the crate 150 to 190, so they overlap.
    mover->setPosition(10, 160);
    e.runFrames(2);
    // Counts this one line instead of comparing the journal, since a solid mover may push the
    // crate and bring about other events.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "began crate.1 mover.1"), 1);
    for (auto& o : std::vector(view->children())) o->removeSelf();
  }
}

// Box2D drops a body's contacts when its type changes and pairs it anew a step or two later.
// A contact that still touches goes on (no "ended", no "began", and touching() keeps it);
// only a real parting ends it, on the step Box2D shows it, and a removal ends it once.
TEST_F(PhysicsTest, ATypeChangeEndsOnlyTheContactsThatNoLongerTouch) {
  using Act = std::function<void(PhysicsTest&, engine::RectShape& ground, engine::RectShape& player)>;
  auto turn = [](engine::RectShape& s, BodyType t) { ph::bodyOf(s)->setType(t); };
  struct Case {
    const char* name;
    bool insideStep;  // asked by a contact listener, so queued until the step's events are out
    Act change;       // the type change and whatever else comes before the next step
    Strings heard;    // by the player, over the frames after the change
  };
  // An empty list also stands for a contact that goes on: the loop below derives from it whether
  // the ground must still be among the touching contacts.
  const Strings nothing;
  // Expected for instance when the player turns kinematic: Box2D makes contacts only where at
  // least one body is dynamic, and the ground is static. A kinematic ground keeps its contacts
  // because the player is still dynamic.
  const Strings groundEnds = {"ended player.1 ground.1", "ended player.2 ground.1"};
  const Case cases[] = {
      {"the ground turns kinematic", false, [&](auto&, auto& g, auto&) { turn(g, BodyType::kinematicBody); }, nothing},
      {"the ground turns dynamic and falls with the player on it, asked inside a step", true,
       [&](auto&, auto& g, auto&) { turn(g, BodyType::dynamicBody); }, nothing},
      {"the player turns kinematic", false, [&](auto&, auto&, auto& p) { turn(p, BodyType::kinematicBody); },
       groundEnds},
      {"the ground turns kinematic and back", false,
       [&](auto&, auto& g, auto&) {
         // Two changes with no step between them. The contacts were dropped, but the bodies still
         // touch when the next step runs, so nothing is reported.
         turn(g, BodyType::kinematicBody);
         turn(g, BodyType::staticBody);
       },
       nothing},
      {"the ground turns kinematic as the player leaps off it", false,
       [&](auto&, auto& g, auto& p) {
         turn(g, BodyType::kinematicBody);
         // Moves the player up fast enough to be off the ground by the next step, so the contacts
         // really end.
         ph::bodyOf(p)->setLinearVelocity(0, -400);
       },
       groundEnds},
      {"the ground turns kinematic and the player is moved away", false,
       [&](auto&, auto& g, auto& p) {
         turn(g, BodyType::kinematicBody);
         p.setPosition(0, -300);
       },
       groundEnds},
      {"the ground turns kinematic and is removed", true,
       [&](auto&, auto& g, auto&) {
         turn(g, BodyType::kinematicBody);
         // The removal follows the type change before a step has paired the bodies anew, and must
         // still give one end per element.
         g.removeSelf();
       },
       {"ended player.1 (removed).1", "ended player.2 (removed).1"}},
      {"the ground turns kinematic in a world paused for a while", false,
       [&](auto& t, auto& g, auto&) {
         turn(g, BodyType::kinematicBody);
         // No step runs while the world is paused, so the contacts wait unresolved for 30 frames
         // and must neither end nor be lost in that time.
         t.world->pause();
         t.e.runFrames(30);
         t.world->start();
       },
       nothing},
      {"the ground turns kinematic in a world stopped and started", false,
       [&](auto& t, auto& g, auto&) {
         turn(g, BodyType::kinematicBody);
         t.world->stop();
         t.e.runFrames(2);
         t.world->start();
       },
       nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ground = box("ground", 0, 200, 400, 20, BodyType::staticBody);
    auto p = player(0, 100);
    e.runFrames(60);
    journal.clear();
    record(*p);
    bool changed = false;
    std::shared_ptr<engine::RectShape> trigger;
    if (c.insideStep) {
      // Its lower edge is at 180, 10 above the ground, so it lands within the 30 frames allowed
      // below.
      trigger = box("trigger", 150, 170, 20, 20, BodyType::dynamicBody);
      world->setContactListener(*trigger, ph::ListenerKind::function, [&](const ph::ContactEvent& ev) {
        // The flag lets the change run once, even if the trigger leaves the ground and touches it
        // again.
        if (changed || ev.other.lock() != ground) return;
        changed = true;
        c.change(*this, *ground, *p);
      });
      ASSERT_TRUE(runUntil(30, [&] { return changed; }));
    } else {
      c.change(*this, *ground, *p);
    }
    // Ended or not, it is so from the first step after the change on.
    const bool ends = !c.heard.empty();
    // Checked after each frame and not just at the end, so that a contact reported as ended and
    // then begun again while Box2D pairs the bodies anew would be caught.
    for (int f = 1; f <= 20; ++f) {
      e.runFrame();
      EXPECT_EQ(sorted(journal), sorted(c.heard)) << "frame " << f << " after the change";
      const auto touching = bodyOf(*p).touching();
      const auto onGround = std::count_if(touching.begin(), touching.end(), [&](const ph::TouchingContact& t) {
        return t.other.lock() == ground;
      });
      // Two contacts with the ground, one for the player's body and one for its foot sensor.
      EXPECT_EQ(onGround, ends ? 0 : 2) << "frame " << f << " after the change";
    }
    for (auto& o : std::vector(view->children())) o->removeSelf();
  }
}

// A type change keeps what touches and begins what comes to touch after it.
TEST_F(PhysicsTest, AfterATypeChangeANewOverlapStillBegins) {
  auto ground = box("ground", 0, 200, 400, 20, BodyType::staticBody);
  auto p = player(0, 100);
  e.runFrames(60);
  record(*p);
  journal.clear();
  bodyOf(*ground).setType(BodyType::kinematicBody);
  // Sits at the centre of the standing player, 190 - 45 = 145, and covers y 135 to 155. The
  // player's body overlaps it and the foot sensor does not, so one "began" is expected, and
  // nothing about the ground.
  auto marker = box("marker", 0, 145, 20, 20, BodyType::staticBody, true);
  e.runFrames(3);
  EXPECT_EQ(journal, (Strings{"began player.1 marker.1"}));
}

}  // namespace
}  // namespace physics_test
