/*
 * Runs a stomp-by-stomp boss fight as a level feature, with two role writers that prepare the boss
 * and its ball. Contacts arrive under a rule name: one starts the paths, one handles a lost fight,
 * and the rest are sorted into stomps, ball hits and body hits. A stomp below the final stage
 * starts a chain of named timers that brings the boss back one stage further; the last stomp leads
 * to the win. The boss's own fields hold the stage and whether it can be hit, while flags in the
 * level state tell pause and resume what is moving.
 */
#include "levels/spc7f/boss_fight.h"

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "runtime/level_scene.h"
#include "runtime/sprite_tag.h"

namespace levels {

namespace {

using engine::DocumentSprite;
using engine::physics::ContactEvent;

// Height the ball returns to when an attack ends; the next attack moves it to ballShowY again.
constexpr double kParkY = 593;

// The closing story the win enters, in the win's own frame.
std::string closingStory(game::LevelScene& l) {
  return l.saves().is("final5movie", true) ? "story5final" : "story5finalbegin";
}

std::shared_ptr<DocumentSprite> boss(game::LevelScene& l) { return l.enemy(1).lock(); }
std::shared_ptr<DocumentSprite> ball(game::LevelScene& l) { return l.aballList.at(1); }

void holdPaths(game::LevelScene& l) {
  if (auto b = boss(l)) b->holdPath();
  if (auto b = ball(l)) b->holdPath();
}
void runPaths(game::LevelScene& l) {
  if (auto b = boss(l)) b->runPath();
  if (auto b = ball(l)) b->runPath();
}

class BossFight : public game::LevelFeature {
 public:
  explicit BossFight(BossStages stages) : stages_(std::move(stages)) {}

  void build(game::LevelScene& l) override {
    auto& st = l.state();
    // Stays 1 until the player touches the rotate marker, then 0 for the rest of the fight, so
    // that start runs once.
    st.values["bphase"] = 1;
    st.flags["aballactive"] = false;
    st.flags["aballmoving"] = false;
    // The lights pulse through pause, fail and win; they end with their sprites.
    pulse(l, 1, 0.7, true);
    pulse(l, 2, 1.0, true);
    // Its document is read during the fight, so the win's frame only builds the story.
    l.engine().scenes().expect(closingStory(l));
  }

  void contact(game::LevelScene& l, const ContactEvent& ev, std::string_view rule) override {
    const std::string other = ev.otherFields().str("myName");
    auto& st = l.state();
    if (rule == "rotate") {
      if (other == "rotate" && st.value("bphase") == 1) {
        runPaths(l);
        if (auto b = boss(l)) b->runAnimation("bossWalkSuper");
        st.values["bphase"] = 0;
        st.flags["aballmoving"] = true;
      }
      return;
    }
    if (rule == "fail") {
      // Goes on only when the player is dead or clife is 0. The level's rule list puts the fail
      // check ahead of this rule.
      if (st.alive && st.clife != 0) return;
      pauseAttack(l);
      if (stages_.challenge) holdBoth(l);
      return;
    }
    if (!l.player().lock()) return;
    auto b = boss(l);
    if (!b) return;
    const bool active = b->fields().flag("active");
    // The boss's lives count up: the number is the stage, 1 at the start and one more after each
    // answered stomp.
    const int stage = static_cast<int>(b->fields().num("lives"));
    // Only the boss's head counts as a stomp.
    if (other == "enemy1" && active && ev.selfElement == 2 && ev.otherElement == 2 && stage >= 1 &&
        stage <= stages_.finalStage()) {
      // With four return animations finalStage() is 5: stomps at stages 1 to 4 are answered by an
      // attack, the one at stage 5 wins.
      if (stage < stages_.finalStage())
        attack(l, stage);
      else
        finalStomp(l);
      return;
    }
    // The ball counts only while attack() has isActive set, between 1150 and 4000 ms after a
    // stomp.
    if (other == "aball" && st.isActive) {
      if (st.clife == 2)
        l.hurt(1, true);
      else if (st.clife == 1 && !st.cvisible)
        l.playerDefeat(1, true);
      return;
    }
    // Element 1 is the boss's body box, so touching it counts against the player. An attack clears
    // active, so the body does no harm until the boss returns.
    if (other == "enemy1" && active && ev.selfElement == 1 && ev.otherElement == 1 && !st.cvisible) {
      if (st.clife == 2)
        l.hurt(1, false);
      else if (st.clife == 1)
        l.playerDefeat(1);
    }
  }

