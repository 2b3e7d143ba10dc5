/*
 * Builds the normal and the challenge configuration of one level, each made once and then shared
 * as const data. Both modes have a key gate feature: make() gives it the white key alone,
 * makeChallenge() a second key besides. The challenge starts from a finished make() result, so
 * whatever it does not overwrite is inherited. Features depend on the gate and rules on the
 * collect list, which is why both are built late and built again for the challenge.
 */
#include "levels/constr2/constr2_level.h"

#include <algorithm>
#include <string>

#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/features/enemy_idle.h"
#include "runtime/features/key_gate.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/level_scene.h"
#include "runtime/role_writers.h"
#include "runtime/features/zone_overlay.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;

namespace {

// The haze: "movepColl2u" (SLIDET 1) clears it, "movepColl1s" (SLIDET 2) brings it back, in
// strict turns from the 1 the build sets.
game::ZoneOverlaySpec dust() {
  game::ZoneOverlaySpec z;
  // The names tie the two SLIDET sprites to the marker entries below, so each string must be the
  // same in both lists.
  z.markerNames = {{{SpriteTag::SLIDET, 1}, "movepColl2u"}, {{SpriteTag::SLIDET, 2}, "movepColl1s"}};
  const game::SpriteRef haze{SpriteTag::HIGH, 1};
  // The haze starts at alpha 0 with the turn at 1. The marker that brings it to 0.7 acts at zero,
  // so it has no effect until the clearing marker has had its turn.
  z.markers = {{"movepColl2u", game::ZoneMarker::Acts::atOne, {{haze, 0, 1000}}},
               {"movepColl1s", game::ZoneMarker::Acts::atZero, {{haze, 0.7, 1000}}}};
  z.initial = {{haze, 0, 0}};
  return z;
}

// The white key: no gate flag, so every touch of the hidden key runs its changes again.
game::GateKey whiteKey(std::string soundFlag) {
  game::GateKey key;
  key.marker = "key1wht";
  key.markerTag = SpriteTag::TESTBG;
  key.markerPosition = 1;
  // The caller chooses the flag because challengeKey() already uses "key1sound"; with one flag for
  // both keys, the first key touched would silence the other.
  key.soundFlag = std::move(soundFlag);
  // Each change sets a fixed state instead of toggling one, so running the list again leaves the
  // same result. Making MOVEP 6 solid undoes the sensor change its roster step applied at the
  // start.
  key.changes = {SpriteChange::hide(SpriteTag::TESTBG, 1), SpriteChange::setAlpha(SpriteTag::MOVEP, 5, 1),
                 SpriteChange::setAlpha(SpriteTag::MOVEP, 6, 1), SpriteChange::makeSolid(SpriteTag::MOVEP, 6),
                 SpriteChange::setAlpha(SpriteTag::LS2REMOVE, 1, 0)};
  return key;
}

// The twin's gate: two bodies let through, their pictures swapped, the key gone.
game::GateKey challengeKey() {
  game::GateKey key;
  key.marker = "keychal";
  key.markerTag = SpriteTag::CHALLENGE;
  key.markerPosition = 7;
  key.gateFlag = "keychallenge";
  key.soundFlag = "key1sound";
  // The bodies at 1 and 4 stop blocking, the pictures at 2 and 3 give way to those at 5 and 6, and
  // the key at 7 hides itself. Together they use all 7 CHALLENGE sprites the challenge requires.
  key.changes = {SpriteChange::makeSensor(SpriteTag::CHALLENGE, 1), SpriteChange::hide(SpriteTag::CHALLENGE, 2),
                 SpriteChange::hide(SpriteTag::CHALLENGE, 3),       SpriteChange::makeSensor(SpriteTag::CHALLENGE, 4),
                 SpriteChange::show(SpriteTag::CHALLENGE, 5),       SpriteChange::show(SpriteTag::CHALLENGE, 6),
                 SpriteChange::hide(SpriteTag::CHALLENGE, 7)};
  return key;
}

// The gate is the only part that differs between the modes, so it is passed in; the haze and the
// idle enemies are the same for both.
std::vector<game::FeatureSpec> features(game::KeyGateSpec gate) {
  game::EnemyIdleSpec idle;
  idle.enemies = game::idleEnemies(1, 5, true);
  // A range of one: enemy 6 alone gets the false flag, so the idle list covers enemies 1 to 6.
  for (auto& e : game::idleEnemies(6, 6, false)) idle.enemies.push_back(e);
  return {game::zoneOverlayFeature(dust()), game::keyGateFeature(std::move(gate)), game::enemyIdleFeature(idle)};
}

// The key gate rule sits in the shared list because both modes have at least the white key;
// makeChallenge() therefore adds no rule of its own.
std::vector<game::ContactRule> rules(const game::LevelConfig& c) {
  std::vector<game::ContactRule> r = {game::zoneOverlayRule(), game::keyGateRule()};
  addCoinRules(r, c.collect);
  r.push_back(game::hazardsRule());
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  addHeartRules(r, c.collect);
  r.push_back(game::animationChoiceRule());
  return r;
}

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "constr2");
  c.document = "constr2";

  c.sounds = game::standardEffects();
  // The key sound keeps whatever volume channel 2 was last given.
  c.sounds.insert(c.sounds.begin(), {{"constr1_3x.mp3", 1, 0.35, true}, {"key.wav", 2, std::nullopt, false}});

  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  using K = RosterStep::Kind;
  // The grey tint 120 / 255.0 is about 0.47; with two integers the division would give 0.
  // makeChallenge() looks up the TESTBG step in this list to place its own step, so that step must
  // stay.
  c.roster = {
      tagStep(SpriteTag::SPAWN, true, {}, game::KeptList::spawn),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::BGG2, true, {game::greyTint(120 / 255.0)}),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::LS2REMOVE),
      tagStep(SpriteTag::CAR),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      // The bridge lets everything through until the white key makes it a platform.
      tagStep(SpriteTag::MOVEP, true,
              {game::nameAll("movep", "passthru"), game::changePositions({SpriteChange::makeSensor(SpriteTag::MOVEP, 6)})}),
      tagStep(SpriteTag::SLIDET),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::MORE2, true, {game::namePositions({{1, "goal"}}, "passthru")}),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::HIGH, false, {}, game::KeptList::high),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      tagStep(SpriteTag::EFFECT),
  };

  // Position 24 is also the number of BUTTON sprites required below, so the banner is the last of
  // them.
  c.buttons.failedBanner = 24;
  // The hearts must come first: makeChallenge() keeps the first two entries of this list and drops
  // the rest.
  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""}, {2, CollectSpec::Kind::heart, "cheart2", ""}};
  addThreeCoins(c, 9, "constr2", "silver");
  c.balls = {{"aball", -748, -1047, true},
             {"aball2", -1736, -2030, false},
             {"aball3", 735, -2759, false},
             {"aball4", 1150, -3434, false},
             {"aball5", -5850, -4112, false}};
  // The 5 matches the five balls above and the enemies 1 to 5 that need the attack animation; the
  // 14 matches the ENEMY count required below.
  c.enemies = game::standardEnemies(5, 14);
  c.startX = 150;
  c.startY = 100;
  c.hurtSoundInWindow = true;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;

  // The collectibles are held and freed by the runtime from `collect`.
  c.decor = {DecorRow::animations(SpriteTag::HIGH, 1, 9), DecorRow::animations(SpriteTag::BG2, 1, 5),
             DecorRow::paths(SpriteTag::SPAWN, 1, 24)};

  c.revealKey = "owm10anim";
  c.guardKey = "owm10animMall";
  c.guardDelayMs = 210;
  c.storyHook = {"scene3true", "scene3true1st", "story3constr", game::StoryHook::Arming::beforeHandshake, 2000, true};

  game::KeyGateSpec gate;
  gate.keys = {whiteKey("key1sound")};
  c.features = features(gate);
  c.rules = rules(c);
  // The player's animation starts over after a pause.
  c.hooks.onResume = [](game::LevelScene& level) {
    // The player is held weakly, so lock() gives nothing once it is gone and the resume then does
    // nothing here.
    if (auto p = level.player().lock()) p->replayAnimation();
  };
  c.playShotMs = 38000;  // enemy 1 attacking on slab 1, its ball shown, in the haze

  auto& req = c.requirements;
  // Only the first entry spells out std::pair; the braced entries after it take that type. The
  // counts are plain ints, hence the cast in the body.
  for (auto [tag, n] : {std::pair{SpriteTag::SPAWN, 24}, {SpriteTag::BG2, 5}, {SpriteTag::LS2REMOVE, 1},
                        {SpriteTag::MOVEP, 6}, {SpriteTag::SLIDET, 2}, {SpriteTag::TESTBG, 1}, {SpriteTag::MORE2, 1},
                        {SpriteTag::COLLECT, 5}, {SpriteTag::ABALL, 5}, {SpriteTag::ENEMY, 14},
                        {SpriteTag::MAINCHAR, 1}, {SpriteTag::HIGH, 1}, {SpriteTag::BUTTON, 24}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat"});
  // Enemy 5 is asked for run, defeat, attack and idle, enemy 6 for all but the attack, and enemies
  // 7 to 14 for run and defeat alone.
  for (std::size_t k = 1; k <= 14; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1defeat"});
  for (std::size_t k = 1; k <= 5; ++k) req.animations("ENEMY", k, {"enemy1attack1"});
  for (std::size_t k = 1; k <= 6; ++k) req.animations("ENEMY", k, {"enemy1idle"});
  req.animations("COLLECT", 1, {"heartn"});
  req.animations("COLLECT", 2, {"heartn"});
  req.parallaxLayers({"Parallax_1"});
  return c;
}

game::LevelConfig makeChallenge() {
  game::LevelConfig c = make();
  setSceneAndTransits(c, "constr2Chal");
  c.document = "constr2Challenge";
  c.quitFadeMs = 2000;

  // The gate's sprites go in directly before the white key's step, between SLIDET and TESTBG.
  const auto testbg = std::find_if(c.roster.begin(), c.roster.end(), [](const RosterStep& s) { return s.tag == SpriteTag::TESTBG; });
  c.roster.insert(testbg, tagStep(SpriteTag::CHALLENGE, true, {}, game::KeptList::challenge));

  c.lives = 1;
  c.heart2Hidden = true;
  // Cuts the five entries to two, which drops the silver coins; without this the gold ones would
  // join them instead of taking their place.
  c.collect.resize(2);  // both hearts stay in play
  addThreeCoins(c, 9, "constr2", "gold");
  c.hurtEnemyTurnsKinematic = false;
  c.enemycollMakesAllSensors = false;
  c.revealKey.clear();
  c.guardKey.clear();
  c.storyHook = {};

  // Each key sounds once, whichever comes first.
  game::KeyGateSpec gate;
  gate.keys = {challengeKey(), whiteKey("key2sound")};
  // Both lists are replaced whole: the inherited features hold a gate with one key, and the
  // inherited rules were made from the silver coins.
  c.features = features(gate);
  c.rules = rules(c);
  c.requirements.sprites(std::string(game::tagName(SpriteTag::CHALLENGE)), 7);
  c.playShotMs = 121300;  // through the open gate onto slab 5, enemy 12 coming
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> constr2Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

// Runs make() afresh inside makeChallenge(), so this object shares nothing with the one
// constr2Config() returns.
std::shared_ptr<const game::LevelConfig> constr2ChalConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(makeChallenge());
  return config;
}

}  // namespace levels
