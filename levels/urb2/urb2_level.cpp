/*
 * Builds the two configurations of one level, normal and challenge, as plain data: sounds, drawing
 * order, enemies, features, contact rules and the sprites and animations the document has to
 * supply. Small helpers each fill the spec of one feature, and make() joins them with the rest.
 * makeChallenge() starts from a finished make() and overrides only what differs. Order counts:
 * rules() reads the collectibles, so it runs after they are set and again after the challenge
 * changes them. The two public functions build their configuration on the first call and hand out
 * that same object afterwards.
 */
#include "levels/urb2/urb2_level.h"

#include <algorithm>

#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/features/enemy_idle.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/features/locked_slide.h"
#include "runtime/role_writers.h"
#include "runtime/features/spinner.h"
#include "runtime/features/star_flashes.h"
#include "runtime/features/timed_collapse.h"
#include "runtime/features/wind_zone.h"
#include "runtime/features/zone_overlay.h"

namespace levels {

using game::DecorRow;
using game::OverlayTarget;
using game::RosterStep;
using game::SpriteTag;

namespace {

// Three MOVEP sprites make one triple, so 7 triples account for the 21 MOVEP sprites required
// below. The ground names and the collapse feature both take this count and have to agree on it.
constexpr int kTriples = 7;

// The fire zones: entered at a "movepColl1s" marker (even positions), where three glows fade in
// and the fire loop starts under `firas`; left at the next "movepColl2u".
game::ZoneOverlaySpec fireZones() {
  game::ZoneOverlaySpec z;
  // The two names take turns from position 1, so 1 is a leave marker, 2 an enter marker, and so on
  // up to 16.
  z.markerNames = game::alternatingNames(SpriteTag::RANDOM2T, 1, 16, "movepColl2u", "movepColl1s");
  // Indexed by k, one less than the glow's position: k = 0 is HIGH 1, rising to 0.4 in 1000 ms,
  // while HIGH 2 and 3 rise to 0.9 in 1500 ms. Leaving uses the same times on the way back to 0.
  const double ms[3] = {1000, 1500, 1500}, on[3] = {0.4, 0.9, 0.9};
  game::ZoneMarker leave{"movepColl2u", game::ZoneMarker::Acts::atOne, {}, game::ZoneMarker::Loop::pause};
  game::ZoneMarker enter{"movepColl1s", game::ZoneMarker::Acts::atZero, {}, game::ZoneMarker::Loop::start};
  for (std::size_t k = 0; k < 3; ++k) {
    const game::SpriteRef glow{SpriteTag::HIGH, k + 1};
    leave.targets.push_back({glow, 0, ms[k]});
    enter.targets.push_back({glow, on[k], ms[k]});
    // Each glow starts at 0 with no fade time, the state the leave marker ends in, so the first
    // entry fades up from nothing.
    z.initial.push_back({glow, 0, 0});
  }
  z.markers = {leave, enter};
  // The 2 is the channel that make() gives fire.mp3 in its sound list; change both together.
  z.loop = game::ZoneLoop{"fire.mp3", 2, "firas"};
  return z;
}

game::WindZoneSpec wind() {
  game::WindZoneSpec w;
  // The overlay is HIGH 4. The fire zones use HIGH 1 to 3, so the two features do not fade the
  // same sprite.
  w.pairs = {{"winds", "windu", {18}, {17}, {SpriteTag::HIGH, 4}}};
  return w;
}

game::LockedSlideSpec slide() {
  game::LockedSlideSpec s;
  s.markers = {{SpriteTag::SLIDET, "asdf", 1, 0}, {SpriteTag::SPAWN, "slidecollision", 1, 0}};
  s.body = game::LockedSlideSpec::Body{{SpriteTag::SLIDET, 1}, 1, 0.2, 0};
  return s;
}

game::SpinnerSpec spinners(const std::vector<std::string>& handles) {
  game::SpinnerSpec s;
  // Sprite positions count from 1 and the vector from 0, so the order of the handles decides which
  // sprite each belongs to: the first handle goes to spinner 1.
  for (std::size_t k = 0; k < handles.size(); ++k) s.spins.push_back({k + 1, handles[k]});
  return s;
}

std::vector<game::ContactRule> rules(const game::LevelConfig& c) {
  // The coin and heart rules are made from c.collect, so the collectibles must be final before
  // this runs. A later change to them does not reach a list that is already built.
  std::vector<game::ContactRule> r = {game::zoneOverlayRule(), game::windZoneRule()};
  addCoinRules(r, c.collect);
  r.push_back(game::timedCollapseRule());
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
  setSceneAndTransits(c, "urb2");
  c.document = "urb2f";
  c.quitDelayMs = 1000;
  c.restartFadeMs = 1000;

  c.sounds = game::standardEffects();
  // Put in front of the standard effects, which stay in the list behind these three.
  c.sounds.insert(c.sounds.begin(), {{"Urb2tension2.mp3", 1, 0.25, true}, {"fire.mp3", 2, 0.15}, {"windslide.mp3", 3, 0.3}});
  c.pausedChannels = {1, 8, 10};  // the fire and wind loops are their features'

  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  // The divisor has to be a floating-point number: 120 / 255 in integers is 0, while this gives
  // about 0.47.
  const double grey = 120 / 255.0;
  using K = RosterStep::Kind;
  // The rows are in drawing order, so moving one changes what covers what. makeChallenge() finds
  // the CHALLENGE and SLIDET rows by their tags and needs both to be here.
  c.roster = {
      tagStep(SpriteTag::LEVELSWITCH),
      tagStep(SpriteTag::NORMAL),
      tagStep(SpriteTag::CHALLENGE, true, {game::namePositions({{1, "goal"}}, "passthru")}),
      tagStep(SpriteTag::MORE),
      tagStep(SpriteTag::MORE2),
      tagStep(SpriteTag::BG3),
      tagStep(SpriteTag::BGG3, true, {game::greyTint(grey)}),
      tagStep(SpriteTag::BGG2, true, {game::greyTint(grey)}),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::DEFAULTOVER),
      tagStep(SpriteTag::HIGH, false,
           {game::alphaPositions(game::positionRange(1, 4), 0), game::tintPositions({1}, 235 / 255.0, 129 / 255.0, 5 / 255.0)}),
      tagStep(SpriteTag::RANDOM2T),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::SPAWN),
      tagStep(SpriteTag::SLIDET),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru")}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::CAR, true, {game::namePositions({{1, "car1"}})}),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::LS2REMOVE),
      tagStep(SpriteTag::EFFECT, true,
           {game::tintPositions({1, 2}, 248 / 255.0, 200 / 255.0, 8 / 255.0), game::alphaPositions({1, 2}, 0.8),
            game::tintPositions({3, 5}, 233 / 255.0, 49 / 255.0, 19 / 255.0)}),
  };

