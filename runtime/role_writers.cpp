/*
 * Each factory here returns a closure that acts later, when it is called with a level and a sprite
 * list. Arguments are captured by value, so a writer doesn't depend on its caller's variables.
 * Positions count from 1, and one that yields no sprite is passed over; only namePositions reports
 * it to the level. The tint, hide and alpha writers share the loop in atPositions, and both body
 * writers end in bodyWhereNone.
 */
#include "runtime/role_writers.h"

#include "engine/physics/physics.h"
#include "runtime/level_scene.h"

namespace game {

RoleWriter nameAll(std::string myName, std::string collType) {
  return [myName, collType](LevelScene&, const engine::SpriteList& list) {
    // The bound is inclusive because positions start at 1: a list of three is visited at 1, 2 and
    // 3.
    for (std::size_t i = 1; i <= list.size(); ++i)
      if (auto s = list.at(i)) {
        s->fields().set("myName", myName);
        if (!collType.empty()) s->fields().set("collType", collType);
      }
  };
}

RoleWriter namePositions(std::vector<std::pair<std::size_t, std::string>> names, std::string collType) {
  return [names, collType](LevelScene& level, const engine::SpriteList& list) {
    for (const auto& [pos, name] : names)
      if (auto s = list.at(pos))
        s->fields().set("myName", name);
      else
        level.noSpriteFor(name, pos);
    // This covers the whole list, not just the named positions: naming only position 2 of three
    // still gives 1 and 3 the collType.
    if (!collType.empty())
      for (std::size_t i = 1; i <= list.size(); ++i)
        if (auto s = list.at(i)) s->fields().set("collType", collType);
  };
}

void bodyWhereNone(LevelScene& level, engine::DocumentSprite& s, double density, double friction, double bounce) {
  // An existing body is kept as it is, and the density, friction and bounce passed here are then
  // ignored.
  if (level.world().body(s)) return;
  engine::physics::BodyDef def;
  // A body the build asks for without naming its type is ground: static.
  def.type = engine::physics::BodyType::staticBody;
  def.elements.push_back(engine::physics::ElementDef::ownBox(s).withMaterial(density, friction, bounce));
  level.world().addBody(s, def);
}

RoleWriter bodyAt(std::size_t position, double density, double friction, double bounce) {
  return [position, density, friction, bounce](LevelScene& level, const engine::SpriteList& list) {
    if (auto s = list.at(position)) bodyWhereNone(level, *s, density, friction, bounce);
  };
}

RoleWriter bodyForFirst(double density, double friction, double bounce) { return bodyAt(1, density, friction, bounce); }

RoleWriter greyTint(double factor) {
  return [factor](LevelScene&, const engine::SpriteList& list) {
    for (std::size_t i = 1; i <= list.size(); ++i)
      if (auto s = list.at(i)) {
        auto c = s->tint();
        // The factor applies to the current tint, so running the writer twice compounds: 0.8 with
        // factor 0.5 becomes 0.4, then 0.2. Alpha is carried over.
        s->setTint({c.r * factor, c.g * factor, c.b * factor, c.a});
      }
  };
}

namespace {

template <class F>
RoleWriter atPositions(std::vector<std::size_t> positions, F f) {
  return [positions = std::move(positions), f](LevelScene&, const engine::SpriteList& list) {
    for (std::size_t p : positions)
      if (auto s = list.at(p)) f(*s);
  };
}

}  // namespace

RoleWriter tintPositions(std::vector<std::size_t> positions, double r, double g, double b) {
  // Alpha is read from the sprite when the writer runs, so a fill keeps whatever alpha it has by
  // then.
  return atPositions(std::move(positions), [r, g, b](engine::DocumentSprite& s) { s.setTint({r, g, b, s.tint().a}); });
}

RoleWriter hidePositions(std::vector<std::size_t> positions) {
  return atPositions(std::move(positions), [](engine::DocumentSprite& s) { s.setVisible(false); });
}

RoleWriter alphaPositions(std::vector<std::size_t> positions, double alpha) {
  return atPositions(std::move(positions), [alpha](engine::DocumentSprite& s) { s.setAlpha(alpha); });
}

RoleWriter changePositions(std::vector<SpriteChange> changes) {
  return [changes = std::move(changes)](LevelScene&, const engine::SpriteList& list) {
    // List order matters where two changes touch one sprite, since the later one acts on the
    // earlier one's result.
    for (const auto& c : changes) applyChange(list, c);
  };
}

std::vector<std::size_t> positionRange(std::size_t first, std::size_t last) {
  std::vector<std::size_t> out;
  // Both ends count: 3 and 5 give 3, 4, 5. A first above last gives an empty vector, and a writer
  // built on that does nothing.
  for (std::size_t i = first; i <= last; ++i) out.push_back(i);
  return out;
}

}  // namespace game
