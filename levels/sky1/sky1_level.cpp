/*
 * Builds the configurations of a level and its challenge twin as plain data: roster, collectibles,
 * enemies, features, contact rules, decor and document requirements. make() fills the normal one
 * through the helpers, and makeChallenge() takes that result and replaces what differs. Names join
 * the parts: a string given to sprites in the roster has to match the trigger, rule or ground name
 * that refers to it. The contact rules are made from the collect list, so that list comes first.
 * Each public function builds its configuration once and then shares it.
 */
#include "levels/sky1/sky1_level.h"

#include <string>

#include "levels/level_common.h"
#include "levels/sky1/bobbing_platforms.h"
#include "runtime/contact_rules.h"
#include "runtime/features/enemy_idle.h"
#include "runtime/features/fall_out_zone.h"
#include "runtime/features/highlight_blink.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/role_writers.h"
#include "runtime/features/spinner.h"
#include "runtime/features/timed_collapse.h"

namespace levels {

using game::DecorRow;
using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;

namespace {

// Two LS2REMOVE sprites make a pair, so five pairs take positions 1 to 10, the count the
// requirements ask for.
constexpr int kSofaPairs = 5;
// RANDOM2T 1 to 9; position 10 is the trigger that drops them.
constexpr std::size_t kBridgePieces = 9;
constexpr std::size_t kBgg2 = 8;  // the document's BGG2 sprites, all tinted

// The names of the loops and spinner handles, which differ between the variants.
struct VariantNames {
  const char* carLoop;
  const char* bg3Loop;
  const char* fg2Loop;
  const char* spin1;
  const char* spin2;
};
constexpr VariantNames kNormal{"mainloop2sky1a", "mainloop2sky1ab", "mainloop3sky1a", "timerSpin1sky1", "timerSpin2sky1"};
constexpr VariantNames kTwin{"mainloop2sky1b", "mainloop2sky1bb", "mainloop3sky1b", "timerSpin1sky1b", "timerSpin2sky1b"};

// The same sohva1 to sohva5 that the roster writes on the sprites and sofas() uses as trigger
// names; the spellings have to stay equal.
std::vector<std::string> sofaNames() {
  std::vector<std::string> n;
  for (int k = 1; k <= kSofaPairs; ++k) n.push_back("sohva" + std::to_string(k));
  return n;
}

// Pair K (LS2REMOVE 2K-1 and 2K) falls 450 ms after any touch of either sofa.
game::TimedCollapseSpec sofas() {
  game::TimedCollapseSpec s;
  for (int k = 1; k <= kSofaPairs; ++k) {
    // K = 1 gives sprites 1 and 2, K = 5 gives 9 and 10.
    const auto first = static_cast<std::size_t>(2 * k - 1);
    game::CollapseTrigger t;
    t.name = "sohva" + std::to_string(k);
    t.footOnly = false;
    t.oneShotFlag = "sohvaArmed" + std::to_string(k);
    t.steps = {{450, {SpriteChange::makeDynamic(SpriteTag::LS2REMOVE, first).through(first + 1)}, "", 0}};
    s.triggers.push_back(std::move(t));
  }
  return s;
}

// The trigger drops the nine pieces at 350 ms and makes them solid at 450.
game::TimedCollapseSpec bridge() {
  // The roster puts the trigger's name on RANDOM2T 10. Both steps run through pieces 1 to 9 and
  // leave the trigger itself alone.
  game::CollapseTrigger t;
  t.name = "random2tcar";
  t.footOnly = false;
  t.oneShotFlag = "bridgeArmed";
  t.steps = {{350, {SpriteChange::makeDynamic(SpriteTag::RANDOM2T, 1).through(kBridgePieces)}, "", 0},
             {450, {SpriteChange::makeSolid(SpriteTag::RANDOM2T, 1).through(kBridgePieces)}, "", 0}};
  game::TimedCollapseSpec s;
  s.triggers = {std::move(t)};
  return s;
}

// Enemies 1 to 3 attack with balls 1 to 3; 4 to 7 go at one stomp. Enemy 1 shows its
// defeat at the stomp, enemy 7 walks on while it dies.
std::vector<game::EnemySpec> enemies() {
  // The list counts from 0 and the enemies from 1: e[0] is enemy 1, e[3] enemy 4 and e[6] enemy 7.
  auto e = game::standardEnemies(3, 7);
  e[3].mainHandle = "test41time";
  e[0].defeatAtStomp = true;
  e[6].stompKeepsPath = true;
  return e;
}

// The lights that blink: HIGH 1 to 3 with MOVEP 1, 8, 9 and 10.
game::HighlightBlinkSpec lights() {
  game::HighlightBlinkSpec b;
  b.tag = SpriteTag::HIGH;
  b.offHides = b.onShows = {1, 2, 3};
  for (std::size_t p : {1, 8, 9, 10}) b.others.push_back({SpriteTag::MOVEP, p});
  b.gate = "meteo1active";
  b.tickHandle = "timer5b2";
  b.actionHandle = "meteotime2";
  b.startDelayMs = 650;
  return b;
}

std::vector<game::FeatureSpec> features(const VariantNames& n) {
  game::EnemyIdleSpec idle;
  idle.enemies = game::idleEnemies(1, 6, true);
  return {bobbingPlatformsFeature(sky1BobGroups(n.carLoop, n.bg3Loop, n.fg2Loop)),
          game::spinnerFeature({{{1, n.spin1}, {2, n.spin2}}}),
          game::highlightBlinkFeature(lights()),
          game::timedCollapseFeature(sofas(), "sofas"),
          game::timedCollapseFeature(bridge(), "bridge"),
          game::enemyIdleFeature(idle)};
}

// Reads c.collect for the coin and heart rules, so the caller must have filled it. "sofas" and
// "bridge" are the names features() gives the two collapses; a different spelling here would leave
// a rule without its feature.
std::vector<game::ContactRule> rules(const game::LevelConfig& c) {
  std::vector<game::ContactRule> r = {game::timedCollapseRule("sofas")};
  addCoinRules(r, c.collect);
  r.push_back(game::timedCollapseRule("bridge"));
  r.push_back(game::hazardsRule());
  r.push_back(game::fallOutRule("out"));
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  r.push_back(game::slideEndedRule());  // nothing starts a slide here; contact ends show the buttons
  addHeartRules(r, c.collect);
  r.push_back(game::animationChoiceRule());
  return r;
}

// The heart at COLLECT 1 in both variants, the variant's three coins at 2 to 4.
std::vector<game::CollectSpec> collect(const std::string& metal) {
  // With "silver", k = 2 gives COLLECT 3 the name "sky1silver2" and the key "lv14s2"; with "gold"
  // the key is "lv14g2". The metal's first letter keeps the keys of the two variants apart.
  std::vector<game::CollectSpec> c = {{1, game::CollectSpec::Kind::heart, "cheart", ""}};
  for (int k = 1; k <= 3; ++k) {
    const auto n = std::to_string(k);
    c.push_back({static_cast<std::size_t>(1 + k), game::CollectSpec::Kind::coin, "sky1" + metal + n,
                 "lv14" + metal.substr(0, 1) + n});
  }
  return c;
}

std::vector<DecorRow> decor() {
  const auto anim = [](SpriteTag t, std::size_t first, std::size_t last, bool restarts = false) {
    DecorRow row = DecorRow::animations(t, first, last);
    row.restartsAtResume = restarts;
    return row;
  };
  // The MOVEP rows split 1 to 10 without overlap: 5, 6, 8 and 10 as paths, 1 to 4, 7 and 9 as
  // removed. The removed CAR, BG3 and FG2 ranges cover the 39, 49 and 7 sprites that the bobbing
  // groups move, so those numbers change together.
  return {anim(SpriteTag::RANDOM2T, 10, 10), DecorRow::removed(SpriteTag::RANDOM2T, 1, kBridgePieces),
          anim(SpriteTag::SLIDET, 1, 5),
          // MORE 1 and 4 start over at resume.
          anim(SpriteTag::MORE, 1, 1, true), anim(SpriteTag::MORE, 2, 3),
          anim(SpriteTag::MORE, 4, 4, true), DecorRow::paths(SpriteTag::MORE, 1, 2),
          DecorRow::paths(SpriteTag::MORE2, 1, 20), DecorRow::paths(SpriteTag::CHALLENGE, 1, 50),
          DecorRow::paths(SpriteTag::NORMAL, 1, 7), DecorRow::paths(SpriteTag::MOVEP, 5, 6),
          DecorRow::paths(SpriteTag::MOVEP, 8, 8), DecorRow::paths(SpriteTag::MOVEP, 10, 10),
          DecorRow::removed(SpriteTag::MOVEP, 1, 4), DecorRow::removed(SpriteTag::MOVEP, 7, 7),
          DecorRow::removed(SpriteTag::MOVEP, 9, 9), DecorRow::paths(SpriteTag::HIGH, 2, 3),
          DecorRow::removed(SpriteTag::HIGH, 1, 1), DecorRow::paths(SpriteTag::TESTBG, 1, 2),
          DecorRow::paths(SpriteTag::DEFAULTOVER, 1, 2), DecorRow::removed(SpriteTag::CAR, 1, 39),
          DecorRow::removed(SpriteTag::BG3, 1, 49), DecorRow::removed(SpriteTag::FG2, 1, 7)};
}

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "sky1");
  c.document = "sky1";

  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), {"skies1gr1.mp3", 1, 0.3, true});

  c.backdrop = {"abovesky1h_lift3.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  // Tints are fractions of 1, so colour values from 0 to 255 are divided. Writing 255.0 keeps this
  // from being a whole-number division, which would give 0.
  const auto red = [](std::vector<std::size_t> p) { return game::tintPositions(std::move(p), 233 / 255.0, 49 / 255.0, 19 / 255.0); };
  // Both sprites of a pair carry one name, so a touch of either leads to the same trigger: k = 3
  // gives positions 5 and 6 the name "sohva3".
  std::vector<std::pair<std::size_t, std::string>> pairs;
  for (int k = 1; k <= kSofaPairs; ++k)
    for (int i = 0; i < 2; ++i) pairs.push_back({static_cast<std::size_t>(2 * k - 1 + i), "sohva" + std::to_string(k)});
  using K = RosterStep::Kind;
  // Names and bodies set here are what other parts rely on. The sofas are made static, and stay so
  // until their trigger makes them dynamic. LEVELSWITCH 1 gets the "out" that fallOutRule() is
  // given.
  c.roster = {
      tagStep(SpriteTag::BG2, false),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::CHALLENGE),
      tagStep(SpriteTag::MORE),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::DEFAULTOVER),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      // Only the trigger is ground; the pieces carry no name.
      tagStep(SpriteTag::RANDOM2T, true, {game::namePositions({{10, "random2tcar"}}, "solid")}),
      tagStep(SpriteTag::CAR, true, {game::nameAll("solid", "solid"), game::bodyForFirst(0, 0.2, 0)}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid", "solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::LS2REMOVE, true, {game::namePositions(pairs, "solid"), game::changePositions({SpriteChange::makeStatic(SpriteTag::LS2REMOVE, 1).through(2 * kSofaPairs)})}),
      tagStep(SpriteTag::BG3, true, {game::nameAll("jumpltf", "passthru")}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      tagStep(SpriteTag::FG2, true, {game::nameAll("solid", "solid")}),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::NORMAL),
      tagStep(SpriteTag::MOVEP, true, {red({2, 4, 6, 9, 10})}),
      tagStep(SpriteTag::HIGH, true,
              {game::tintPositions({3}, 248 / 255.0, 200 / 255.0, 8 / 255.0), game::alphaPositions({3}, 0.8)}),
      tagStep(SpriteTag::LEVELSWITCH, true, {game::namePositions({{1, "out"}, {2, "goal"}}, "passthru")}),
      tagStep(SpriteTag::SPAWN),
      tagStep(SpriteTag::MORE2),
      tagStep(SpriteTag::EFFECT),
      tagStep(SpriteTag::BGG2, false, {game::tintPositions(game::positionRange(1, kBgg2), 141 / 255.0, 245 / 255.0, 149 / 255.0)}),
      tagStep(SpriteTag::SLIDET, false),
  };

  c.collect = collect("silver");
  c.balls = {{"aball", -1807, -1391, true}, {"aball2", -100, -737, false}, {"aball3", -2634, -2071, false}};
  c.enemies = enemies();
  // Appended, so the names the config starts with stay in place beside the bridge trigger and the
  // sofas.
  for (const auto& n : {"random2tcar"}) c.groundNames.push_back(n);
  for (const auto& n : sofaNames()) c.groundNames.push_back(n);
  c.startX = 200;
  c.startY = 150;

  c.hurtEnemyTurnsKinematic = true;
  c.enemycollMakesAllSensors = false;  // only the enemy that hit is a sensor
  c.hurtSoundInWindow = true;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;
  c.camera.parallaxLayer.clear();

  c.decor = decor();
  c.revealKey = "owm15anim";
  c.guardKey = "owm15animMall";
  c.guardDelayMs = 215;

  c.features = features(kNormal);
  c.rules = rules(c);
  c.playShotMs = 9400;  // from the second raft to the third, a light lit beside them

  // The counts go with the positions used above: RANDOM2T 10 is nine pieces and the trigger,
  // LS2REMOVE 10 the five pairs, COLLECT 4 the heart and three coins. A range that grows above
  // needs its count raised here.
  auto& req = c.requirements;
  for (auto [tag, n] : {std::pair{SpriteTag::MAINCHAR, 1}, {SpriteTag::TESTBG, 2}, {SpriteTag::DEFAULTOVER, 2},
                        {SpriteTag::RANDOM2T, 10}, {SpriteTag::CAR, 39}, {SpriteTag::LS2REMOVE, 10}, {SpriteTag::BG3, 49},
                        {SpriteTag::BUTTON, 24}, {SpriteTag::FG2, 7}, {SpriteTag::COLLECT, 4}, {SpriteTag::ABALL, 3},
                        {SpriteTag::ENEMY, 7}, {SpriteTag::NORMAL, 7}, {SpriteTag::MOVEP, 10}, {SpriteTag::HIGH, 3},
                        {SpriteTag::LEVELSWITCH, 2}, {SpriteTag::CHALLENGE, 50}, {SpriteTag::MORE, 4},
                        {SpriteTag::MORE2, 20}, {SpriteTag::SLIDET, 5}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 7; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1defeat", "enemy1idle"});
  // Enemies 1 to 3 are the ones with balls, so the attack animation is asked of them alone.
  for (std::size_t k = 1; k <= 3; ++k) req.animations("ENEMY", k, {"enemy1attack1"});
  req.animations("COLLECT", 1, {"heartn"});
  return c;
}

game::LevelConfig makeChallenge() {
  // Starts from the finished normal config, so roster, enemies, balls, camera, decor and
  // requirements carry over.
  game::LevelConfig c = make();
  setSceneAndTransits(c, "sky1Chal");
  c.document = "sky1Challenge";
  c.lives = 1;
  c.heart2Hidden = true;  // the heart pickup stays: it gives the one-life player a second life
  c.collect = collect("gold");
  c.hurtEnemyTurnsKinematic = false;
  c.revealKey.clear();
  c.guardKey.clear();
  c.features = features(kTwin);
  // The rules copied from make() were built for the silver coins, so they are built again once the
  // gold ones are in place.
  c.rules = rules(c);
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> sky1Config() {
  // A function-local static is built at the first call, once even with several threads, and later
  // calls return the same shared object. It is const, so one level run cannot change it for the
  // next.
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

std::shared_ptr<const game::LevelConfig> sky1ChalConfig() {
  // Runs make() afresh through makeChallenge(), so it does not depend on sky1Config() having been
  // called.
  static const auto config = std::make_shared<const game::LevelConfig>(makeChallenge());
  return config;
}

}  // namespace levels
