/*
 * Builds a level and its challenge twin from one make() that takes a Variant, so settings that
 * reach several parts are known before anything is built. The platform name, for one, goes to the
 * roster, the ground names and the overlay markers. Features, rules and requirements hang on names
 * and positions that the roster uses too. makeChallenge() then replaces the lives, the collect
 * list, a volume, the keys and the rules on the finished result. After the level's build a hook
 * starts the decor pulse.
 */
#include "levels/sky2/sky2_level.h"

#include "levels/level_common.h"
#include "levels/sky2/sky2_pulse.h"
#include "runtime/contact_rules.h"
#include "runtime/features/crumbling_floor.h"
#include "runtime/features/enemy_idle.h"
#include "runtime/features/fall_out_zone.h"
#include "runtime/level_defaults.h"
#include "runtime/role_writers.h"
#include "runtime/features/run_zone.h"
#include "runtime/features/zone_overlay.h"
#include "runtime/features/zoom_trigger.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::RosterStep;
using game::SpriteTag;

namespace {

// Six SWRBG sprites belong to a floor, so thirteen floors use positions 1 to 78.
constexpr int kFloors = 13;

// What sets the twin apart where the normal level is built.
struct Variant {
  // The fields are filled by position in makeNormal() and makeChallenge(), so moving or inserting
  // one shifts the values there.
  std::string scene, document;
  std::string platforms;  // the MOVEP name, a ground name too
  double zoomMs;
  // 0.4 against 0.5 in the normal level; the twin has 0.4 for both, so its line does not move with
  // the zoom.
  double zoomedOutLine, zoomedInLine;  // the camera's vertical term, as a fraction of W
  // True leaves the BG2 sprite out of the requirements and lets the pulse be skipped; false
  // demands the sprite.
  bool pulseOnlyWhenPresent;
};

// The inside markers fade the overlays away, the outside ones bring the first and the third
// back; the second stays clear throughout. No sound goes with them.
game::ZoneOverlaySpec overlay(const std::string& platforms) {
  using game::ZoneMarker;
  // The platform name keeps the variants' markers apart: "movepsky2a" gives "movepsky2aColl2u"
  // inside and "movepsky2aColl1s" outside.
  const std::string inside = platforms + "Coll2u", outside = platforms + "Coll1s";
  game::ZoneOverlaySpec z;
  z.markerNames = game::alternatingNames(SpriteTag::BG3, 1, 4, inside, outside);
  const game::SpriteRef first{SpriteTag::LS2REMOVE, 1}, third{SpriteTag::LS2REMOVE, 3};
  // Both markers drive the same two sprites, to alpha 0 inside and 1 outside, taking 1000 ms for
  // the first and 1500 for the third. The roster starts the three overlays at alpha 0.
  z.markers = {ZoneMarker{inside, ZoneMarker::Acts::atOne, {{first, 0, 1000}, {third, 0, 1500}}, ZoneMarker::Loop::none},
               ZoneMarker{outside, ZoneMarker::Acts::atZero, {{first, 1, 1000}, {third, 1, 1500}}, ZoneMarker::Loop::none}};
  return z;
}

// "zoomin" looks further out than "zoomout"; the camera's line rises while zoomed out.
game::ZoomTriggerSpec zoom(const Variant& v) {
  game::ZoomTriggerSpec z;
  z.farScale = 0.85;
  z.nearScale = 0.6;
  z.outMs = z.inMs = v.zoomMs;
  z.zoomsBack = true;
  // The place while zoomed out; the one at rest is camera.place in make(), which takes
  // zoomedInLine.
  z.zoomedPlace = {{game::ScreenShape::ratioOther, {0.5, 0, 0, true}, {v.zoomedOutLine, 0, 0, true}}};
  return z;
}

std::vector<DecorRow> floorDecor() {
  std::vector<DecorRow> rows;
  // Floor 1 animates 3 to 6 and removes 1 and 2; floor 13 animates 75 to 78 and removes 73 and 74.
  for (std::size_t k = 1; k <= kFloors; ++k) {
    rows.push_back(DecorRow::animations(SpriteTag::SWRBG, 6 * k - 3, 6 * k - 2));
    rows.push_back(DecorRow::animations(SpriteTag::SWRBG, 6 * k - 1, 6 * k));
    rows.push_back(DecorRow::removed(SpriteTag::SWRBG, 6 * k - 5, 6 * k - 4));
  }
  return rows;
}

// The heart at COLLECT 1, then the variant's three coins, "sky2<metal>K" keyed lv15<m>K.
std::vector<CollectSpec> collect(CollectSpec::Kind heart, const std::string& metal) {
  // A heart out of play still takes COLLECT 1, with an empty name, so the coins stay at 2 to 4 in
  // both variants. Coin 1 is "sky2silver1" with the key "lv15s1", or "sky2gold1" with "lv15g1".
  std::vector<CollectSpec> c = {{1, heart, heart == CollectSpec::Kind::heart ? "cheart" : "", ""}};
  for (std::size_t k = 1; k <= 3; ++k) {
    const std::string n = std::to_string(k);
    c.push_back({k + 1, CollectSpec::Kind::coin, "sky2" + metal + n, "lv15" + metal.substr(0, 1) + n});
  }
  return c;
}

std::vector<game::ContactRule> rules(const game::LevelConfig& c) {
  // The coin and heart rules come from c.collect, which has to be filled before this call; a later
  // change to it needs the rules built again.
  std::vector<game::ContactRule> r = {game::zoomTriggerRule()};
  addCoinRules(r, c.collect);
  r.push_back(game::zoneOverlayRule());
  r.push_back(game::runZoneRule());
  r.push_back(game::crumblingFloorRule());
  r.push_back(game::hazardsRule());
  r.push_back(game::fallOutRule("out"));
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  r.push_back(game::slideEndedRule());
  addHeartRules(r, c.collect);
  r.push_back(game::animationChoiceRule());
  return r;
}

engine::DocumentRequirements requirements(bool pulseRequired) {
  engine::DocumentRequirements req;
  // SWRBG 78 is thirteen floors of six. CHALLENGE 7 covers "out", "goal" and the five zoom
  // markers, and MORE 4 the four balls.
  for (auto [tag, n] : {std::pair{SpriteTag::BG3, 4}, {SpriteTag::CAR, 39}, {SpriteTag::SWRBG, 78}, {SpriteTag::RANDOM2T, 5},
                        {SpriteTag::BUTTON, 24}, {SpriteTag::COLLECT, 4}, {SpriteTag::CHALLENGE, 7}, {SpriteTag::MORE, 4},
                        {SpriteTag::ENEMY, 13}, {SpriteTag::MAINCHAR, 1}, {SpriteTag::LEVELSWITCH, 2},
                        {SpriteTag::LS2REMOVE, 3}, {SpriteTag::MORE2, 108}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  if (pulseRequired) req.sprites(std::string(game::tagName(SpriteTag::BG2)), 1);
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 13; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1attack1", "enemy1defeat", "enemy1idle"});
  req.parallaxLayers({"Parallax_1"});
  return req;
}

game::LevelConfig make(const Variant& v) {
  game::LevelConfig c;
  setSceneAndTransits(c, v.scene);
  c.document = v.document;

  // The music keeps the volume the map left on its channel.
  c.sounds = {{"skies2a.mp3", 1, std::nullopt, true}};
  for (const auto& s : game::standardEffects()) c.sounds.push_back(s);
  // Changes the entry of that name, so it stands after the loop that adds the standard effects.
  game::setVolume(c.sounds, "enemydestroyed.wav", 0.35);
  c.sounds.push_back(game::soundOnChannels("fallingSpcFloors2.wav", 22, 29, 0.15));

  c.backdrop = {"abovesky1h.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();
  // Right and left sit the other way round on this sheet.
  c.buttons.right = 4;
  c.buttons.rightPressed = 3;
  c.buttons.left = 6;
  c.buttons.leftPressed = 5;

  using K = RosterStep::Kind;
  // Names given here are used again further on: v.platforms in groundNames, "random2t" and
  // "random2t2" in the run zone, "out" in fallOutRule(). A name changed in one place has to follow
  // in the other.
  c.roster = {
      tagStep(SpriteTag::DEFAULTOVER),
      tagStep(SpriteTag::BG2, false),
      tagStep(SpriteTag::NORMAL),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::MORE2),
      tagStep(SpriteTag::BG3),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll(v.platforms, "passthru")}),
      tagStep(SpriteTag::CAR, true, {game::nameAll("", "passthru")}),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::RANDOM2T, true,
              {game::namePositions({{1, "random2t"}, {2, "random2t2"}, {3, "random2t2"}, {4, "random2t2"}, {5, "random2t2"}},
                                   "solid")}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::collect, SpriteTag::COLLECT),
      tagStep(SpriteTag::ABALL, false),
      tagStep(SpriteTag::CHALLENGE, true,
              {game::namePositions({{1, "out"}, {2, "goal"}, {3, "zoomout"}, {4, "zoomin"}, {5, "zoomout"}, {6, "zoomout"}, {7, "zoomout"}},
                                   "passthru")}),
      specialStep(K::balls, SpriteTag::MORE),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      tagStep(SpriteTag::LEVELSWITCH, true, {game::namePositions({{1, "scaling"}, {2, "scaling2"}})}),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::SPAWN),
      tagStep(SpriteTag::EFFECT),
      tagStep(SpriteTag::LS2REMOVE, false, {game::alphaPositions({1, 2, 3}, 0)}),
  };

  c.collect = collect(CollectSpec::Kind::heart, "silver");
  c.balls = {{"aball", 822, 50, true}, {"aball2", -1400, -936, false}, {"aball3", -1196, -1574, false}, {"aball4", -1400, -1767, false}};
  c.enemies = game::standardEnemies(4, 13);
  c.hurtSoundInWindow = true;
  c.enemycollMakesAllSensors = false;

  c.playerScale = 1;
  c.startX = -5930;
  c.startY = 190;
  // Floors 3 to 11 give no jump: they are crossed running or dropped from.
  c.groundNames = {"jumpltf", "solid", "car1", "car2", "car12", "car13", v.platforms, "random2t"};

  c.camera.follow = {-7000, -7000, 17000, 3000};
  c.camera.stopRule = true;
  c.camera.place = game::placeByShape({{game::ScreenShape::ratioOther, {0.5, 0, 0, true}, {v.zoomedInLine, 0, 0, true}}});

  c.decor = {DecorRow::animations(SpriteTag::ABALL, 1, 6), DecorRow::animations(SpriteTag::MORE2, 1, 108)};
  // The lifts and their balloons stop with the level, so a pause never takes the ride away.
  for (auto tag : {SpriteTag::MOVEP, SpriteTag::FG}) {
    DecorRow lifts = DecorRow::paths(tag, 1, 2);
    lifts.removedByTeardown = false;
    c.decor.push_back(lifts);
  }
  for (const auto& row : floorDecor()) c.decor.push_back(row);
  // The teardown takes the whole sheet, banners and marks included, and the fixed decor.
  for (auto [tag, last] : {std::pair{SpriteTag::BG2, 1}, {SpriteTag::LS2REMOVE, 5}, {SpriteTag::BUTTON, 26}})
    c.decor.push_back(DecorRow::removed(tag, 1, static_cast<std::size_t>(last)));

  c.revealKey = "owm16anim";
  c.guardKey = "owm16animMall";
  c.guardDelayMs = 216;

  game::RunZoneSpec run;
  // By the roster's names, RANDOM2T 1 turns the run on and 2 to 5 turn it off.
  run.onNames = {"random2t"};
  run.offNames = {"random2t2"};
  run.blocksJump = false;
  run.entryAnimation = "hrun";
  game::EnemyIdleSpec idle;
  idle.enemies = game::idleEnemies(1, 6, true);
  c.features = {game::zoomTriggerFeature(zoom(v)), game::zoneOverlayFeature(overlay(v.platforms)), game::runZoneFeature(run),
                game::crumblingFloorFeature(game::sixPieceFloors({})), game::enemyIdleFeature(idle)};
  // The hook outlives this call, and v refers to a temporary of the caller, so the flag is copied
  // and captured by value. Capturing v by reference would leave the hook reading a dead object.
  const bool onlyWhenPresent = v.pulseOnlyWhenPresent;
  c.hooks.afterBuild = [onlyWhenPresent](game::LevelScene& level) { startPulse(level, onlyWhenPresent); };

  c.rules = rules(c);
  // The flag is inverted: a pulse sprite that may be missing is not required, one whose pulse
  // starts unchecked is.
  c.requirements = requirements(!v.pulseOnlyWhenPresent);
  c.playShotMs = 50700;  // zoomed out over the crumbling run
  return c;
}

// In field order: zooms of 550 ms, the line at 0.4 zoomed out and 0.5 otherwise, the pulse
// optional.
game::LevelConfig makeNormal() { return make({"sky2", "sky2", "movepsky2a", 550, 1 / 2.5, 0.5, true}); }

game::LevelConfig makeChallenge() {
  game::LevelConfig c = make({"sky2Chal", "sky2Challenge", "movepsky2b", 1050, 1 / 2.5, 1 / 2.5, false});
  c.lives = 1;
  c.heart2Hidden = true;
  // The heart goes out of play and the coins turn gold, so the rules made for the silver list are
  // rebuilt below.
  c.collect = collect(CollectSpec::Kind::outOfPlay, "gold");
  game::setVolume(c.sounds, "enemydestroyed.wav", 0.2);
  c.revealKey.clear();
  c.guardKey.clear();
  c.rules = rules(c);
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> sky2Config() {
  // Built at the first call and shared by later ones; the initialization runs once even when
  // threads call together.
  static const auto config = std::make_shared<const game::LevelConfig>(makeNormal());
  return config;
}

std::shared_ptr<const game::LevelConfig> sky2ChalConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(makeChallenge());
  return config;
}

}  // namespace levels
