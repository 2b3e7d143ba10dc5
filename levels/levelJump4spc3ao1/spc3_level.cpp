/*
 * Builds level 19 and its challenge twin from one base. make() fills everything except the contact
 * rules, which spc3Config adds once the collectibles are known. The twin copies that finished
 * config, replaces the coins and builds its rules again. Keys, wind and slide each come in two
 * halves, a feature holding the sprite data and a rule in spc3Rules reacting to contacts. Both
 * configs are created on first use and then shared unchanged.
 */
#include "levels/levelJump4spc3ao1/spc3_level.h"

#include "levels/level_common.h"
#include "runtime/features/ao_variant.h"
#include "runtime/contact_rules.h"
#include "runtime/features/fall_out_zone.h"
#include "runtime/features/key_gate.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/features/locked_slide.h"
#include "runtime/role_writers.h"
#include "runtime/features/wind_zone.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;

namespace {

// Two keys, each opening its own gate, and a final gate that needs both; then the wall
// switch, armed until its first touch. Gates and taken keys go transparent, not hidden.
game::KeyGateSpec gates() {
  // Both ends are included, so transparent(22, 22) yields one change and transparent(1, 7) seven.
  auto transparent = [](std::size_t first, std::size_t last) {
    std::vector<SpriteChange> out;
    for (std::size_t p = first; p <= last; ++p) out.push_back(SpriteChange::setAlpha(SpriteTag::BG3, p, 0));
    return out;
  };
  // A gate is a run of seven sprites, and just the first of them is turned into a sensor. opens(1,
  // 7) therefore gives eight changes: alpha 0 on positions 1 to 7, then the sensor on 1.
  auto opens = [&](std::size_t first, std::size_t last) {
    auto out = transparent(first, last);
    out.push_back(SpriteChange::makeSensor(SpriteTag::BG3, first));
    return out;
  };
  game::KeyGateSpec g;
  // BG3 is divided up by position: gates at 1 to 7, 8 to 14 and 15 to 21, keys at 22 and 23.
  // Moving a sprite within that tag shifts these numbers and the required count of 23.
  auto first = transparent(22, 22);
  for (auto& ch : opens(1, 7)) first.push_back(ch);
  auto second = opens(8, 14);
  second.push_back(SpriteChange::setAlpha(SpriteTag::BG3, 23, 0));
  // takenFlag is the name under which the final gate looks for a key, so it has to match an entry
  // of needs below. The wall switch has a gateFlag instead and takes no part in that gate.
  g.keys = {{.marker = "key1", .markerTag = SpriteTag::BG3, .markerPosition = 22, .soundFlag = "key1sound",
             .takenFlag = "key1", .changes = first},
            {.marker = "key2", .markerTag = SpriteTag::BG3, .markerPosition = 23, .soundFlag = "key2sound",
             .takenFlag = "key2", .changes = second},
            {.marker = "walls", .markerTag = SpriteTag::TESTBG, .markerPosition = 2, .gateFlag = "wall",
             .changes = {SpriteChange::makeSensor(SpriteTag::TESTBG, 1)}}};
  g.gates = {{.needs = {"key1", "key2"}, .changes = opens(15, 21)}};
  return g;
}

// Each pair fades its own overlay; the loop plays on channel 3 while either zone is on.
game::WindZoneSpec wind() {
  game::WindZoneSpec w;
  w.markerTag = SpriteTag::NORMAL;
  // The numbers are positions among the NORMAL markers: the first pair uses 1 and 2, the second 3
  // and 4. The overlays are EFFECT 1 and 2, which the roster starts at alpha 0 and the wind shows
  // at onAlpha.
  w.pairs = {{"windu", "winds", {1}, {2}, {SpriteTag::EFFECT, 1}}, {"windu2", "winds2", {3}, {4}, {SpriteTag::EFFECT, 2}}};
  w.onAlpha = 0.5;
  return w;
}

// Down the shaft both ways: "asdf" to the right, "asdf2" to the left.
game::LockedSlideSpec slide(const game::LevelConfig& c) {
  game::LockedSlideSpec s;
  // The markers give the SLIDET sprites their names by position, which is why the roster step for
  // that tag sets a body but no name. The strings have to agree with those in slides, where 1
  // means right and -1 left.
  s.markers = {{SpriteTag::SLIDET, "asdf", 1, 1}, {SpriteTag::SLIDET, "asdf2", 2, 2}, {SpriteTag::SPAWN, "slidecollision"}};
  s.slides = {{"asdf", 1}, {"asdf2", -1}};
  s.animation = c.playerAnimations.slide;
  s.facesVertically = false;
  return s;
}

// Returns the config with its rules still empty; the caller has to add them before sharing it.
game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "levelJump4spc3ao1");
  c.document = "spc3ao";
  // Comes before slide(c) and the requirement lists, since those read animation names out of c and
  // would miss whatever this call sets there.
  game::useAoVariant(c);

  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), {{"spcao.mp3", 1, std::nullopt, true},
                                     {"key.wav", 2, std::nullopt, false},
                                     {"windslide.mp3", 3, 0.3}});
  c.pausedChannels = {1, 8, 10};  // channel 3 is the wind zone's

  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  using K = RosterStep::Kind;
  // For MOVEP the general name is written first and position 9 is then renamed "movep9"; the other
  // way round, nameAll would overwrite it. The wind overlays follow the player, so they are drawn
  // over it.
  c.roster = {
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::CHALLENGE),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::BG3),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::MORE2, true, {game::namePositions({{1, "out"}, {2, "goal"}, {3, "zoomout"}, {4, "zoomin"}}, "passthru")}),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru"), game::namePositions({{9, "movep9"}})}),
      tagStep(SpriteTag::SPAWN, true, {game::nameAll("slidecollision", "passthru")}),
      tagStep(SpriteTag::SLIDET, true, {game::bodyForFirst(1, 0.2, 0)}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      tagStep(SpriteTag::EFFECT, false, {game::alphaPositions({1, 2}, 0)}),
      tagStep(SpriteTag::NORMAL),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
  };

  c.buttons.failedBanner = 24;
  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""},
               {2, CollectSpec::Kind::heart, "cheart2", ""},
               {3, CollectSpec::Kind::heart, "cheart3", ""},
               {4, CollectSpec::Kind::heart, "cheart4", ""}};
  // The coins take positions 5 to 7 behind the four hearts, hence the 7 COLLECT sprites required
  // below.
  addThreeCoins(c, 19, "spc3ao", "silver", 5);
  c.balls = {{"aball", 520, 180, true},         {"aball2", 520, 180, false},     {"aball3", 1380, 1021, false},
             {"aball4", -343, -657, false},     {"aball5", -1878, -2179, false}, {"aball6", -2550, -2879, false}};
  c.enemies = game::standardEnemies(5, 15);
  // Index 5 is enemy 6, which gets its own entry in place of the standard one.
  c.enemies[5] = {1, 6, "test6time", "test6time6", "test6time6"};
  c.startX = -228;
  c.startY = 263;
  c.hurtSoundInWindow = true;
  c.rightReleaseFacesRight = false;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;
  c.camera.moveParallax = false;
  c.camera.parallaxLayer.clear();

  c.decor = {DecorRow::animations(SpriteTag::EFFECT, 1, 2), DecorRow::animations(SpriteTag::CHALLENGE, 1, 16)};

  c.revealKey = "owm20anim";
  c.guardKey = "owm20animMall";
  c.guardDelayMs = 220;

  c.features = {game::keyGateFeature(gates()), game::windZoneFeature(wind()), game::lockedSlideFeature(slide(c))};

  auto& req = c.requirements;
  // These counts have to cover the highest position used above, such as MOVEP 9 for "movep9", BG3
  // 23 for the second key and NORMAL 4 for the second wind pair.
  for (auto [tag, n] : {std::pair{SpriteTag::CHALLENGE, 16}, {SpriteTag::TESTBG, 2}, {SpriteTag::BG3, 23},
                        {SpriteTag::MORE2, 4}, {SpriteTag::COLLECT, 7}, {SpriteTag::ABALL, 6}, {SpriteTag::MOVEP, 9},
                        {SpriteTag::SLIDET, 2}, {SpriteTag::BUTTON, 24}, {SpriteTag::ENEMY, 15}, {SpriteTag::EFFECT, 2},
                        {SpriteTag::NORMAL, 4}, {SpriteTag::MAINCHAR, 1}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  // The names come from the config and not from literals, so they stay in step with the character
  // chosen at the top.
  const auto& a = c.playerAnimations;
  req.animations("MAINCHAR", 1, {a.idle, a.run, a.jump, a.fall, a.slide, a.hurt, a.defeat});
  for (std::size_t k = 1; k <= 15; ++k) req.animations("ENEMY", k, {c.enemyAnimations.defeat});
  for (std::size_t k = 1; k <= 6; ++k) req.animations("ENEMY", k, {c.enemyAnimations.attack, c.enemyAnimations.run});
  c.playShotMs = 7800;  // the first attack ball up over its plinth, the purple key ahead
  return c;
}

}  // namespace

