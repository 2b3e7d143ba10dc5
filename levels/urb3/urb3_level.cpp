/*
 * Assembles the normal and challenge configurations of one street level from constants and a few
 * helpers. make() fills in the scene, drawing roster, collectibles, enemies, decor and features,
 * then derives the contact rules and lists what the document must contain. makeChallenge() takes
 * that result, switches the collectibles and a few flags, swaps the spinner feature and derives
 * the rules again. The rules depend on the collectibles, so they are made last in both. Each
 * public function keeps its configuration in a static and returns the same shared object on every
 * call.
 */
#include "levels/urb3/urb3_level.h"

#include "levels/level_common.h"
#include "runtime/features/balcony.h"
#include "runtime/contact_rules.h"
#include "runtime/features/enemy_idle.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/role_writers.h"
#include "runtime/features/spinner.h"
#include "runtime/features/star_flashes.h"
#include "runtime/features/timed_collapse.h"

namespace levels {

using game::DecorRow;
using game::RosterStep;
using game::SpriteTag;

namespace {

// Five triples of three pieces are the 15 MOVEP sprites. The ground names, the collapse feature
// and the decor row that removes the pieces all use this number, so a change here also needs the
// MOVEP count in the requirements to follow.
constexpr int kTriples = 5;

// The handles go to spinners 1 and 2 in argument order; the nested braces are the spec, its list
// and one entry per spinner.
game::SpinnerSpec spinners(const char* first, const char* second) { return {{{1, first}, {2, second}}}; }

std::vector<game::ContactRule> rules(const game::LevelConfig& c) {
  // Reads c.collect for both the coin and the heart rules, so collect() has to run first. This
  // level uses the plain slide rule with its separate end rule, not the locked slide.
  std::vector<game::ContactRule> r;
  addCoinRules(r, c.collect);
  r.push_back(game::timedCollapseRule());
  r.push_back(game::balconyRule());
  r.push_back(game::hazardsRule());
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  r.push_back(game::slideRule());
  r.push_back(game::slideEndedRule());
  addHeartRules(r, c.collect);
  r.push_back(game::animationChoiceRule());
  return r;
}

// Both variants take the one document's collectibles; the gold coins stay drawn through the
// wait after quit or restart, as the teardown removes only the heart and the silver coins.
void collect(game::LevelConfig& c, bool challenge) {
  sharedDocumentCollect(c, 4, "urb3", challenge, 1);
  // Has to follow the call above, which supplies the entries. Position 4 is still removed by the
  // teardown, position 5 no longer is.
  for (auto& k : c.collect) k.removedByTeardown = k.position <= 4;
}

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "urb3");
  c.document = "urb3";