  void pause(game::LevelScene& l, game::PauseKind kind) override {
    if (kind == game::PauseKind::failed) pauseAttack(l);
    holdBoth(l);
  }

  void resume(game::LevelScene& l) override {
    if (auto b = boss(l)) b->continueAnimation();
    // During an attack aballmoving is false, so a resume leaves the paths held until the attack's
    // own step restarts them.
    if (l.state().flag("aballmoving")) runPaths(l);
    if (auto b = ball(l)) b->replayAnimation();
    if (auto p = l.player().lock()) p->replayAnimation();
  }

  void playerDefeated(game::LevelScene& l, int, bool) override {
    if (auto b = boss(l)) b->holdAnimation();
    if (auto b = ball(l)) b->holdPath();
  }

  void teardown(game::LevelScene& l) override {
    if (auto b = boss(l)) b->removeSelf();
    if (auto b = ball(l)) b->removeSelf();
    for (std::size_t k = 1; k <= 17; ++k)
      if (auto s = l.buttonList.list.at(k)) s->removeSelf();
  }

 private:
  // Pause holds the paths whenever they move, also after a stomp before the trigger.
  void holdBoth(game::LevelScene& l) {
    if (l.state().value("bphase") == 0 || l.state().flag("aballmoving")) holdPaths(l);
    if (auto b = boss(l)) b->holdAnimation();
    if (auto b = ball(l)) b->holdAnimation();
  }

  void pauseAttack(game::LevelScene& l) {
    if (!l.state().flag("aballactive")) return;
    // These are the names attack() and finalStomp() schedule under; a timer added to the fight
    // under a new name has to be listed here to stop on failure.
    for (const char* h : {"test1time", "test2time", "test3time", "test4time", "test5time"}) l.handleNamed(h).pause();
  }

  void startStomp(game::LevelScene& l) {
    auto& st = l.state();
    // The pause handler stays off until the attack's last step; after the final stomp nothing here
    // attaches it again.
    l.setPauseHandlerAttached(false);
    st.flags["aballmoving"] = false;
    st.flags["aballactive"] = true;
  }

  // Timed from the stomp: at 50 ms the boss becomes a sensor, at 1150 the ball appears and can
  // hurt, at 4000 it is hidden and parked, at 4100 the boss returns at the next stage with the
  // paths running, and at 4200 the pause handler comes back.
  void attack(game::LevelScene& l, int stage) {
    auto& st = l.state();
    startStomp(l);
    l.playSound("collision1.wav");
    holdPaths(l);
    auto b = boss(l);
    b->runAnimation("bossCollisionAttack");
    b->fields().set("active", false);
    const int id = ++latestStomp_;
    l.afterUnder("test1time", 50, [&l] { l.setSensor(l.enemy(1), true); });
    l.afterUnder("test2time", 1150, [&l, &st, y = stages_.ballShowY] {
      if (auto s = ball(l)) {
        s->setVisible(true);
        s->setY(y);
      }
      st.isActive = true;
      l.playSound("field.wav");
    });
    l.afterUnder("test3time", 4000, [&l, &st] {
      if (auto s = ball(l)) {
        s->setVisible(false);
        s->setY(kParkY);
      }
      st.isActive = false;
    });
    l.afterUnder("test4time", 4100, [this, &l, &st, stage] {
      if (auto e = boss(l)) {
        e->runAnimation(stages_.returnAnimations[static_cast<std::size_t>(stage - 1)]);
        e->fields().set("lives", static_cast<double>(stage + 1));
        e->fields().set("active", true);
      }
      l.setSensor(l.enemy(1), false);
      runPaths(l);
      st.flags["aballmoving"] = true;
    });
    // An older attack's last step must not end the one a quick stomp started.
    l.afterUnder("test5time", 4200, [this, &l, &st, id] {
      // Stomp A at 0 ms leaves the boss open to hits again at 4100. A stomp B at 4150 raises
      // latestStomp_ from 1 to 2, so A's step at 4200, still holding 1, returns before it can
      // clear aballactive.
      if (id != latestStomp_) return;
      st.flags["aballactive"] = false;
      l.setPauseHandlerAttached(true);
    });
  }

