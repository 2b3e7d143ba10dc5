#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace physics_test {

namespace ph = engine::physics;

// A running world over a view group, and a journal of the contact events it delivers.
struct PhysicsTest : ::testing::Test {
  engine::Engine e;
  std::shared_ptr<engine::Group> view = e.stage().make<engine::Group>();
  std::unique_ptr<ph::World> world = std::make_unique<ph::World>(e);
  std::vector<std::string> journal;

  PhysicsTest() { world->start(); }

  // A named rectangle with a body whose element 1 is its own box.
  std::shared_ptr<engine::RectShape> box(const std::string& name, double x, double y, double w, double h,
                                         ph::BodyType type, bool sensor = false, double density = 1) {
    auto obj = view->make<engine::RectShape>(w, h, engine::Color{});
    obj->setName(name);
    obj->setPosition(x, y);
    ph::BodyDef def;
    def.type = type;
    def.elements.push_back(ph::ElementDef::ownBox(*obj).withMaterial(density, 0.2, 0).asSensor(sensor));
    std::string error;
    EXPECT_TRUE(world->addBody(*obj, def, &error)) << error;
    return obj;
  }

  // The game's player shape: element 1 its 31 by 90 box, element 2 a foot sensor under it.
  std::shared_ptr<engine::RectShape> player(double x, double y) {
    auto obj = view->make<engine::RectShape>(31, 90, engine::Color{});
    obj->setName("player");
    obj->setPosition(x, y);
    ph::BodyDef def;
    def.fixedRotation = true;
    def.elements.push_back(ph::ElementDef::ownBox(*obj).withMaterial(1, 0.2, 0));
    def.elements.push_back(ph::ElementDef::polygon({{14, 40}, {14, 50}, {-14, 50}, {-14, 40}}).asSensor());
    std::string error;
    EXPECT_TRUE(world->addBody(*obj, def, &error)) << error;
    return obj;
  }

  ph::Body& bodyOf(const engine::DisplayObject& obj) {
    ph::Body* b = world->body(obj);
    EXPECT_NE(b, nullptr) << obj.name();
    return *b;
  }

  static std::string describe(const ph::ContactEvent& ev) {
    auto self = ev.self.lock();
    auto other = ev.other.lock();
    return std::string(ph::contactPhaseName(ev.phase)) + " " + (self ? self->name() : "?") + "." +
           std::to_string(ev.selfElement) + " " + (other ? other->name() : "(removed)") + "." +
           std::to_string(ev.otherElement);
  }

  // Journals every event the object receives.
  void record(engine::DisplayObject& obj) {
    world->addContactListener(obj, "journal", [this](const ph::ContactEvent& ev) { journal.push_back(describe(ev)); });
  }

  // Frames until the predicate holds (at most n); true when it did.
  template <class F>
  bool runUntil(int n, F pred) {
    for (int i = 0; i < n; ++i) {
      if (pred()) return true;
      e.runFrame();
    }
    return pred();
  }
};

}  // namespace physics_test