  c.sounds = game::standardEffects();
  // One entry placed before the standard effects, which all stay in the list.
  c.sounds.insert(c.sounds.begin(), {"Urb1Theme.mp3", 1, 0.5, true});

  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  // Dividing by 255.0 keeps the fractions, about 0.97, 0.78 and 0.03; integer division would turn
  // all three into 0.
  const double light[3] = {248 / 255.0, 200 / 255.0, 8 / 255.0};
  using K = RosterStep::Kind;
  c.roster = {
      tagStep(SpriteTag::SPAWN),
      tagStep(SpriteTag::NORMAL),
      tagStep(SpriteTag::MORE),
      tagStep(SpriteTag::BG3),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::DEFAULTOVER),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::SLIDET, true, {game::nameAll("asdf"), game::bodyForFirst(1, 0.2, 0)}),
      // Only the third piece of a triple is named, and so ground; the feature names them.
      tagStep(SpriteTag::MOVEP, true, {game::namePositions({}, "passthru")}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      tagStep(SpriteTag::MORE2, true,
              {game::namePositions({{1, "goal"}, {2, "zoomout"}, {3, "zoomout"}, {4, "zoomin"}, {5, "zoomin"}}, "passthru")}),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::HIGH),
      tagStep(SpriteTag::EFFECT, true, {game::tintPositions({1, 2}, light[0], light[1], light[2]), game::alphaPositions({1, 2}, 0.8)}),
  };

  // The last of the 27 BUTTON sprites required below.
  c.buttons.failedBanner = 27;
  // Must come before rules(c) further down, which makes its coin and heart rules from the result.
  collect(c, false);
  c.balls = {{"aball", -933, -472, true},
             {"aball2", -990, -540, false},
             {"aball3", -542, -156, false},
             {"aball4", 590, 280, false},
             {"aball5", 500, 189, false}};
  c.enemies = game::standardEnemies(5, 12);
  // Added to the names already present, not put in their place.
  for (const auto& n : game::tripleGroundNames(kTriples)) c.groundNames.push_back(n);
  c.startX = -850;
  c.startY = 231;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;

  // The star flashes hold their own groups, the spinners never stop; the balconies are
  // neither held nor removed.
  c.decor = {DecorRow::animations(SpriteTag::MORE, 1, 15), DecorRow::paths(SpriteTag::MORE, 16, 17),
             DecorRow::removed(SpriteTag::MOVEP, 1, 3 * kTriples)};

  c.revealKey = "owm5anim";
  c.guardKey = "owm5animMall";
  c.guardDelayMs = 210;

  game::StarFlashesSpec stars;
  stars.a = {SpriteTag::SPAWN, -40, 7280, -510, -150};
  stars.b = {SpriteTag::NORMAL, -40, 7280, -510, -150};
  // The companions are the same two EFFECT sprites that the roster tints and sets to 0.8.
  stars.companions = {{SpriteTag::EFFECT, {1, 2}, 0, game::StarCompanions::By::visibility}};
  game::EnemyIdleSpec idle;
  // Only enemy 1 idles, which is why enemy1idle is required of that enemy alone.
  idle.enemies = game::idleEnemies(1, 1, false);
  // makeChallenge() overwrites index 1, so the spinner feature has to stay second. The 4 given to
  // the balconies equals the number of HIGH sprites required.
  c.features = {game::starFlashesFeature(stars),
                game::spinnerFeature(spinners("timerSpin1urb3", "timerSpin2urb3")),
                game::balconyFeature({SpriteTag::HIGH, 4}),
                game::timedCollapseFeature(game::collapsingTriples(kTriples)),
                game::enemyIdleFeature(idle)};
  c.rules = rules(c);
  c.playShotMs = 23600;  // behind the first balcony

  auto& req = c.requirements;
  // The first entry names std::pair so that the element type can be deduced; the others are bare
  // braces. The 17 MORE sprites are the 15 animated and the 2 on paths in the decor rows.
  for (auto [tag, n] : {std::pair{SpriteTag::SPAWN, 11}, {SpriteTag::NORMAL, 11}, {SpriteTag::MORE, 17},
                        {SpriteTag::TESTBG, 2}, {SpriteTag::MOVEP, 15}, {SpriteTag::BUTTON, 27}, {SpriteTag::MORE2, 5},
                        {SpriteTag::COLLECT, 7}, {SpriteTag::ABALL, 5}, {SpriteTag::ENEMY, 12}, {SpriteTag::MAINCHAR, 1},
                        {SpriteTag::HIGH, 4}, {SpriteTag::EFFECT, 2}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 12; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1defeat"});
  for (std::size_t k = 1; k <= 5; ++k) req.animations("ENEMY", k, {"enemy1attack1"});
  req.animations("ENEMY", 1, {"enemy1idle"});
  // The 11 matches the SPAWN and NORMAL counts above, so each sprite of both star groups must have
  // the flash animation.
  for (std::size_t k = 1; k <= 11; ++k) {
    req.animations("SPAWN", k, {"starflash3Final"});
    req.animations("NORMAL", k, {"starflash3Final"});
  }
  req.parallaxLayers({"Parallax_1"});
  return c;
}

game::LevelConfig makeChallenge() {
  // Starts as a full copy, so a change in make() reaches the challenge as well unless it is
  // overridden below. The document and the requirements are shared in this way.
  game::LevelConfig c = make();
  setSceneAndTransits(c, "urb3Chal");
  c.lives = 1;
  c.heart2Hidden = true;
  collect(c, true);
  // make() leaves this flag and the next at their defaults; only the challenge sets them here.
  c.hurtEnemyTurnsKinematic = false;
  c.enemycollMakesAllSensors = false;
  // Without this the challenge would keep the reveal and guard keys copied from the normal level.
  c.revealKey.clear();
  c.guardKey.clear();
  // Replaces the spinner feature in place: same two spinners, but handles ending in "urb3b".
  c.features[1] = game::spinnerFeature(spinners("timerSpin1urb3b", "timerSpin2urb3b"));
  // The copied rules still describe the normal collectibles, so they are made again from the new
  // ones.
  c.rules = rules(c);
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> urb3Config() {
  // Built on the first call only, and initialised once even if threads race to it; later calls
  // just copy the shared pointer.
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

std::shared_ptr<const game::LevelConfig> urb3ChalConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(makeChallenge());
  return config;
}

}  // namespace levels
