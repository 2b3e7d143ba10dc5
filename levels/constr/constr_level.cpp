/*
 * Builds the normal and the challenge configuration of one level as plain data, handed out through
 * shared const pointers. Small helpers describe the wind, the slide, the idle enemies and the key
 * gate; make() gathers them with the sounds, roster, actors and the sprite and animation
 * requirements. makeChallenge() calls make() and then changes only what differs. The contact rules
 * are derived from the collect list, so that list must be complete before rules() runs, and
 * rules() must run again after it changes.
 */
#include "levels/constr/constr_level.h"

#include <algorithm>

#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/features/enemy_idle.h"
#include "runtime/features/key_gate.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/features/locked_slide.h"
#include "runtime/role_writers.h"
#include "runtime/features/star_flashes.h"
#include "runtime/features/wind_zone.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;

namespace {

game::WindZoneSpec wind() {
  game::WindZoneSpec w;
  // The HIGH sprite at position 2 named here is the one the roster starts at alpha 0, so the two
  // positions have to change together.
  w.pairs = {{"winds", "windu", {2}, {1}, {SpriteTag::HIGH, 2}}};
  return w;
}

// Down the chute to the left; only the foot sensor starts it, either element ends it.
game::LockedSlideSpec slide() {
  game::LockedSlideSpec s;
  s.markers = {{SpriteTag::SLIDET, "asdf"}, {SpriteTag::LS2REMOVE, "slidecollision"}};
  s.body = game::LockedSlideSpec::Body{{SpriteTag::SLIDET, 1}, 1, 0.2, 0};
  s.footOnly = true;
  return s;
}

std::vector<game::FeatureSpec> features() {
  game::StarFlashesSpec stars;
  stars.a = {SpriteTag::LEVELSWITCH, 75, 12400, -1245, 75};
  stars.b = {SpriteTag::NORMAL, 75, 12400, -1245, 75};
  game::EnemyIdleSpec idle;
  // Enemies 1 to 4 and 5 to 6 differ only in the flag, so they are built as two ranges and joined;
  // enemies 7 to 16 get no idle entry.
  idle.enemies = game::idleEnemies(1, 4, true);
  for (auto& e : game::idleEnemies(5, 6, false)) idle.enemies.push_back(e);
  return {game::starFlashesFeature(stars), game::windZoneFeature(wind()), game::lockedSlideFeature(slide()),
          game::enemyIdleFeature(idle)};
}

// The coin and heart rules are made from c.collect as it stands at the call, so later changes to
// it are not reflected. A caller with a further rule inserts it into the returned list.
std::vector<game::ContactRule> rules(const game::LevelConfig& c) {
  std::vector<game::ContactRule> r = {game::windZoneRule()};
  addCoinRules(r, c.collect);
  r.push_back(game::hazardsRule());
  r.push_back(game::lockedSlideRule());
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  addHeartRules(r, c.collect);
  r.push_back(game::animationChoiceRule());
  return r;
}

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "constr");
  c.document = "constr1";
  c.quitFadeMs = 2000;

  c.sounds = game::standardEffects();
  // Inserted at the front so that the music is entry 0; makeChallenge() places its key sound at
  // entry 1 and counts on that.
  c.sounds.insert(c.sounds.begin(), {{"constr1_3x.mp3", 1, 0.35, true}, {"windslide.mp3", 3, 0.3}});

  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  using K = RosterStep::Kind;
  c.roster = {
      tagStep(SpriteTag::LEVELSWITCH),
      tagStep(SpriteTag::NORMAL),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::MORE, true, {game::namePositions({{1, "goal"}}, "passthru")}),
      tagStep(SpriteTag::MORE2),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::CAR),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::LS2REMOVE),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru")}),
      tagStep(SpriteTag::SLIDET),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::RANDOM2T),
      tagStep(SpriteTag::EFFECT),
      tagStep(SpriteTag::HIGH, false, {game::alphaPositions({2}, 0)}),
  };

  c.buttons.failedBanner = 24;
  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""}, {2, CollectSpec::Kind::heart, "cheart2", ""}};
  // Has to follow the assignment of the hearts, which would wipe the coins; two hearts and three
  // coins make the 5 COLLECT sprites required below.
  addThreeCoins(c, 8, "constr1", "silver");
  c.balls = {{"aball", 573, 186, true}, {"aball2", 573, 155, false}, {"aball3", -1500, -978, false}, {"aball4", -1700, -1203, false}};
  c.enemies = game::standardEnemies(4, 16);
  c.startX = 54;
  c.startY = 235;
  c.hurtSoundInWindow = true;
  c.rightReleaseFacesRight = false;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;

  c.decor = {DecorRow::animations(SpriteTag::HIGH, 1, 2), DecorRow::animations(SpriteTag::MORE2, 1, 7)};

  c.revealKey = "owm9anim";
  c.guardKey = "owm9animMall";
  c.guardDelayMs = 210;

  c.features = features();
  c.rules = rules(c);
  c.playShotMs = 46600;  // a stomp on enemy 3 on the high deck, in the wind

  auto& req = c.requirements;
  for (auto [tag, n] : {std::pair{SpriteTag::LEVELSWITCH, 15}, {SpriteTag::NORMAL, 15}, {SpriteTag::MORE, 1},
                        {SpriteTag::MORE2, 7}, {SpriteTag::COLLECT, 5}, {SpriteTag::ABALL, 4}, {SpriteTag::ENEMY, 16},
                        {SpriteTag::MAINCHAR, 1}, {SpriteTag::RANDOM2T, 2}, {SpriteTag::HIGH, 2}, {SpriteTag::BUTTON, 24},
                        {SpriteTag::SLIDET, 1}, {SpriteTag::LS2REMOVE, 1}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  // The ranges overlap: enemy 3 is asked for run, defeat, attack and idle, enemy 5 for all but the
  // attack, enemy 7 for run and defeat alone. They mirror the numbers given to standardEnemies and
  // idleEnemies.
  for (std::size_t k = 1; k <= 16; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1defeat"});
  for (std::size_t k = 1; k <= 4; ++k) req.animations("ENEMY", k, {"enemy1attack1"});
  for (std::size_t k = 1; k <= 6; ++k) req.animations("ENEMY", k, {"enemy1idle"});
  req.parallaxLayers({"Parallax_1"});
  return c;
}

// CHALLENGE 1 the gate, 2 the picture the key shows, 3 the key.
game::KeyGateSpec gate() {
  game::GateKey key;
  // Has to equal the name that the CHALLENGE roster step in makeChallenge() gives to position 3.
  key.marker = "challengekey";
  key.markerTag = SpriteTag::CHALLENGE;
  key.markerPosition = 3;
  key.gateFlag = "key1";
  key.soundFlag = "key1sound";
  // The gate stays visible and only its body stops blocking; the picture at 2 is hidden by the
  // roster until this runs.
  key.changes = {SpriteChange::show(SpriteTag::CHALLENGE, 2), SpriteChange::hide(SpriteTag::CHALLENGE, 3),
                 SpriteChange::makeSensor(SpriteTag::CHALLENGE, 1)};
  game::KeyGateSpec g;
  g.keys = {key};
  return g;
}

game::LevelConfig makeChallenge() {
  game::LevelConfig c = make();
  setSceneAndTransits(c, "constr1Challenge");
  c.document = "constr1challenge";
  // The key sound keeps whatever volume channel 2 was last given.
  c.sounds.insert(c.sounds.begin() + 1, game::SoundSpec{"key.wav", 2, std::nullopt, false});

  // make() must keep an FG2 step, as the search result is used directly; the new step goes right
  // behind it, ahead of RANDOM2T.
  const auto fg2 = std::find_if(c.roster.begin(), c.roster.end(), [](const RosterStep& s) { return s.tag == SpriteTag::FG2; });
  c.roster.insert(fg2 + 1, tagStep(SpriteTag::CHALLENGE, true,
                                   {game::hidePositions({2}), game::namePositions({{3, "challengekey"}})}));

  c.lives = 1;
  c.heart2Hidden = true;
  // Replaces the whole list, silver coins included, before the gold ones are added. The hearts
  // keep their entries, but out of play.
  c.collect = {{1, CollectSpec::Kind::outOfPlay, "cheart", ""}, {2, CollectSpec::Kind::outOfPlay, "cheart2", ""}};
  addThreeCoins(c, 8, "constr1", "gold");
  c.hurtEnemyTurnsKinematic = false;
  c.enemycollMakesAllSensors = false;
  c.revealKey.clear();
  c.guardKey.clear();

  c.features.insert(c.features.begin(), game::keyGateFeature(gate()));
  // make() built its rules from the silver coins, so they are built anew. The gate rule is
  // inserted afterwards because this assignment would drop it.
  c.rules = rules(c);
  c.rules.insert(c.rules.begin(), game::keyGateRule());
  c.requirements.sprites(std::string(game::tagName(SpriteTag::CHALLENGE)), 3);
  c.playShotMs = 58000;  // enemy 4 attacking on the top deck, in the wind
  return c;
}

}  // namespace

// The static is built on the first call, once even if threads race for it, and every caller shares
// that one object.
std::shared_ptr<const game::LevelConfig> constrConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

std::shared_ptr<const game::LevelConfig> constr1ChallengeConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(makeChallenge());
  return config;
}

}  // namespace levels
