/*
 * Builds a level's configuration for normal mode and derives the challenge twin from it. The twin
 * starts as a full copy, so a change to the normal builder reaches it too unless the twin states
 * its own value. Helpers supply the decor, the feature specs and the ordered contact rules, and
 * they meet the roster through sprite names and positions counted from one. Collectibles have to
 * be settled before the rules are made from them, which is why the twin rebuilds its rules after
 * changing its coins.
 */
#include "levels/levelJump2l2/swr2_level.h"

#include <algorithm>

#include "engine/engine.h"
#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/features/enemy_companion.h"
#include "runtime/features/fall_out_zone.h"
#include "runtime/features/high_water.h"
#include "runtime/features/key_gate.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/level_scene.h"
#include "runtime/features/locked_slide.h"
#include "runtime/features/path_trigger.h"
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
using game::TriggerAction;

namespace {

// The trigger, the decor, the roster and the requirements share this tag, so the movers can change
// group here alone.
constexpr SpriteTag kMovers = SpriteTag::RANDOM2T;
// The two movers wait at rest until the player crosses the marker.
game::PathTriggerSpec movers() {
  // The change starts at position 1 and through(2) stretches it to 2, so one touch of LS2REMOVE 1
  // starts both paths together.
  game::PathTriggerSpec t;
  t.marker = {{SpriteTag::LS2REMOVE, 1}, "demopallostart"};
  t.state = "ls2removestart";
  t.atOnce.push_back(SpriteChange::runPath(kMovers, 1).through(2));
  return t;
}

// LEVELSWITCH is split here: 2 and 3, the wind overlays, are animated, while 1 has just a removal
// row. Both modes call this, so an edit changes both.
std::vector<DecorRow> decor() {
  std::vector<DecorRow> d = {DecorRow::animations(SpriteTag::COLLECT, 1, 6),     DecorRow::animations(SpriteTag::HIGH, 1, 1),
                             DecorRow::animations(SpriteTag::LEVELSWITCH, 2, 3), DecorRow::animations(SpriteTag::CHALLENGE, 1, 71),
                             DecorRow::animations(SpriteTag::MORE, 1, 86),       DecorRow::animations(kMovers, 1, 4)};
  d.push_back(DecorRow::paths(kMovers, 1, 4));
  d.push_back(DecorRow::removed(SpriteTag::TESTBG, 1, 3));
  d.push_back(DecorRow::removed(SpriteTag::LEVELSWITCH, 1, 1));
  return d;
}

// Two zones on one loop: either off marker silences it, each fades only its own overlay.
game::WindZoneSpec wind() {
  // The pairs share out NORMAL 1 to 6 without overlap: the first takes 1 and 2, the second 3 to 6.
  // The overlays are LEVELSWITCH 2 and 3, so the requirements ask for three sprites of that tag.
  game::WindZoneSpec w;
  w.markerTag = SpriteTag::NORMAL;
  w.pairs = {{"windu", "winds", {1}, {2}, {SpriteTag::LEVELSWITCH, 2}},
             {"windu2", "winds2", {3, 5}, {4, 6}, {SpriteTag::LEVELSWITCH, 3}}};
  w.onAlpha = 0.5;
  return w;
}

// A slide to the right, one to the left, and markers that lock the buttons without a push;
// every one ends at a "slidecollision", and the high water's stop marker takes the jump
// boost away on the way.
game::LockedSlideSpec slides() {
  // SLIDET 1 to 5 are divided by position: 1 pushes right (1), 2 pushes left (-1), and 3 to 5
  // share the name "asdf3". That name stands in lockName and not among the slides, so it has no
  // direction to push in. "highwaterStop" is the roster's name for DEFAULTOVER 16 to 24.
  game::LockedSlideSpec s;
  s.markers = {{SpriteTag::SLIDET, "asdf", 1, 1},
               {SpriteTag::SLIDET, "asdf2", 2, 2},
               {SpriteTag::SLIDET, "asdf3", 3, 5},
               {SpriteTag::SPAWN, "slidecollision", 1, 0}};
  s.body = game::LockedSlideSpec::Body{{SpriteTag::SLIDET, 1}, 1, 0.2, 0};
  s.slides = {{"asdf", 1}, {"asdf2", -1}};
  s.lockName = "asdf3";
  s.clearers = {{"highwaterStop", false}};
  return s;
}

// This belongs to the twin's document, where BG3 1 is the gate and BG3 4 the key. In normal mode
// BG3 1 is the "out" sprite, so adding this feature there would act on the wrong one.
game::KeyGateSpec whiteKey() {
  game::GateKey key;
  key.marker = "key1wht";
  key.markerTag = SpriteTag::BG3;
  key.markerPosition = 4;
  key.gateFlag = "key1";
  key.soundFlag = "key1sound";
  // The gate's picture stays; only its body lets the player through.
  key.changes = {SpriteChange::makeSensor(SpriteTag::BG3, 1), SpriteChange::hide(SpriteTag::BG3, 4)};
  game::KeyGateSpec g;
  g.keys = {key};
  return g;
}

// Four names carry their own angle, and the roster must use the same spellings: "highwater3b2",
// for example, is given to DEFAULTOVER 8 and 11. The suffix keeps the timer names of the modes
// apart, "timerSpin1swr2a" against "timerSpin1swr2a2".
std::vector<game::FeatureSpec> features(bool challenge) {
  game::HighWaterSpec water;
  water.angled = {{"highwater3", 10}, {"highwater3b", 343}, {"highwater3b2", 326}, {"highwater3b3", 40}};
  const std::string suffix = challenge ? "a2" : "a";
  std::vector<game::FeatureSpec> f;
  if (challenge) f.push_back(game::keyGateFeature(whiteKey()));
  for (auto& s : {game::pathTriggerFeature(movers()), game::windZoneFeature(wind()), game::lockedSlideFeature(slides()),
                  game::highWaterFeature(water), game::enemyCompanionFeature(),
                  game::spinnerFeature({{{1, "timerSpin1swr2" + suffix},
                                         {2, "timerSpin2swr2" + suffix},
                                         {3, "timerSpin3swr2" + suffix}}})})
    f.push_back(s);
  return f;
}

// The order of the vector is the order of testing, and it differs by mode. The twin puts the key
// gate, the fall, the fail check and the goal in front of the path trigger; normal mode tests the
// last three behind the hazards. In both, the fall directly precedes a fail check, so its result
// can be judged during the same contact.
std::vector<game::ContactRule> rules(const game::LevelConfig& c, bool challenge) {
  std::vector<game::ContactRule> r;
  if (challenge) r = {game::keyGateRule(), game::fallOutRule(), game::failCheckRule(), game::goalRule()};
  r.push_back(game::pathTriggerRule());
  r.push_back(game::windZoneRule());
  addCoinRules(r, c.collect);
  r.push_back(game::highWaterRule());
  r.push_back(game::hazardsRule());
  if (challenge) {
    // Tested again behind the enemies: a defeat there would otherwise wait for another
    // contact before the level freezes.
    r.push_back(game::failCheckRule());
  } else {
    r.push_back(game::fallOutRule());
    r.push_back(game::failCheckRule());
    r.push_back(game::goalRule());
  }
  r.push_back(game::lockedSlideRule());
  addHeartRules(r, c.collect);
  r.push_back(game::animationChoiceRule());
  return r;
}

// The band across the foot of the screen, shown for good over every shape.
void showBand(game::LevelScene& level) {
  // HIGH 5 is among the positions the roster hides, so this has to run after the build or the band
  // would be hidden again. If the sprite is absent nothing happens. Its height is kept; x and the
  // horizontal scale are replaced, with 4.95 instead of 4.93 on screens wider than the
  // ratioOver177 limit.
  auto band = level.document()->spritesByTag("HIGH").at(5);
  if (!band) return;
  auto& stage = level.engine().stage();
  const bool wide = game::shapeHolds(game::ScreenShape::ratioOver177, {stage.pixelWidth(), stage.pixelHeight()});
  band->setPosition(246, band->y());
  band->setXScale(wide ? 4.95 : 4.93);
  band->setVisible(true);
}

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "levelJump2l2");
  c.document = "swr2";

  // The music plays at whatever the map left on channel 1.
  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), {{"swr1b.mp3", 1, std::nullopt, true}, {"windslide.mp3", 3, 0.3}});

  c.backdrop = {"swrbg1024f3.jpg", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  using K = RosterStep::Kind;
  // The steps' order is also the drawing order. Positions are matched to names by hand: in
  // DEFAULTOVER, 12 and 13 get no name here, and 16 to 24 are the stop markers that the slide's
  // clearer looks for.
  c.roster = {
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::MORE),
      tagStep(SpriteTag::LS2REMOVE),
      tagStep(SpriteTag::CAR),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru")}),
      tagStep(SpriteTag::SPAWN),
      tagStep(SpriteTag::BG3, true, {game::namePositions({{1, "out"}, {2, "goal"}}, "passthru")}),
      tagStep(SpriteTag::SLIDET),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::MORE2, true, {}, KeptList::companion),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::CHALLENGE),
      tagStep(SpriteTag::EFFECT),
      tagStep(SpriteTag::DEFAULTOVER, true,
              {game::namePositions({{1, "highwater"},     {2, "highwater"},      {3, "highwater3"},     {4, "highwater"},
                                    {5, "highwater"},     {6, "highwater3b"},    {7, "highwater"},      {8, "highwater3b2"},
                                    {9, "highwater3b3"},  {10, "highwater"},     {11, "highwater3b2"},  {14, "highwater"},
                                    {15, "highwater"},    {16, "highwaterStop"}, {17, "highwaterStop"}, {18, "highwaterStop"},
                                    {19, "highwaterStop"}, {20, "highwaterStop"}, {21, "highwaterStop"}, {22, "highwaterStop"},
                                    {23, "highwaterStop"}, {24, "highwaterStop"}})}),
      tagStep(kMovers),
      tagStep(SpriteTag::NORMAL),
      tagStep(SpriteTag::LEVELSWITCH, false),
      tagStep(SpriteTag::HIGH, false, {game::hidePositions({1, 3, 4, 5, 6})}),
  };

  c.buttons.failedBanner = 24;
  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""},
               {2, CollectSpec::Kind::heart, "cheart2", ""},
               {3, CollectSpec::Kind::heart, "cheart3", ""}};
  // The last argument is the first coin's position, right behind the three hearts, so the coins
  // take COLLECT 4 to 6.
  addThreeCoins(c, 11, "swr2", "silver", 4);
  c.balls = {{"aball", -1100, -789, true}, {"aball2", 1789, 1474, false}, {"aball3", 2700, 2390, false},
             {"aball4", 2700, 2391, false}};
  c.enemies = game::standardEnemies(4, 14);
  // Index and position differ by one: enemies[0] gets companion 1 and enemies[3] gets companion 4,
  // hence the four MORE2 sprites required below.
  for (std::size_t k = 0; k < 4; ++k) c.enemies[k].companion = k + 1;
  c.startX = -4000;
  c.startY = -840;
  c.playerScale = 1;
  c.hurtSoundInWindow = true;
  c.rightReleaseFacesRight = false;

  c.camera.offsets = {{game::ScreenShape::pixels1024x768, 255, 200},
                      {game::ScreenShape::ratioUnder160, 265, 205},
                      {game::ScreenShape::ratioOver177, 270, 165},
                      {game::ScreenShape::ratioUnder170, 270, 190},
                      {game::ScreenShape::ratioOther, 270, 195}};
  c.camera.stopRule = true;
  c.camera.follow.bottom = 5400;
  c.camera.parallaxLayer = "Parallax_2";

  c.decor = decor();

  c.revealKey = "owm12anim";
  c.guardKey = "owm12animMall";
  c.guardDelayMs = 212;

  // The twin inherits this hook with the copied configuration, so the band is shown there too.
  c.hooks.afterBuild = showBand;
  c.features = features(false);
  // Reads c.collect for the coin and heart rules, so it must stay below the collectibles.
  c.rules = rules(c, false);
  c.playShotMs = 26600;  // in the flooded channel over enemy 7, the splash and the band

  auto& req = c.requirements;
  for (auto [tag, n] : {std::pair{SpriteTag::MORE, 86}, {SpriteTag::CHALLENGE, 71}, {SpriteTag::LS2REMOVE, 1},
                        {SpriteTag::SOLID, 1}, {SpriteTag::SLIDET, 5}, {SpriteTag::BG3, 2}, {SpriteTag::COLLECT, 6},
                        {SpriteTag::ABALL, 4}, {SpriteTag::ENEMY, 14}, {SpriteTag::MAINCHAR, 1}, {SpriteTag::MORE2, 4},
                        {SpriteTag::DEFAULTOVER, 24}, {kMovers, 2}, {SpriteTag::NORMAL, 6}, {SpriteTag::LEVELSWITCH, 3},
                        {SpriteTag::HIGH, 6}, {SpriteTag::BUTTON, 24}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 14; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1defeat"});
  for (std::size_t k = 1; k <= 4; ++k) req.animations("ENEMY", k, {"enemy1attack1"});
  req.parallaxLayers({c.camera.parallaxLayer});
  return c;
}

// Starts from the finished normal configuration and replaces what differs. Whatever isn't touched
// here, such as the camera, the enemies and the start position, stays as in normal mode.
game::LevelConfig makeChallenge() {
  game::LevelConfig c = make();
  setSceneAndTransits(c, "levelJump2l2Chal");
  c.document = "swr2challenge";
  c.quitFadeMs = 2000;
  // Placed one past the start, between the music and the wind sound, which keeps the channels in
  // the order 1, 2, 3.
  c.sounds.insert(c.sounds.begin() + 1, game::SoundSpec{"key.wav", 2, std::nullopt, false});

  // The slide markers are drawn under the gate, the pit and the goal; BG3 4 is the key.
  auto bg3 = std::find_if(c.roster.begin(), c.roster.end(), [](const RosterStep& s) { return s.tag == SpriteTag::BG3; });
  // The step is copied before the erase, and SLIDET is looked up after it, because erasing from a
  // vector invalidates iterators from that point on. The new roles move "out" from position 1 to 2
  // and "goal" from 2 to 3, leaving 1 for the gate.
  RosterStep gate = *bg3;
  gate.roles = {game::namePositions({{2, "out"}, {3, "goal"}})};
  c.roster.erase(bg3);
  auto slideStep = std::find_if(c.roster.begin(), c.roster.end(), [](const RosterStep& s) { return s.tag == SpriteTag::SLIDET; });
  c.roster.insert(slideStep + 1, gate);

  // Cuts the list back to the three hearts, so the gold coins take the place of the silver ones.
  // Without it the silver entries would remain, and rules would be made for them as well.
  c.collect.resize(3);
  addThreeCoins(c, 11, "swr2", "gold", 4);
  c.lives = 1;
  c.heart2Hidden = true;
  c.hurtEnemyTurnsKinematic = false;
  c.enemycollMakesAllSensors = false;
  c.revealKey.clear();
  c.guardKey.clear();

  c.decor = decor();
  // Replaces the copied features and rules with the twin's, which include the key gate. The rules
  // come after the gold coins are in c.collect, or they would still be tied to the silver ones.
  c.features = features(true);
  c.rules = rules(c, true);
  // Normal mode needs two BG3 sprites; here the key stands at position 4.
  c.requirements.sprites("BG3", 4);
  c.playShotMs = 10200;  // through the opened gate, its picture left standing
  return c;
}

}  // namespace

// Built at the first call and shared from then on. The twin doesn't use this object; it calls
// make() itself.
std::shared_ptr<const game::LevelConfig> swr2Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

std::shared_ptr<const game::LevelConfig> swr2ChalConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(makeChallenge());
  return config;
}

}  // namespace levels