  c.buttons.failedBanner = 27;
  sharedDocumentCollect(c, 2, "urb2", false);
  c.balls = {{"aball", 745, -8, true},
             {"aball2", 490, -332, false},
             {"aball3", 545, -576, false},
             {"aball4", 620, -722, false},
             {"aball5", 800, -790, false}};
  // Eleven enemies in all; the first five are those that must have enemy1attack1 in the
  // requirements below.
  c.enemies = game::standardEnemies(5, 11);
  // Appended one by one, so ground names already in the configuration are kept.
  for (const auto& n : game::tripleGroundNames(kTriples)) c.groundNames.push_back(n);
  c.startX = -750;
  c.startY = 280;
  c.enemycollMakesAllSensors = false;
  c.rightReleaseFacesRight = false;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;

  c.decor = {DecorRow::animations(SpriteTag::HIGH, 1, 4), DecorRow::animations(SpriteTag::CAR, 1, 2),
             DecorRow::animations(SpriteTag::MORE2, 1, 1), DecorRow::animations(SpriteTag::LS2REMOVE, 1, 21)};
  // Index 1 is the CAR row just above. A row inserted before it would move this setting to another
  // group of sprites.
  c.decor[1].removedByTeardown = false;  // the cars go with the document at the stop step

  c.revealKey = "owm3anim";
  c.guardKey = "owm3animUrb2";
  c.guardDelayMs = 210;

