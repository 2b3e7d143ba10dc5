/*
 * Builds the street level's configuration and derives the challenge twin from it. make() assembles
 * sounds, roster, camera, decor, features and requirements; makeChallenge() starts from that
 * result and changes what differs, in places by position in a list. The demonstration is described
 * as two path triggers, each a marker with immediate actions, the second with timed follow-ups as
 * well. The contact rules come from one function whose switch adds the opening story's rule. Hooks
 * handle the ball's sound on pause and the place quit leads to.
 */
#include "levels/urb1/urb1_level.h"

#include "engine/engine.h"
#include "levels/urb1/urb1_street.h"
#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/level_scene.h"
#include "runtime/role_writers.h"
#include "runtime/features/balcony.h"
#include "runtime/features/path_trigger.h"
#include "runtime/features/spinner.h"
#include "runtime/features/star_flashes.h"

namespace levels {

using game::DecorRow;
using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;
using game::TriggerAction;

namespace {

constexpr SpriteTag kDemo = SpriteTag::ABALL;  // 1 the attack marker, 2 the trigger, 3 the ball, 4 the enemy
constexpr SpriteTag kWalkers = SpriteTag::LS2REMOVE;

// The demonstration: the trigger sets the demo pair and the background walkers going and
// the crowd cheering; the attack marker, met on the way, plays a harmless attack.
game::PathTriggerSpec demoStart() {
  game::PathTriggerSpec t;
  // The roster gives position 2 of this tag the same name, and the two have to agree.
  t.marker = {{kDemo, 2}, "demopallostart"};
  t.state = "aballstart";
  t.atOnce = {TriggerAction::setFlag("aballiikkeessa", true),
              TriggerAction::setFlag("bgcharsliikkeessa", true),
              SpriteChange::pathTime(kDemo, 1, 21),
              SpriteChange::pathTime(kDemo, 4, 21),
              SpriteChange::pathTime(kDemo, 3, 21),
              SpriteChange::runPath(kDemo, 1),
              SpriteChange::runPath(kDemo, 3),
              SpriteChange::runPath(kDemo, 4),
              SpriteChange::runPath(kWalkers, 1).through(14),
              SpriteChange::continueAnimation(kWalkers, 1).through(14),
              TriggerAction::sound("hahmoja.mp3")};
  return t;
}

// Timed from the marker: the pair and the ball stop at once, the enemy attacks at 50 ms, the ball
// shows with its sound at 550 and is hidden at 3600, and the paths of enemy and ball restart at
// 4500. The attack marker's own path stays held.
game::PathTriggerSpec demoAttack() {
  game::PathTriggerSpec t;
  t.marker = {{kDemo, 1}, "demopallo"};
  t.state = "aballcollision";
  t.atOnce = {TriggerAction::setFlag("aballiikkeessa", false), SpriteChange::holdPath(kDemo, 1),
              SpriteChange::holdPath(kDemo, 4), SpriteChange::holdPath(kDemo, 3)};
  // None held by the pause: the demonstration plays on under the menus.
  t.followUps = {
      {50, {SpriteChange::runAnimation(kDemo, 4, "eattackdirect")}, "aballtime", false},
      {550, {SpriteChange::show(kDemo, 3), TriggerAction::sound("field.wav")}, "aballtime2", false},
      {3600, {SpriteChange::hide(kDemo, 3), TriggerAction::pauseChannel(8)}, "aballtime2b", false},
      {4500,
       {SpriteChange::runAnimation(kDemo, 4, "enemy1run"), SpriteChange::runPath(kDemo, 4), SpriteChange::runPath(kDemo, 3),
        TriggerAction::setFlag("aballiikkeessa", true)},
       "aballtime3",
       false},
      {4900, {SpriteChange::pathTime(kDemo, 4, 21)}, "aballtime4", false},
  };
  return t;
}

// The attack ball's sound pauses and resumes with the level only while the ball shows.
void demoSound(game::LevelScene& level, bool pause) {
  auto ball = level.document()->spritesByTag(std::string(game::tagName(kDemo))).at(3);
  // After the 3600 ms step the ball is hidden and channel 8 paused; resuming the channel
  // regardless would bring the sound back without the ball.
  if (!ball || !ball->visible()) return;
  if (pause) {
    level.engine().audio().pause(8);
  } else {
    level.engine().audio().resume(8);
  }
}

// Every goal contact, the first clear's included, says the opening story is done.
game::ContactRule openingStoryDone() {
  return {"scene1true", [](game::LevelScene& level, const engine::physics::ContactEvent& ev) {
            if (ev.otherFields().str("myName") == "goal") level.saves().commit("scene1true", false);
          }};
}

// Both variants share this order. The list is built from c.collect, so the call has to come after
// the collect settings are in place.
std::vector<game::ContactRule> rules(const game::LevelConfig& c, bool normal) {
  std::vector<game::ContactRule> r;
  addCoinRules(r, c.collect);
  // The name street selects the Street feature; crowd, and car below, tell its contact() which
  // case applies.
  r.push_back(game::featureRule("street", "crowd"));
  r.push_back(game::pathTriggerRule("demoStart"));
  r.push_back(game::pathTriggerRule("demoAttack"));
  r.push_back(game::featureRule("street", "car"));
  r.push_back(game::balconyRule());
  r.push_back(game::hazardsRule());
  r.push_back(game::failCheckRule());
  // Stands before the goal rule, so the story key is dealt with ahead of the goal itself.
  if (normal) r.push_back(openingStoryDone());
  r.push_back(game::goalRule());
  r.push_back(game::slideEndedRule());
  addHeartRules(r, c.collect);
  r.push_back(game::animationChoiceRule());
  return r;
}

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "urb1");
  c.document = "urb1";
  c.restartFadeMs = 1000;

