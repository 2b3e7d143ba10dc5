/*
 * Pairs a name with a function that answers a contact event by changing the running level. The
 * functions keep no running state of their own: what one rule changes, a later one reads back from
 * level.state(), so their order in a level's list matters. A body hit in hazardsRule, for example,
 * raises enemycoll at once, and animationChoiceRule, listed last, acts on it in the same event.
 */
#include "runtime/contact_rules.h"

#include "engine/physics/physics.h"
#include "runtime/features/extra_heart.h"
#include "runtime/features/fall_out_zone.h"
#include "runtime/level_scene.h"

namespace game {

using engine::physics::ContactEvent;
using engine::physics::ContactPhase;

namespace {
std::string otherName(const ContactEvent& ev) { return ev.otherFields().str("myName"); }
// False once the handled sprite is gone, so a removed enemy or ball matches nothing.
bool isOther(const ContactEvent& ev, const engine::Handle<engine::DocumentSprite>& h) {
  auto s = h.lock();
  return s && ev.other.sameAs(s.get());
}
}  // namespace

ContactRule coinRule(const CollectSpec& coin) {
  // The spec is captured by value because the rule can outlive the collect table it was built
  // from.
  return {"coin:" + coin.myName, [coin](LevelScene& level, const ContactEvent& ev) {
            if (otherName(ev) != coin.myName) return;
            auto s = level.collectList.at(coin.position);
            // The flag makes the coin count once: after the first touch clears it, the ended phase
            // and later touches return here.
            if (!s || !s->fields().flag("active")) return;
            s->setVisible(false);
            s->fields().set("active", false);
            if (!coin.saveKey.empty()) level.saves().commit(coin.saveKey, true);
            for (const auto& key : coin.furtherKeys) level.saves().commit(key, true);
            level.playSound("coins2.wav");
          }};
}

ContactRule hazardsRule() {
  return {"hazards", [](LevelScene& level, const ContactEvent& ev) {
            if (!level.player()) return;
            auto& st = level.state();
            const auto& enemies = level.config().enemies;
            for (int k = 1; k <= static_cast<int>(enemies.size()); ++k) {
              // k is 1-based, as level.enemy(k) and the sequences take it, while the table is
              // 0-based.
              const auto& spec = enemies[static_cast<std::size_t>(k - 1)];
              if (spec.ball && isOther(ev, level.ball(static_cast<int>(spec.ball)))) {
                // isActive is true only while an attack shows its ball. hurt sets clife to 1 and
                // cvisible to true before it returns, so the defeat test on the next line fails
                // for the same event and one touch costs one heart.
                if (st.isActive && st.clife == 2) level.hurt(k, true);
                if (st.isActive && st.clife == 1 && !st.cvisible) level.playerDefeat(k, true);
              }
              if (!isOther(ev, level.enemy(k))) continue;
              // isOther has just matched this handle, so the lock gives a sprite.
              auto e = level.enemy(k).lock();
              // Element 1 against 1 is body against body, which harms the player; element 2
              // against 2 is the stomp. One event can therefore not be both.
              const bool body = ev.selfElement == 1 && ev.otherElement == 1;
              if (e->fields().flag("active") && body && st.clife == 2 && !st.cvisible) level.hurt(k, false);
              if (e->fields().flag("active") && body && st.clife == 1 && !st.cvisible) level.playerDefeat(k);
              // Both sequences that stomp can start clear the enemy's active flag at once, so the
              // following events of the same landing do not stomp it again.
              if (e->fields().flag("active") && ev.selfElement == 2 && ev.otherElement == 2) level.stomp(k);
            }
          }};
}

ContactRule failCheckRule() {
  return {"failCheck", [](LevelScene& level, const ContactEvent&) {
            if (!level.player()) return;
            // Either sign is enough: defeatSteps clears alive immediately, but clife reaches 0
            // only 50 ms later.
            if (level.state().clife == 0 || !level.state().alive) level.failCheck();
          }};
}

ContactRule goalRule() {
  return {"goal", [](LevelScene& level, const ContactEvent& ev) {
            if (!level.player() || otherName(ev) != "goal") return;
            // A defeated or fallen player can no longer clear the level.
            if (!level.state().alive || level.state().hdefeat) return;
            level.clearFlow();
          }};
}

ContactRule slideRule() {
  return {"slide", [](LevelScene& level, const ContactEvent& ev) {
            if (otherName(ev) != "asdf" || ev.phase != ContactPhase::began) return;
            auto& st = level.state();
            st.crateslide = true;
            st.slideJumpUsed = false;
            level.crate.move = 0;
            level.pose({LevelScene::PoseCause::Kind::slide});
            const auto& c = level.config();
            if (auto p = level.player().lock()) {
              const double scale = c.slideXScale.value_or(c.playerScale);
              // The sign of the x scale sets the facing. With slideVx -300 and a scale of 0.5 the
              // player gets -0.5; slideXScale, where given, replaces playerScale.
              p->setXScale(c.slideVx < 0 ? -scale : scale);
              if (auto* b = engine::physics::bodyOf(*p)) b->setLinearVelocity(c.slideVx, c.slideVy);
            }
            level.hideDirections();
          }};
}

ContactRule slideEndedRule() {
  return {"slideEnded", [](LevelScene& level, const ContactEvent& ev) {
            if (ev.phase != ContactPhase::ended) return;
            // This shows the directions without looking at the player's state. animationChoiceRule
            // comes later in the standard list and hides them again while enemycoll is set or
            // clife is 0.
            level.showDirections();
            level.state().crateslide = false;
          }};
}

ContactRule animationChoiceRule() {
  return {"animationChoice", [](LevelScene& level, const ContactEvent& ev) {
            auto& st = level.state();
            auto& crate = level.crate;
            if (st.clife == 0) {
              st.alive = false;
              level.enemyFreeze();
            }
            // hurt raises enemycoll for 450 ms after a body hit, so this block runs for every
            // contact event within that window, not just for the hit itself.
            if (st.enemycoll) {
              level.hideDirections();
              // With this option hurt empties its own hit sound, which leaves the sound to this
              // line.
              if (level.config().hurtSoundInWindow) level.playSound("charcollision.wav");
              if (level.config().enemycollMakesAllSensors) {
                for (int k = 1; k <= level.enemyCount(); ++k) level.setSensor(level.enemy(k), true);
                level.after(2250, [&level] {
                  // Leaves alone an enemy that is attacking, dying or gone.
                  for (int k = 1; k <= level.enemyCount(); ++k)
                    if (level.enemyIsWalking(k)) level.setSensor(level.enemy(k), false);
                });
              }
            }
            if (st.clife == 0) {
              crate.move = 0;
              level.hideDirections();
            }
            level.pose({LevelScene::PoseCause::Kind::contact, 0, "", &ev});
          }};
}

// Coins come first and hearts after the slide rules, each kind in table order; other kinds get no
// rule here. A table of coin, heart, coin gives ten rules: two coins, the six from hazards to
// slideEnded, one heart, then the animation choice. Keep hazardsRule ahead of animationChoiceRule,
// or the pose and hurt window would lag an event behind the hit.
std::vector<ContactRule> standardRules(const std::vector<CollectSpec>& collect) {
  std::vector<ContactRule> rules;
  for (const auto& c : collect)
    if (c.kind == CollectSpec::Kind::coin) rules.push_back(coinRule(c));
  rules.push_back(hazardsRule());
  rules.push_back(fallOutRule("out"));
  rules.push_back(failCheckRule());
  rules.push_back(goalRule());
  rules.push_back(slideRule());
  rules.push_back(slideEndedRule());
  for (const auto& c : collect)
    if (c.kind == CollectSpec::Kind::heart) rules.push_back(heartRule(c));
  rules.push_back(animationChoiceRule());
  return rules;
}

}  // namespace game
