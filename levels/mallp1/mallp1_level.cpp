/*
 * Builds the two configurations of the mallp1 level, normal and challenge, each once and then
 * shared. make() writes the normal one; makeChallenge() starts from a fresh make() and overwrites
 * what differs. The scripted run of the runners is wired in three places that must agree: the
 * feature and the rule share the id "scriptedRun", and the roster names the marker sprite
 * "trigger". Features and contact rules are built from the mode and the collectibles, so the
 * challenge has to build both again after its changes.
 */
#include "levels/mallp1/mallp1_level.h"

#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/features/highlight_blink.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/level_scene.h"
#include "runtime/features/path_trigger.h"
#include "runtime/role_writers.h"
#include "runtime/features/spinner.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;
using game::TriggerAction;

namespace {

// One tag for the roster, the paths, the decor and the required count, so that the run cannot end
// up on different sprites in different places.
constexpr SpriteTag kRunners = SpriteTag::RANDOM2T;
constexpr const char* kRunning = "runnersOff";  // raised by the trigger

// The scripted run: four runners set off at the marker, the fifth a second later; in
// normal mode the crowd is gone after five seconds. Nothing holds the follow-ups, so a
// pause does not delay them.
game::PathTriggerSpec scriptedRun(bool challenge) {
  // The marker is SLIDET 1, under the same name the roster gives that sprite.
  game::PathTriggerSpec t;
  t.marker = {{SpriteTag::SLIDET, 1}, "trigger"};
  t.state = "trigger";
  t.atOnce = {TriggerAction::setFlag(kRunning, true), SpriteChange::runPath(kRunners, 1).through(4)};
  // Delays are in milliseconds. The fifth runner starts at 1050, and at 3050 the value "trigger"
  // becomes 3, in both modes.
  t.followUps = {{1050, {SpriteChange::runPath(kRunners, 5)}}, {3050, {TriggerAction::setValue("trigger", 3)}}};
  // The challenge goes without this step, so its trigger neither hides the runners nor holds their
  // animations.
  if (!challenge)
    t.followUps.push_back({5050, {SpriteChange::hide(kRunners, 1).through(5), SpriteChange::holdAnimation(kRunners, 1).through(5)}});
  return t;
}

// The id must match the one features() gives the path trigger. Reads c.collect, so that has to be
// filled first: one coin and one heart make eight rules, and the challenge, with neither in play,
// gets six.
std::vector<game::ContactRule> rules(const game::LevelConfig& c) {
  std::vector<game::ContactRule> r = {game::pathTriggerRule("scriptedRun")};
  addCoinRules(r, c.collect);
  r.push_back(game::hazardsRule());
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  r.push_back(game::slideEndedRule());
  addHeartRules(r, c.collect);
  r.push_back(game::animationChoiceRule());
  return r;
}

std::vector<game::FeatureSpec> features(bool challenge) {
  game::HighlightBlinkSpec highlights;
  highlights.offHides = {3, 2};
  highlights.onShows = {2, 3};
  // The spinner takes a different name in each mode, one more reason for makeChallenge() to
  // rebuild the features.
  return {game::pathTriggerFeature(scriptedRun(challenge), "scriptedRun"), game::highlightBlinkFeature(highlights),
          game::spinnerFeature({{{1, challenge ? "timerSpin1mallp1b" : "timerSpin1mallp1a"}}})};
}

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "mallp1");
  c.document = "mallp1";
  c.clearOffersRestart = false;

  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), {"mallp1.mp3", 1, 0.35, true});
  // Works on the list as it stands, so it has to come after the standard effects are in.
  game::setVolume(c.sounds, "defeat1.wav", 0.5);
  c.pausedChannels = {1, 8, 10};

  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  using K = RosterStep::Kind;
  // MOVEP 1 gets the name "jumpltf" as well, so whatever goes by name takes it for one of those
  // platforms.
  c.roster = {
      tagStep(SpriteTag::BG3),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(kRunners),
      tagStep(SpriteTag::CAR),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::MORE),
      tagStep(SpriteTag::DEFAULTOVER),
      tagStep(SpriteTag::HIGH),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::SLIDET, true, {game::namePositions({{1, "trigger"}})}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      tagStep(SpriteTag::MORE2, true, {game::namePositions({{1, "goal"}}, "passthru")}),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::MOVEP, true, {game::namePositions({{1, "jumpltf"}}, "passthru")}),
      tagStep(SpriteTag::LS2REMOVE, false),
      tagStep(SpriteTag::EFFECT),
  };

  // A sheet of 17: no clear banner, coin slots or marks; the failed banner last.
  c.buttons.clearBanner = 0;
  // Zero means the sheet has no such button; real positions count from 1.
  for (int i = 0; i < 3; ++i) c.buttons.coinSlots[i] = c.buttons.coinMarks[i] = 0;
  // The banner is the last button, so this number and the BUTTON count required below change
  // together.
  c.buttons.failedBanner = 17;
  // There is a single coin, at COLLECT 2, so it is written out here instead of through
  // addThreeCoins; its key has the same form, lv3s1.
  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""}, {2, CollectSpec::Kind::coin, "mallp1silver1", "lv3s1"}};
  c.balls = {{"aball", 500, 190, true},
             {"aball2", 500, 190, false},
             {"aball3", 500, 190, false},
             {"aball4", -645, -111, false},
             {"aball5", -645, -111, false}};
  c.enemies = game::standardEnemies(5, 11);
  // Appends "car3" to "car8" to the names the config already holds, rather than replacing the
  // list.
  for (int k = 3; k <= 8; ++k) c.groundNames.push_back("car" + std::to_string(k));
  c.startX = -310;
  c.startY = 280;
  c.hurtSoundInWindow = true;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;

  // Built apart from the other rows because holdPath has to be set on it: these are the sprites
  // that the trigger sends along paths.
  DecorRow runners = DecorRow::animations(kRunners, 1, 5);
  runners.holdPath = true;
  c.decor = {DecorRow::animations(SpriteTag::MORE, 1, 4), runners, DecorRow::removed(SpriteTag::HIGH, 1, 3)};

  // Past the goal quit leads on to the second part.
  c.hooks.quitTarget = [](game::LevelScene& level) {
    // In any other phase quit goes to the return scene. It is read from the running level's config
    // and not captured here, so a copied config yields its own.
    return level.state().phase == game::LevelPhase::phaseCleared ? std::string("mallp2load") : level.config().returnScene;
  };
  c.features = features(false);
  c.rules = rules(c);
  c.playShotMs = 35000;  // the stomp on enemy 5
  c.playShotShows = {"ENEMY", 5};

  auto& req = c.requirements;
  for (auto [tag, n] : {std::pair{SpriteTag::BUTTON, 17}, {SpriteTag::ENEMY, 11}, {SpriteTag::ABALL, 5}, {kRunners, 5},
                        {SpriteTag::MORE, 4}, {SpriteTag::COLLECT, 2}, {SpriteTag::MAINCHAR, 1}, {SpriteTag::MOVEP, 1},
                        {SpriteTag::SLIDET, 1}, {SpriteTag::MORE2, 1}, {SpriteTag::TESTBG, 1}, {SpriteTag::HIGH, 3}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 11; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1defeat"});
  // Enemies 1 to 5 are in both loops and need three animations, 6 to 11 just the two above.
  for (std::size_t k = 1; k <= 5; ++k) req.animations("ENEMY", k, {"enemy1attack1"});
  req.parallaxLayers({"Parallax_1"});
  return c;
}

// The document, roster, enemies and requirements stay those of make(), so both modes run on the
// "mallp1" document and a change to it must suit both.
game::LevelConfig makeChallenge() {
  game::LevelConfig c = make();
  setSceneAndTransits(c, "mallp1Chal");
  c.lives = 1;
  c.heart2Hidden = true;
  // Neither entry is a coin or a heart to the rule helpers, so touching these sprites has no
  // collect rule behind it.
  c.collect = {{1, CollectSpec::Kind::outOfPlay, "cheartnot", ""}, {2, CollectSpec::Kind::outOfPlay, "", ""}};
  c.hurtEnemyTurnsKinematic = false;
  c.enemycollMakesAllSensors = false;
  // Its sprites stay on screen through the fade into the next scene.
  c.stopRemovesView = false;
  c.hooks.quitTarget = [](game::LevelScene& level) {
    return level.state().phase == game::LevelPhase::phaseCleared ? std::string("mallp2loadChal") : level.config().returnScene;
  };
  // Replaces the features copied from make(), which were built for the normal mode and would still
  // clear the runners away.
  c.features = features(true);
  c.rules = rules(c);
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> mallp1Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

// Independent of mallp1Config(): makeChallenge() calls make() itself, so neither function needs
// the other to have run.
std::shared_ptr<const game::LevelConfig> mallp1ChalConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(makeChallenge());
  return config;
}

}  // namespace levels
