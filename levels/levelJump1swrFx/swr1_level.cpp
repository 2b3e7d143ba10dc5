/*
 * Assembles one level's settings as data, once for normal mode and once for its challenge twin.
 * Small helpers describe the key gates, the wind, the slide and the other features, and one
 * builder fills in the rest and attaches features and contact rules. Names are the links: what the
 * roster calls a sprite is what a feature looks for, so both ends must change together. The
 * collectibles must be listed before the rules, which are partly built from them. The accessors
 * hand out one shared constant object per mode.
 */
#include "levels/levelJump1swrFx/swr1_level.h"

#include "engine/engine.h"
#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/features/enemy_companion.h"
#include "runtime/features/high_water.h"
#include "runtime/features/key_gate.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/level_scene.h"
#include "runtime/features/locked_slide.h"
#include "runtime/role_writers.h"
#include "runtime/features/spinner.h"
#include "runtime/features/wind_zone.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::KeptList;
using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;

namespace {

// Each key hides its three sprites and lets the player through its gate; the twin's white
// key opens its second gate too, which stays shown.
game::KeyGateSpec keys(bool challenge) {
  // The marker is the first of three neighbouring BG2 sprites, and the middle one is the body that
  // blocks the way. With first = 1, sprites 1 to 3 are hidden and 2 becomes a sensor; with first =
  // 4 it is 4 to 6 and 5.
  auto key = [](const char* marker, std::size_t first, const char* sound) {
    game::GateKey k;
    k.marker = marker;
    k.markerTag = SpriteTag::BG2;
    k.markerPosition = first;
    k.soundFlag = sound;
    k.changes = {SpriteChange::hide(SpriteTag::BG2, first).through(first + 2), SpriteChange::makeSensor(SpriteTag::BG2, first + 1)};
    return k;
  };
  game::GateKey white = key("key1wht", 1, "key1sound");
  if (challenge) white.changes.push_back(SpriteChange::makeSensor(SpriteTag::NORMAL, 1));
  game::KeyGateSpec g;
  g.keys = {white, key("key2grn", 4, "key2sound")};
  return g;
}

game::WindZoneSpec wind() {
  game::WindZoneSpec w;
  w.pairs = {{"windu", "winds", {1}, {2, 3}, {SpriteTag::LS2REMOVE, 1}}};
  w.onAlpha = 0.5;
  return w;
}

// Down the ramp to the right, started by the foot sensor; the end marker frees the buttons
// and the high water's stop marker ends the push.
game::LockedSlideSpec slide() {
  // The number beside a slide's name is its direction, 1 being right. With endClearsPush off,
  // "slidecollision" returns the buttons while the push goes on until "highwaterStop", the name
  // the roster gives HIGH 8; renaming one without the other would lose that stop.
  game::LockedSlideSpec s;
  s.markers = {{SpriteTag::SLIDET, "asdf"}, {SpriteTag::SPAWN, "slidecollision"}};
  s.body = game::LockedSlideSpec::Body{{SpriteTag::SLIDET, 1}, 1, 0.2, 0};
  s.slides = {{"asdf", 1}};
  s.endClearsPush = false;
  s.footOnly = true;
  s.clearers = {{"highwaterStop", false}};
  s.pauseClearsLock = true;
  return s;
}

// The twin's spinner timers end in "b", for example "timerSpin1swr1b", so the two modes use
// different handle names. "highwater3" is the name the roster gives HIGH 4.
std::vector<game::FeatureSpec> features(bool challenge) {
  game::HighWaterSpec water;
  water.angled = {{"highwater3", 18}};
  const char* suffix = challenge ? "b" : "";
  return {game::keyGateFeature(keys(challenge)),
          game::windZoneFeature(wind()),
          game::lockedSlideFeature(slide()),
          game::highWaterFeature(water),
          game::enemyCompanionFeature(),
          game::spinnerFeature({{{1, std::string("timerSpin1swr1") + suffix}, {2, std::string("timerSpin2swr1") + suffix}}})};
}

// The vector's order is the order of testing. The hazards stand before the fail check, so a defeat
// they cause can be seen during the same contact instead of the next. c.collect must already be
// filled.
std::vector<game::ContactRule> rules(const game::LevelConfig& c) {
  std::vector<game::ContactRule> r = {game::keyGateRule(), game::windZoneRule()};
  addCoinRules(r, c.collect);
  r.push_back(game::hazardsRule());
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  r.push_back(game::highWaterRule());
  r.push_back(game::lockedSlideRule());
  addHeartRules(r, c.collect);
  r.push_back(game::animationChoiceRule());
  return r;
}

game::LevelConfig make(bool challenge) {
  game::LevelConfig c;
  setSceneAndTransits(c, challenge ? "levelJump1swrFxChal" : "levelJump1swrFx");
  c.document = challenge ? "swr1challenge" : "swr1";
  c.quitFadeMs = 2000;
  c.restartFadeMs = 2000;
  c.quitDelayMs = 2000;

  c.sounds = game::standardEffects();
  // These go in front of the standard effects. Normal mode gives the music on channel 1 the value
  // 1.3; the twin passes nullopt and so states none.
  c.sounds.insert(c.sounds.begin(), {{"swr1b.mp3", 1, challenge ? std::nullopt : std::optional<double>(1.3), true},
                                     {"key.wav", 2, std::nullopt, false},
                                     {"windslide.mp3", 3, 0.3}});

  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  using K = RosterStep::Kind;
  // The order of the steps matters for fetching and drawing, a later group standing over an
  // earlier one. The twin edits this list by index below, so adding or removing a step means
  // recounting those indexes.
  c.roster = {
      tagStep(SpriteTag::BGG3),
      tagStep(SpriteTag::BGG2, true, {game::greyTint(120.0 / 255.0)}),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::MORE),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::CAR),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru")}),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SPAWN),
      tagStep(SpriteTag::SLIDET),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      tagStep(SpriteTag::MORE2, true, {}, KeptList::companion),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::CHALLENGE),
      tagStep(SpriteTag::LEVELSWITCH),
      tagStep(SpriteTag::BG3, true, {game::namePositions({{1, "goal"}}, "passthru")}),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::EFFECT),
      tagStep(SpriteTag::DEFAULTOVER, false, {game::hidePositions(challenge ? std::vector<std::size_t>{1, 2} : std::vector<std::size_t>{})}),
      tagStep(SpriteTag::RANDOM2T),
      tagStep(SpriteTag::LS2REMOVE, false),
      tagStep(SpriteTag::NORMAL, !challenge, {game::hidePositions(challenge ? std::vector<std::size_t>{} : std::vector<std::size_t>{1})}),
      tagStep(SpriteTag::HIGH, false,
              {game::namePositions({{1, "highwater"}, {2, "highwater"}, {3, "highwater"}, {4, "highwater3"}, {5, "highwater"},
                                    {6, "highwater"}, {7, "highwater"}, {8, "highwaterStop"}}),
               game::hidePositions({1, 10})}),
  };
  if (challenge) {
    // The twin's NORMAL gate scrolls with the level, fetched before the wind markers.
    const RosterStep normal = c.roster[29];
    // Counted from zero, 29 is NORMAL and 27 is RANDOM2T, the wind markers. The step is copied
    // first because erase destroys the original; afterwards 27 to 30 are NORMAL, RANDOM2T,
    // LS2REMOVE and HIGH.
    c.roster.erase(c.roster.begin() + 29);
    c.roster.insert(c.roster.begin() + 27, normal);
  }

  c.buttons.failedBanner = 24;
  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""}, {2, CollectSpec::Kind::heart, "cheart2", ""}};
  // Three coins and the two hearts make up the five COLLECT sprites counted in the decor and the
  // requirements.
  addThreeCoins(c, 10, "swr1", challenge ? "gold" : "silver");
  c.balls = {{"aball", -2381, -1784, true}, {"aball2", 590, 131, false}, {"aball3", 590, 131, false},
             {"aball4", 590, 131, false}, {"aball5", 590, 131, false}};
  c.enemies = game::standardEnemies(5, 15);
  // The vector counts from zero, so these two lines change ENEMY 1 and ENEMY 10, while the
  // companion number counts from one.
  c.enemies[0].companion = 1;
  c.enemies[9].headHalfWidth = 14;
  c.startX = 143;
  c.startY = 172;
  c.playerScale = 1;

  c.camera.offsets = {{game::ScreenShape::pixels1024x768, 255, 200},
                      {game::ScreenShape::ratioUnder160, 265, 205},
                      {game::ScreenShape::ratioOver177, 270, 165},
                      {game::ScreenShape::ratioUnder170, 270, 190},
                      {game::ScreenShape::ratioOther, 270, 195}};
  c.camera.stopRule = true;
  c.camera.follow.bottom = 3000;
  c.camera.parallaxLayer = challenge ? "Parallax2swr1chal" : "Parallax2swr1a";

  c.decor = {DecorRow::animations(SpriteTag::COLLECT, 1, 5), DecorRow::animations(SpriteTag::HIGH, 1, 9),
             DecorRow::animations(SpriteTag::MORE, 1, 149), DecorRow::animations(SpriteTag::CHALLENGE, 1, 21),
             DecorRow::animations(SpriteTag::LS2REMOVE, 1, 1)};
  if (challenge) c.decor.push_back(DecorRow::animations(SpriteTag::DEFAULTOVER, 1, 1));
  {
    DecorRow bats = DecorRow::animations(SpriteTag::LEVELSWITCH, 1, 5);
    bats.holdPath = true;
    c.decor.push_back(bats);
  }
  c.decor.push_back(DecorRow::removed(SpriteTag::BG2, 1, 6));
  c.decor.push_back(DecorRow::removed(SpriteTag::TESTBG, 1, 3));
  if (challenge) c.decor.push_back(DecorRow::removed(SpriteTag::MOVEP, 1, 1));

  c.revealKey = "owm11anim";
  c.guardKey = "owm11animMall";
  c.guardDelayMs = 211;

  // Has to follow the shared assignments above, which would otherwise fill the two map keys again.
  // With both switches off, the enemy that hurt the player stays static and the others stay solid.
  if (challenge) {
    c.lives = 1;
    c.heart2Hidden = true;
    c.hurtEnemyTurnsKinematic = false;
    c.enemycollMakesAllSensors = false;
    c.revealKey.clear();
    c.guardKey.clear();
  }

  c.features = features(challenge);
  c.rules = rules(c);
  c.playShotMs = 85300;  // down the ramp into the high water, in the wind
  // Added after c.rules is assigned, because that assignment would drop it; it is therefore the
  // last rule in the list.
  if (challenge)
    // Every contact of a player already down sounds the defeat again.
    c.rules.push_back({"defeatEcho", [](game::LevelScene& level, const engine::physics::ContactEvent&) {
                         // The event is ignored: with clife at 0 it doesn't matter what touched
                         // what.
                         if (level.state().clife == 0) level.playSound("defeat1.wav");
                       }});

  auto& req = c.requirements;
  // Naming std::pair once fixes the element type for the plain braces after it. The counts must
  // reach the highest positions used above, for instance BG2 6 for two keys of three sprites.
  for (auto [tag, n] : {std::pair{SpriteTag::MORE, 149}, {SpriteTag::CHALLENGE, 21}, {SpriteTag::BG2, 6}, {SpriteTag::SOLID, 1},
                        {SpriteTag::SLIDET, 1}, {SpriteTag::COLLECT, 5}, {SpriteTag::ABALL, 5}, {SpriteTag::ENEMY, 15},
                        {SpriteTag::MAINCHAR, 1}, {SpriteTag::MORE2, 1}, {SpriteTag::BG3, 1}, {SpriteTag::RANDOM2T, 3},
                        {SpriteTag::LS2REMOVE, 1}, {SpriteTag::NORMAL, 1}, {SpriteTag::HIGH, 10}, {SpriteTag::BUTTON, 24}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  // The twin's roster hides positions 1 and 2 of this tag, so both have to exist.
  if (challenge) req.sprites("DEFAULTOVER", 2);
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 15; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1defeat"});
  for (std::size_t k = 1; k <= 5; ++k) req.animations("ENEMY", k, {"enemy1attack1"});
  req.parallaxLayers({c.camera.parallaxLayer});
  return c;
}

}  // namespace

// The static local is built at the first call, once even with several threads, and later calls
// share that object.
std::shared_ptr<const game::LevelConfig> swr1Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make(false));
  return config;
}

std::shared_ptr<const game::LevelConfig> swr1ChalConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(make(true));
  return config;
}

}  // namespace levels
