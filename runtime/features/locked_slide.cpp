/*
 * Drives the player along slides that take over its movement. Build marks the slide sprites and
 * sets up the level's slide lock; contact then starts a slide, locks, or releases according to the
 * touched name. The state is two level flags, slidecoll and crateslide, which a slide sets
 * together but which can be cleared separately.
 */
#include "runtime/features/locked_slide.h"

#include "engine/engine.h"
#include "runtime/contact_rules.h"
#include "runtime/level_scene.h"
#include "runtime/role_writers.h"

namespace game {

using engine::physics::ContactPhase;

namespace {

class LockedSlide : public LevelFeature {
 public:
  explicit LockedSlide(LockedSlideSpec spec) : spec_(std::move(spec)) {}

  void build(LevelScene& level) override {
    for (const auto& m : spec_.markers) {
      const auto list = level.document()->spritesByTag(std::string(tagName(m.tag)));
      // A last of 0 means up to the end of the list: first 3 in a list of 5 marks 3, 4 and 5.
      const std::size_t last = m.last ? m.last : list.size();
      for (std::size_t p = m.first; p <= last; ++p) {
        auto s = list.at(p);
        if (!s) continue;
        s->fields().set("myName", m.name);
        // End markers keep their "name" field and get collision and object types instead.
        if (m.name != spec_.endName) {
          s->fields().set("name", m.name);
        } else {
          s->fields().set("collType", "passthru");
          s->fields().set("objType", "jumplft");
        }
      }
    }
    if (spec_.body)
      if (auto s = spriteAt(level, spec_.body->sprite))
        bodyWhereNone(level, *s, spec_.body->density, spec_.body->friction, spec_.body->bounce);
    level.slideLock = {true, spec_.idleWhileLocked, spec_.impulseSound};
    level.state().slidecoll = level.state().crateslide = false;
  }

  void contact(LevelScene& level, const engine::physics::ContactEvent& ev, std::string_view) override {
    auto& st = level.state();
    const std::string other = ev.otherFields().str("myName");
    const bool ended = ev.phase == ContactPhase::ended;
    // The tests below run in a fixed order and the later ones win: a name that is both a slide and
    // a clearer ends with crateslide false.
    for (const auto& m : spec_.slides)
      if (other == m.name && !ended && (!spec_.footOnly || ev.selfElement == 2)) slide(level, m.direction);
    if (!spec_.lockName.empty() && other == spec_.lockName) {
      level.crate.move = 0;
      st.slidecoll = true;
    }
    // The phase is not tested, so both the start and the end of this contact release the lock.
    if (other == spec_.endName) {
      st.slidecoll = false;
      if (spec_.endClearsPush) st.crateslide = false;
    }
    // A clearer acts in every phase except "ended", and in that one too if onEnded is set.
    for (const auto& c : spec_.clearers)
      if (other == c.name && (c.onEnded || !ended)) st.crateslide = false;
  }

  void pause(LevelScene& level, PauseKind) override {
    if (spec_.pauseClearsLock) level.state().slidecoll = false;
  }

 private:
  void slide(LevelScene& level, int direction) {
    auto& st = level.state();
    st.slidecoll = st.crateslide = true;
    // A held direction keeps its frame mover, which now moves nothing.
    level.crate.move = 0;
    level.pose({LevelScene::PoseCause::Kind::lockedSlide, direction, spec_.animation});
    level.face(direction);
    // The flags, pose and facing are already set by now; only the scale and velocity need the
    // player's sprite.
    auto p = level.player().lock();
    if (!p) return;
    if (spec_.facesVertically) p->setYScale(level.config().playerScale);
    // Direction mirrors only the horizontal speed: with vx 200, direction -1 gives -200, while vy
    // stays the same both ways.
    if (auto* b = engine::physics::bodyOf(*p)) b->setLinearVelocity(direction * spec_.vx, spec_.vy);
  }

  LockedSlideSpec spec_;
};

}  // namespace

FeatureSpec lockedSlideFeature(LockedSlideSpec spec, std::string name) {
  return feature<LockedSlide>(std::move(name), std::move(spec));
}

ContactRule lockedSlideRule(std::string name) { return featureRule(std::move(name)); }

}  // namespace game