  game::StarFlashesSpec stars;
  stars.a = {SpriteTag::LEVELSWITCH, 5, 6783, -1195, -300};
  stars.b = {SpriteTag::NORMAL, 5, 6783, -1195, -300};
  stars.companions = {{SpriteTag::EFFECT, game::positionRange(1, 6), 1, game::StarCompanions::By::visibility}};
  game::EnemyIdleSpec idle;
  idle.enemies = game::idleEnemies(1, 5, true);
  // Enemy 6 differs from the first five in the last argument, so it comes from a second call and
  // is joined to the same list. Together they are the six enemies that must have enemy1idle.
  for (auto& e : game::idleEnemies(6, 6, false)) idle.enemies.push_back(e);
  // The spinners have to stay at index 1, because makeChallenge() replaces that entry by its
  // index.
  c.features = {game::starFlashesFeature(stars),
                game::spinnerFeature(spinners({"timerSpin1urb2", "timerSpin2urb2", "timerSpin3urb2", "timerSpin4urb2", "timerSpin5urb2"})),
                game::zoneOverlayFeature(fireZones()),
                game::windZoneFeature(wind()),
                game::lockedSlideFeature(slide()),
                game::timedCollapseFeature(game::collapsingTriples(kTriples)),
                game::enemyIdleFeature(idle)};
  c.rules = rules(c);
  c.playShotMs = 20000;

  auto& req = c.requirements;
  // One entry has to spell out std::pair, since the element type of the list is deduced from it;
  // the bare braces of the others then convert to that type.
  for (auto [tag, n] : {std::pair{SpriteTag::LEVELSWITCH, 10}, {SpriteTag::NORMAL, 10}, {SpriteTag::CHALLENGE, 1},
                        {SpriteTag::MORE2, 1}, {SpriteTag::TESTBG, 5}, {SpriteTag::HIGH, 4}, {SpriteTag::RANDOM2T, 18},
                        {SpriteTag::SOLID, 1}, {SpriteTag::SLIDET, 1}, {SpriteTag::MOVEP, 21}, {SpriteTag::BUTTON, 27},
                        {SpriteTag::COLLECT, 8}, {SpriteTag::ABALL, 5}, {SpriteTag::ENEMY, 11}, {SpriteTag::MAINCHAR, 1},
                        {SpriteTag::CAR, 2}, {SpriteTag::LS2REMOVE, 21}, {SpriteTag::EFFECT, 6}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 11; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1defeat"});
  for (std::size_t k = 1; k <= 5; ++k) req.animations("ENEMY", k, {"enemy1attack1"});
  for (std::size_t k = 1; k <= 6; ++k) req.animations("ENEMY", k, {"enemy1idle"});
  req.parallaxLayers({"Parallax_1"});
  return c;
}

game::LevelConfig makeChallenge() {
  // Everything not overridden below, including the document, the enemies and the requirements, is
  // the same as in the normal level.
  game::LevelConfig c = make();
  setSceneAndTransits(c, "urb2Chal");
  c.lives = 1;
  c.heart2Hidden = true;
  sharedDocumentCollect(c, 2, "urb2", true);
  // The copy carries the normal level's keys, so both are emptied here.
  c.revealKey.clear();
  c.guardKey.clear();
  // The goal is drawn between the slide ends and the slides.
  auto goal = std::find_if(c.roster.begin(), c.roster.end(), [](const RosterStep& s) { return s.tag == SpriteTag::CHALLENGE; });
  // Copied before the erase, which would leave the iterator, and a reference through it, invalid.
  const RosterStep step = *goal;
  c.roster.erase(goal);
  // Searched for only after the erase, because erasing from a vector invalidates iterators behind
  // the removed element. The insert then places the goal directly before the SLIDET row.
  auto slides = std::find_if(c.roster.begin(), c.roster.end(), [](const RosterStep& s) { return s.tag == SpriteTag::SLIDET; });
  c.roster.insert(slides, step);
  c.features[1] = game::spinnerFeature(
      spinners({"timerSpin1urb2b", "timerSpin2urb2b", "timerSpin3urb2b", "timerSpin4urb2b", "timerSpin5urb5b"}));
  // Built again because the list copied from make() was made from the normal level's collectibles.
  c.rules = rules(c);
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> urb2Config() {
  // A local static is initialised once, on the first call, even with several threads calling.
  // Callers share one const object, so no level run can alter it for the next.
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

std::shared_ptr<const game::LevelConfig> urb2ChalConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(makeChallenge());
  return config;
}

}  // namespace levels