  c.sounds = game::standardEffects();
  // The theme and the two horns go in front of the standard effects. The volume changes below name
  // their sounds by file, so they follow once the list is assembled.
  c.sounds.insert(c.sounds.begin(), {{"Urb1Theme.mp3", 1, 0.5, true}, {"torvi1b.wav", 2, 0.1}, {"torvi2b.wav", 3, 0.1}});
  c.sounds.push_back({"hahmoja.mp3", 11, 0.3});
  game::setVolume(c.sounds, "enemydestroyed.wav", 0.25);
  game::setVolume(c.sounds, "defeat1.wav", 0.3);
  // The horns on 2 and 3 and the ball's sound on 8 are left out: Street and demoSound() pause
  // those themselves, only while a car runs or the ball shows.
  c.pausedChannels = {1, 10, 11};

  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  const double lamp[3] = {233 / 255.0, 49 / 255.0, 19 / 255.0};
  const double effect[3] = {248 / 255.0, 200 / 255.0, 8 / 255.0};
  using K = RosterStep::Kind;
  // The names and start states given here serve the triggers: both demo markers get the names
  // their specs look for, and the ball is hidden until the attack shows it.
  c.roster = {
      tagStep(SpriteTag::SPAWN),
      tagStep(SpriteTag::NORMAL),
      tagStep(SpriteTag::MORE2),
      tagStep(SpriteTag::BG3),
      tagStep(SpriteTag::BG2, false, {game::hidePositions(game::positionRange(1, 5))}),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::MORE),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::ABALL, true, {game::namePositions({{1, "demopallo"}, {2, "demopallostart"}}), game::hidePositions({3})}),
      tagStep(SpriteTag::LS2REMOVE),
      tagStep(SpriteTag::HIGH),
      specialStep(K::collect, SpriteTag::COLLECT),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::CAR),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::CHALLENGE),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::LEVELSWITCH),
      tagStep(SpriteTag::DEFAULTOVER),
      tagStep(SpriteTag::MOVEP, true, {game::tintPositions({1, 3, 5}, lamp[0], lamp[1], lamp[2])}),
      tagStep(SpriteTag::RANDOM2T, true, {game::namePositions({{1, "goal"}}, "passthru")}),
      tagStep(SpriteTag::EFFECT, true,
           {game::tintPositions({1, 2}, effect[0], effect[1], effect[2]), game::alphaPositions({1, 2}, 0.8)}),
  };

  c.buttons.failedBanner = 27;
  sharedDocumentCollect(c, 1, "urb1", false);
  // Seven enemies, each down at one stomp, with no attack ball.
  for (int k = 1; k <= 7; ++k) c.enemies.push_back({0, 0, "test" + std::to_string(k) + "time", "", ""});
  c.startX = 300;
  c.startY = 200;
  c.enemycollMakesAllSensors = false;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;
  c.camera.follow.bottom = 3000;
  c.camera.parallaxLayer = "Parallax_3";

  c.decor = {
      DecorRow::animations(SpriteTag::MORE2, 1, 15),
      DecorRow::animations(SpriteTag::MORE, 2, 4),
      DecorRow::animations(SpriteTag::CHALLENGE, 1, 4),
      DecorRow::paths(SpriteTag::MORE, 1, 1),
  };
  c.decor.push_back(DecorRow::animations(kDemo, 1, 1));
  c.decor.push_back(DecorRow::animations(kDemo, 3, 4));
  c.decor.push_back(DecorRow::paths(kDemo, 1, 4));
  c.decor.push_back(DecorRow::animations(kWalkers, 1, 14));
  c.decor.push_back(DecorRow::paths(kWalkers, 1, 14));
  // Starts at 2 because position 1 is the marker that Street names lvhahmot; 2 to 13 are the
  // walkers it hides on contact.
  DecorRow front = DecorRow::paths(SpriteTag::LEVELSWITCH, 2, 13);
  front.holdAnimation = true;
  c.decor.push_back(front);
  // The spinner and the star flashes remove their own sprites.
  // The normal variant takes the sheet with the teardown; its failed banner stays.
  c.decor.push_back(DecorRow::removed(SpriteTag::BUTTON, 1, 26));

  c.saveKeys = {{"scene1true", std::nullopt}};
  // Until level 1 has been cleared once, quit leads back to the title and the story.
  c.hooks.quitTarget = [](game::LevelScene& level) {
    // While scene1true reads true, quit goes to the title screen; once a goal has committed false,
    // it goes to the config's return scene.
    return level.saves().is("scene1true", true) ? std::string("titlescreenr2") : level.config().returnScene;
  };

  game::StarFlashesSpec stars;
  stars.a = {SpriteTag::SPAWN, 500, 7000, -470, -250};
  stars.b = {SpriteTag::NORMAL, 500, 7000, -470, -250};
  stars.companions = {{SpriteTag::EFFECT, {1, 2}, 0, game::StarCompanions::By::alpha}};
  // The spinner has to stay at index 1, where makeChallenge() replaces it. The names demoStart and
  // demoAttack are the ones the contact rules use.
  c.features = {game::starFlashesFeature(stars),
                game::spinnerFeature({{{1, "timerSpin1urb1"}}}),
                game::pathTriggerFeature(demoStart(), "demoStart"),
                game::pathTriggerFeature(demoAttack(), "demoAttack"),
                urb1Street(),
                game::balconyFeature({SpriteTag::DEFAULTOVER, 10})};
  c.hooks.onPause = [](game::LevelScene& level) { demoSound(level, true); };
  c.hooks.onResume = [](game::LevelScene& level) { demoSound(level, false); };
  c.playShotMs = 13600;  // behind the balconies
  c.rules = rules(c, true);

  auto& req = c.requirements;
  // The counts reach the highest positions used, for instance 14 for the background walkers, 13
  // for the front walkers and 6 for the car lamps.
  for (auto [tag, n] : {std::pair{SpriteTag::SPAWN, 12}, {SpriteTag::NORMAL, 10}, {SpriteTag::MORE2, 15}, {SpriteTag::BG2, 5},
                        {SpriteTag::MORE, 4}, {SpriteTag::TESTBG, 1}, {SpriteTag::ABALL, 4}, {SpriteTag::LS2REMOVE, 14},
                        {SpriteTag::COLLECT, 8}, {SpriteTag::CAR, 2}, {SpriteTag::BUTTON, 27}, {SpriteTag::ENEMY, 7},
                        {SpriteTag::MAINCHAR, 1}, {SpriteTag::CHALLENGE, 4}, {SpriteTag::LEVELSWITCH, 13},
                        {SpriteTag::DEFAULTOVER, 10}, {SpriteTag::MOVEP, 6}, {SpriteTag::RANDOM2T, 1}, {SpriteTag::EFFECT, 2}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 7; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1defeat"});
  req.animations("ABALL", 4, {"eattackdirect", "enemy1run"});
  // The cars' animations match Street's table, carwhtu for the first and carbl for the second.
  req.animations("CAR", 1, {"carwhtu"});
  req.animations("CAR", 2, {"carbl"});
  req.parallaxLayers({"Parallax_3"});
  return c;
}

// Starts from a finished normal config, so a change in make() reaches the twin too unless it is
// overridden here.
game::LevelConfig makeChallenge() {
  game::LevelConfig c = make();
  setSceneAndTransits(c, "urb1Chal");
  game::setVolume(c.sounds, "enemydestroyed.wav", 0.2);
  c.lives = 1;
  c.heart2Hidden = true;
  sharedDocumentCollect(c, 1, "urb1", true);
  // The twin leaves its sheet to the stop step and never touches the opening story.
  c.decor.pop_back();
  c.saveKeys.clear();
  // Puts a spinner with its own timer name in the second feature's place; the index depends on the
  // order in make().
  c.features[1] = game::spinnerFeature({{{1, "timerSpin1urb1b"}}});
  // The copied hook would otherwise still read scene1true, a key this config no longer lists.
  c.hooks.quitTarget = nullptr;
  // Built anew, since the copied list holds the opening story's rule.
  c.rules = rules(c, false);
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> urb1Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

std::shared_ptr<const game::LevelConfig> urb1ChalConfig() {
  // The twin comes from its own run of make(), so nothing it changes reaches the config of
  // urb1Config().
  static const auto config = std::make_shared<const game::LevelConfig>(makeChallenge());
  return config;
}

}  // namespace levels
