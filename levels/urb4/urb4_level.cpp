/*
 * Describes one level in two variants, each with its own document, as configuration data. The
 * helpers at the top write the specs for the birds, overlays, clouds, wind, slide, lamps and
 * spinners; features() turns them into a list and rules() supplies the contact side that goes with
 * them. make() combines both with the scene, roster, enemies and requirements, and makeChallenge()
 * edits a copy. Several specs divide the same sprite groups by position, so their ranges have to
 * be changed together. The collectibles must be set before the rules are made.
 */
#include "levels/urb4/urb4_level.h"

#include <string>

#include "levels/level_common.h"
#include "runtime/features/cloud_zone.h"
#include "runtime/contact_rules.h"
#include "runtime/features/enemy_idle.h"
#include "runtime/features/extra_heart.h"
#include "runtime/features/highlight_blink.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/features/locked_slide.h"
#include "runtime/features/path_trigger.h"
#include "runtime/role_writers.h"
#include "runtime/features/spinner.h"
#include "runtime/features/star_flashes.h"
#include "runtime/features/wind_zone.h"
#include "runtime/features/zone_overlay.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::OverlayTarget;
using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;
using game::TriggerAction;

namespace {

constexpr SpriteTag kBirds = SpriteTag::RANDOM2T;  // 1 to 10 the pigeons, 11 their marker
// Three features share these seven sprites: 1 is the far bird and 2 to 5 the near ones for the
// street and roofs, 6 is the cloud and 7 the wind. The cloud zone can also fade out 7.
constexpr SpriteTag kOverlays = SpriteTag::LS2REMOVE;
constexpr const char* kFlying = "birdsFlying";  // raised by the release

using Anim = OverlayTarget::Animation;

// The pigeons rest on their flights until the marker, then all ten take off at once.
game::PathTriggerSpec birds() {
  game::PathTriggerSpec t;
  // Marker 11 belongs to the same group as the birds, so loops and ranges over the flock stop at
  // 10. The name "birds" is repeated in rules() and features() and has to match there.
  t.marker = {{kBirds, 11}, "birds"};
  t.state = "bphase";
  t.next = 0;
  // One path name per bird, with birds sharing four paths: k = 5 reads flights[4] and flies
  // "bird3". The same four names are required of the document in make().
  const char* flights[10] = {"bird1", "bird1", "bird2", "bird2", "bird3", "bird3", "bird3", "bird4", "bird4", "bird4"};
  for (std::size_t k = 1; k <= 10; ++k) {
    t.build.push_back(SpriteChange::preparePath(kBirds, k, flights[k - 1]));
    // Holds the wing animation as well as preparing the path, so nothing moves until the release
    // below continues both.
    t.build.push_back(SpriteChange::holdAnimation(kBirds, k));
  }
  // The flag goes first, then a single change covers birds 1 through 10 for the path and another
  // for the animation, which is what makes them leave together.
  t.atOnce = {TriggerAction::setFlag(kFlying, true), SpriteChange::runPath(kBirds, 1).through(10),
              SpriteChange::continueAnimation(kBirds, 1).through(10)};
  return t;
}

// Down in the street (odd markers) the far bird shows; up on a roof (even) the near ones.
game::ZoneOverlaySpec streetAndRoofs() {
  game::ZoneOverlaySpec z;
  // Takes MOVEP 1 to 16. The cloud markers follow at 17 to 22 and the wind's at 23 and 24, which
  // makes up the 24 sprites required.
  z.markerNames = game::alternatingNames(SpriteTag::MOVEP, 1, 16, "movepColl2u", "movepColl1s");
  game::ZoneMarker down{"movepColl2u", game::ZoneMarker::Acts::atOne, {{{kOverlays, 1}, 1, 100, Anim::continued}}};
  game::ZoneMarker up{"movepColl1s", game::ZoneMarker::Acts::atZero, {{{kOverlays, 1}, 0, 100, Anim::held}}};
  // The starting state equals the result of a street marker: the far bird at 1, the four near ones
  // at 0 with their animation held.
  z.initial.push_back({{kOverlays, 1}, 1, 0});
  for (std::size_t k = 2; k <= 5; ++k) {
    // The two markers mirror each other, so every overlay changed by one is changed back by the
    // other. A hidden bird is also held, and continues when it is shown again.
    down.targets.push_back({{kOverlays, k}, 0, 150, Anim::held});
    up.targets.push_back({{kOverlays, k}, 1, 150, Anim::continued});
    z.initial.push_back({{kOverlays, k}, 0, 0, Anim::held});
  }
  z.markers = {down, up};
  return z;
}

game::CloudZoneSpec clouds() {
  game::CloudZoneSpec c;
  const game::SpriteRef cloud{kOverlays, 6}, wind{kOverlays, 7};
  // Position 17 is the one marker named "cloudU2"; the other leave markers are plain "cloudU".
  c.markerNames = {{{SpriteTag::MOVEP, 17}, "cloudU2"}, {{SpriteTag::MOVEP, 18}, "cloudS"}, {{SpriteTag::MOVEP, 19}, "cloudU"},
                   {{SpriteTag::MOVEP, 20}, "cloudS"},  {{SpriteTag::MOVEP, 21}, "cloudU"}, {{SpriteTag::MOVEP, 22}, "cloudS"}};
  using Kind = game::CloudMarker::Kind;
  // Both leave kinds fade the cloud out, and "cloudU2" takes the wind overlay with it. Entering
  // brings back only the cloud; the wind overlay is left to the wind zone.
  c.markers = {{"cloudU", Kind::leave, {{cloud, 0, 150, Anim::held}}},
               {"cloudU2", Kind::leave, {{cloud, 0, 150, Anim::held}, {wind, 0, 150, Anim::held}}},
               {"cloudS", Kind::enter, {{cloud, 1, 150, Anim::continued}}}};
  c.overlays = {cloud, wind};
  return c;
}

game::WindZoneSpec wind() {
  game::WindZoneSpec w;
  // The wind markers are MOVEP sprites in this level, so the group is named explicitly. Overlay 7
  // is the one that the cloud zone may also fade out.
  w.markerTag = SpriteTag::MOVEP;
  w.pairs = {{"winds", "windu", {24}, {23}, {kOverlays, 7}}};
  w.fadeMs = 100;
  w.overlayAnimation = true;
  return w;
}

game::LockedSlideSpec slide() {
  game::LockedSlideSpec s;
  // SLIDET 1 is the slide itself and also the sprite given the body below, while the
  // "slidecollision" marker is SWRBG 1.
  s.markers = {{SpriteTag::SLIDET, "asdf", 1, 0}, {SpriteTag::SWRBG, "slidecollision", 1, 0}};
  s.body = game::LockedSlideSpec::Body{{SpriteTag::SLIDET, 1}, 1, 0.2, 0};
  s.slides = {{"asdf", 1}};
  return s;
}

game::HighlightBlinkSpec lamps() {
  game::HighlightBlinkSpec h;
  h.tag = SpriteTag::EFFECT;
  // The lamps go off in the order 4 to 1 and come on from 1 to 4. They are the same four EFFECT
  // sprites that the roster tints.
  h.offHides = {4, 3, 2, 1};
  h.onShows = {1, 2, 3, 4};
  h.tickHandle = "timer5b1high";
  return h;
}

game::SpinnerSpec spinners(const std::string& suffix) {
  // The suffix keeps the handles of the two variants apart: "urb4" gives "timerSpin1urb4", and
  // "urb4b" gives "timerSpin1urb4b".
  return {{{1, "timerSpin1" + suffix}, {2, "timerSpin2" + suffix}}};
}

const game::CloudZoneSpec& cloudSpec() {
  // The rule and the feature are both made from this one spec, in both variants, so they cannot
  // drift apart. Being static, it stays valid for as long as the program runs.
  static const game::CloudZoneSpec spec = clouds();
  return spec;
}

std::vector<game::ContactRule> rules(const game::LevelConfig& c) {
  std::vector<game::ContactRule> r = {game::pathTriggerRule("birds"), game::zoneOverlayRule(), game::cloudZoneRule(cloudSpec()),
                                      game::windZoneRule()};
  // Coins and hearts are picked by kind in two passes, so that the hazard, goal and other rules
  // sit between them. An entry marked outOfPlay matches neither pass and gets no rule.
  for (const auto& coin : c.collect)
    if (coin.kind == CollectSpec::Kind::coin) r.push_back(game::coinRule(coin));
  r.push_back(game::hazardsRule());
  r.push_back(game::lockedSlideRule());
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  for (const auto& h : c.collect)
    if (h.kind == CollectSpec::Kind::heart) r.push_back(game::heartRule(h));
  r.push_back(game::animationChoiceRule());
  return r;
}

// Builds the whole list anew for each variant. Only the spinner handles depend on the argument, so
// no entry has to be replaced by its index.
std::vector<game::FeatureSpec> features(const std::string& spinnerSuffix) {
  game::StarFlashesSpec stars;
  stars.a = {SpriteTag::SPAWN, 1210, 6075, -1400, -340};
  stars.b = {SpriteTag::NORMAL, 500, 7000, -470, -250};
  game::EnemyIdleSpec idle;
  idle.enemies = game::idleEnemies(1, 5, true);
  for (auto& e : game::idleEnemies(6, 6, false)) idle.enemies.push_back(e);
  return {game::starFlashesFeature(stars),
          game::pathTriggerFeature(birds(), "birds"),
          game::zoneOverlayFeature(streetAndRoofs()),
          game::cloudZoneFeature(cloudSpec()),
          game::windZoneFeature(wind()),
          game::lockedSlideFeature(slide()),
          game::highlightBlinkFeature(lamps()),
          game::spinnerFeature(spinners(spinnerSuffix)),
          game::enemyIdleFeature(idle)};
}

void collectibles(game::LevelConfig& c, bool challenge) {
  const auto hearts = challenge ? CollectSpec::Kind::outOfPlay : CollectSpec::Kind::heart;
  // Assigns the list afresh, so the challenge's second call replaces the normal entries and leaves
  // no duplicates.
  c.collect = {{1, hearts, "cheart", ""}, {2, hearts, "cheart2", ""}};
  const std::string metal = challenge ? "gold" : "silver";
  for (int k = 1; k <= 3; ++k) {
    const auto n = std::to_string(k);
    // Coins follow the two hearts, at positions 3 to 5. For k = 2 the normal level gets position 4
    // with "urb4silver2" and "lv5s2", the challenge the same position with "urb4gold2" and
    // "lv5g2".
    c.collect.push_back({2 + static_cast<std::size_t>(k), CollectSpec::Kind::coin, "urb4" + metal + n,
                         std::string(challenge ? "lv5g" : "lv5s") + n});
  }
}

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "urb4");
  c.document = "urb4";

  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), {{"urb4.mp3", 1, 0.5, true}, {"windslide.mp3", 3, 0.3}});
  c.pausedChannels = {1, 8, 10};  // the wind loop is its feature's

  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  const double grey = 120 / 255.0;
  using K = RosterStep::Kind;
  // Drawing order, back to front. The overlays come after the player and the foreground rows, so
  // cloud and wind cover them.
  c.roster = {
      tagStep(SpriteTag::SPAWN),
      tagStep(SpriteTag::NORMAL),
      tagStep(SpriteTag::MORE),
      tagStep(SpriteTag::CHALLENGE, true, {game::namePositions({{1, "goal"}}, "passthru")}),
      tagStep(SpriteTag::MORE2),
      tagStep(SpriteTag::BG3),
      tagStep(kBirds),
      tagStep(SpriteTag::BGG3, true, {game::greyTint(grey)}),
      tagStep(SpriteTag::BGG2, true, {game::greyTint(grey)}),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::MOVEP),
      tagStep(SpriteTag::DEFAULTOVER),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::SLIDET),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(kOverlays, false),
      tagStep(SpriteTag::EFFECT, true,
              {game::tintPositions({1, 2, 3, 4}, 248 / 255.0, 200 / 255.0, 8 / 255.0), game::alphaPositions({1, 2, 3, 4}, 0.8)}),
  };

  collectibles(c, false);
  c.balls = {{"aball", 573, 161, true},
             {"aball2", 750, -458, false},
             {"aball3", 573, 160, false},
             {"aball4", 750, -289, false},
             {"aball5", 573, 162, false}};
  c.enemies = game::standardEnemies(5, 12);
  // The loop counts from 0, so these are enemies 1 to 5, the ones required to have enemy1attack1.
  for (std::size_t k = 0; k < 5; ++k) c.enemies[k].secondStompSound = true;
  c.enemies[0].invulnerableMs = 2450;  // enemy 1's body keeps the player safe longer
  c.startX = -750;
  c.startY = 280;
  c.playerBullet = true;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;

  DecorRow flock = DecorRow::animations(kBirds, 1, 10);
  // The birds fly on paths as well as flapping, so the row has to hold both. It ends at 10 because
  // sprite 11 is their marker.
  flock.holdPath = true;
  c.decor = {DecorRow::animations(kOverlays, 1, 7), DecorRow::animations(SpriteTag::MORE2, 1, 4), flock,
             DecorRow::removed(SpriteTag::EFFECT, 1, 4), DecorRow::removed(SpriteTag::TESTBG, 3, 3)};

  c.revealKey = "owm6anim";
  c.guardKey = "owm6animMall";
  c.guardDelayMs = 210;

  c.features = features("urb4");
  // Last of the two, and after collectibles(), whose kinds decide which coin and heart rules
  // exist.
  c.rules = rules(c);
  c.playShotMs = 78700;  // the stomp on enemy 2, in the cloud with the roof birds

  auto& req = c.requirements;
  // Naming std::pair in one entry fixes the element type for the whole braced list.
  for (auto [tag, n] : {std::pair{SpriteTag::SPAWN, 5}, {SpriteTag::NORMAL, 5}, {SpriteTag::CHALLENGE, 1},
                        {SpriteTag::MORE2, 4}, {kBirds, 11}, {SpriteTag::TESTBG, 2}, {SpriteTag::MOVEP, 24},
                        {SpriteTag::SWRBG, 1}, {SpriteTag::SLIDET, 1}, {SpriteTag::BUTTON, 24}, {SpriteTag::COLLECT, 5},
                        {SpriteTag::ABALL, 5}, {SpriteTag::ENEMY, 12}, {SpriteTag::MAINCHAR, 1}, {kOverlays, 7},
                        {SpriteTag::EFFECT, 4}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 12; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1defeat"});
  for (std::size_t k = 1; k <= 5; ++k) req.animations("ENEMY", k, {"enemy1attack1"});
  for (std::size_t k = 1; k <= 6; ++k) req.animations("ENEMY", k, {"enemy1idle"});
  for (std::size_t k = 1; k <= 5; ++k) req.animations("SPAWN", k, {"starflash3Final"});
  for (std::size_t k = 1; k <= 5; ++k) req.animations("NORMAL", k, {"starflash3Final"});
  req.animations("COLLECT", 1, {"heartn"});
  // Written as text, so a change to kOverlays does not reach these two lines. Positions 6 and 7
  // are the cloud and wind overlays that are held and continued.
  req.animations("LS2REMOVE", 6, {"cloudoverlay"});
  req.animations("LS2REMOVE", 7, {"windoverlay"});
  req.paths({"bird1", "bird2", "bird3", "bird4"});
  req.parallaxLayers({"Parallax_1"});
  return c;
}

game::LevelConfig makeChallenge() {
  game::LevelConfig c = make();
  setSceneAndTransits(c, "urb4Chall");
  // Unlike the rest of the setup, the document is not shared. The requirements are copied from
  // make() unchanged, so this document has to meet the same counts, animations and paths.
  c.document = "urb4Challenge";
  c.lives = 1;
  c.heart2Hidden = true;
  collectibles(c, true);
  c.playerBullet = false;
  // The copy already holds the normal level's 2450 for enemy 1, and the challenge shortens it by
  // 200 ms.
  c.enemies[0].invulnerableMs = 2250;
  c.hurtEnemyTurnsKinematic = false;
  c.enemycollMakesAllSensors = false;
  // Emptied so that the normal level's keys do not come along with the copy.
  c.revealKey.clear();
  c.guardKey.clear();
  c.features = features("urb4b");
  // With both hearts out of play, the new list has no heart rules, and its coin rules are for the
  // gold coins.
  c.rules = rules(c);
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> urb4Config() {
  // The first call builds the configuration, and later ones return the same const object. The
  // pointer held by the static keeps it alive even when no level is using it.
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

std::shared_ptr<const game::LevelConfig> urb4ChallConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(makeChallenge());
  return config;
}

}  // namespace levels