  void finalStomp(game::LevelScene& l) {
    startStomp(l);
    holdPaths(l);
    l.engine().setActivityIndicator(true);
    auto b = boss(l);
    b->holdAnimation();
    b->fields().set("active", false);
    if (auto p = l.player().lock()) p->holdAnimation();
    l.crate.move = 0;
    // Outdates the closing step of the last attack, which could otherwise attach the pause handler
    // during the win.
    ++latestStomp_;
    // One past the final stage, 6 when that is 5, which the range check in contact() does not
    // accept as a stomp.
    const double wonLives = stages_.finalStage() + 1;
    l.afterUnder("test1time", 50, [&l, wonLives] {
      l.setSensor(l.enemy(1), true);
      if (auto e = boss(l)) e->fields().set("lives", wonLives);
    });
    l.afterUnder("test1time", 500, [this, &l] { win(l); });
  }

  void win(game::LevelScene& l) {
    auto& st = l.state();
    for (const auto* h : {&st.pause2sBtn, &st.heart1, &st.heart2, &st.rightBtn, &st.leftBtn, &st.jumpBtn})
      if (auto s = h->lock()) s->setVisible(false);
    if (auto* d = l.document()) d->setDocumentPaused(true);
    if (!stages_.challenge) l.saves().commit("unlok", true);
    l.engine().audio().stopAll();
    st.playEnabled = false;
    for (const auto& h : {l.player(), l.enemy(1), st.pause2sBtn2, st.quitBtn, st.resumeBtn, st.restartBtn})
      if (auto s = h.lock()) s->removeSelf();
    if (auto s = ball(l)) s->removeSelf();
    for (auto* img : {&l.pauseOverlay, &l.backdrop})
      if (auto s = img->lock()) s->removeSelf();
    l.stopWalking();
    l.setPhase(game::LevelPhase::phaseLeaving);
    const bool fuller = l.saves().is("final5movie", true);
    l.engine().scenes().gotoScene(closingStory(l), engine::Effect::fade, 3000);
    if (fuller && stages_.challenge) l.saves().commit("hiddenimage", true);
  }

  // An endless chain of 800 ms fades of EFFECT sprite K between 0 and `high`.
  void pulse(game::LevelScene& l, std::size_t k, double high, bool down) {
    // Looked up anew for each fade, so the chain ends by itself once the document or the sprite is
    // gone.
    auto s = l.document() ? l.document()->spritesByTag(std::string(game::tagName(game::SpriteTag::EFFECT))).at(k) : nullptr;
    if (!s) return;
    engine::TweenSpec spec;
    spec.alpha = down ? 0.0 : high;
    spec.timeMs = 800;
    spec.onComplete = [this, &l, k, high, down] { pulse(l, k, high, !down); };
    l.decorTween(s, spec);
  }

  BossStages stages_;
  int latestStomp_ = 0;
};

}  // namespace

game::RoleWriter bossRole() {
  return [](game::LevelScene& l, const engine::SpriteList& list) {
    using engine::physics::ElementDef;
    auto s = list.at(1);
    if (!s) return;
    // These three fields are what BossFight::contact() reads: the name to match, lives as the
    // stage, and active as permission to be hit.
    s->fields().set("myName", std::string("enemy1"));
    s->fields().set("lives", 1.0);
    s->fields().set("active", true);
    s->setSize(31, 100);
    engine::physics::BodyDef def;
    def.type = engine::physics::BodyType::staticBody;
    // The order matters: contact() knows the body box as element 1 and the head as element 2. The
    // head is a sensor 28 wide and 15 high, so it reports a stomp without pushing the player away.
    def.elements.push_back(ElementDef::ownBox(*s).withMaterial(1, 1, 1.2));
    def.elements.push_back(ElementDef::polygon({{14, -55}, {14, -40}, {-14, -40}, {-14, -55}}).asSensor());
    def.fixedRotation = true;
    def.bullet = true;
    l.world().addBody(*s, def);
  };
}

game::RoleWriter bossBallRole() {
  return [](game::LevelScene& l, const engine::SpriteList& list) {
    auto s = list.at(1);
    if (!s) return;
    for (const char* f : {"myName", "collType", "objType"}) s->fields().set(f, std::string("aball"));
    // A sensor reports contacts without blocking. Contacts with the hidden ball are ignored by
    // contact() until isActive is set.
    l.setSensor(list[1], true);
    s->setVisible(false);
  };
}

game::FeatureSpec bossFightFeature(const BossStages& stages) {
  return game::feature<BossFight>(kBossFight, stages);
}

}  // namespace levels