// The zoom markers and "movep9" change nothing here, so they have no rule; the twin tests
// its coins after the switch, which changes nothing as neither acts on the other.
std::vector<game::ContactRule> spc3Rules(const game::LevelConfig& c) {
  // Hazards and the fall-out zone stand ahead of failCheckRule, so a life lost to either is
  // already counted when the check comes to the same contact.
  std::vector<game::ContactRule> r;
  addCoinRules(r, c.collect);
  r.push_back(game::keyGateRule());
  r.push_back(game::windZoneRule());
  r.push_back(game::hazardsRule());
  r.push_back(game::fallOutRule());
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  addHeartRules(r, c.collect);
  r.push_back(game::lockedSlideRule());
  r.push_back(game::animationChoiceRule());
  return r;
}

std::shared_ptr<const game::LevelConfig> spc3Config() {
  // The static is initialised once, on the first call, even if several threads arrive together.
  // The rules go in while c can still be changed; after the move into the const object it is
  // fixed.
  static const auto config = [] {
    auto c = make();
    c.rules = spc3Rules(c);
    return std::make_shared<const game::LevelConfig>(std::move(c));
  }();
  return config;
}

std::shared_ptr<const game::LevelConfig> spc3ChalConfig() {
  // Reading *spc3Config() builds the normal level first if nobody has asked for it yet. The
  // assignment makes a copy, so nothing below reaches the shared original.
  static const auto config = [] {
    // Everything the twin does not state differently is the normal level's.
    game::LevelConfig c = *spc3Config();
    setSceneAndTransits(c, "levelJump4spc3ao1Chal");
    c.document = "spc3aoChallenge";
    c.lives = 1;
    c.heart2Hidden = true;  // the hearts stay live: one raises the player to two lives
    // Keeps the four hearts and drops the three silver coins. Without it the gold ones would be
    // added behind them, leaving ten entries for seven sprites.
    c.collect.resize(4);
    addThreeCoins(c, 19, "spc3ao", "gold", 5);
    c.revealKey.clear();
    c.guardKey.clear();
    // One hurt makes only the enemy that hurt a sensor, and none kinematic.
    c.hurtEnemyTurnsKinematic = false;
    c.enemycollMakesAllSensors = false;
    // The copied rules were made for the silver coins, so they have to be replaced once the gold
    // ones are in.
    c.rules = spc3Rules(c);
    return std::make_shared<const game::LevelConfig>(std::move(c));
  }();
  return config;
}

}  // namespace levels
