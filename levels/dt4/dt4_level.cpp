/*
 * Builds the configuration of a level that combines screen overlays, wind, a locked slide and a
 * zoom, and supplies the camera placement the zoom needs. Small functions each describe one
 * feature, and make() joins them with the roster, whose position-based names are what those
 * features and their rules look for. Seven screen layers are shared out by position: the zone look
 * drives the first six and the wind the seventh. The contact rules are listed one by one instead
 * of taken as the standard set, so their order is decided here. The coin helper and the camera
 * function have external linkage, so other files can use them too.
 */
#include "levels/dt4/dt4_level.h"

#include <utility>

#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/features/fall_out_zone.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/features/locked_slide.h"
#include "runtime/role_writers.h"
#include "runtime/features/wind_zone.h"
#include "runtime/features/zone_overlay.h"
#include "runtime/features/zoom_trigger.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::RosterStep;
using game::SpriteTag;
using game::ZoneMarker;

namespace {

// Positions count from 1, and 7 is the highest the requirements guarantee.
game::SpriteRef layer(std::size_t k) { return {SpriteTag::LS2REMOVE, k}; }

// Layer 1 the dusk outside, 2 to 5 the halls, 6 the neon glow over both.
std::vector<game::OverlayTarget> look(double outside, double inside, double neon) {
  // Gives a target for all six layers each time, so a marker leaves no layer at its previous
  // value. For example look(0, 1, 0) takes the dusk to 0, the four halls to 1 and the neon to 0.
  std::vector<game::OverlayTarget> t = {{layer(1), outside, 1000}};
  for (std::size_t k = 2; k <= 5; ++k) t.push_back({layer(k), inside, 1500});
  t.push_back({layer(6), neon, 1000});
  return t;
}

game::ZoneOverlaySpec zones() {
  game::ZoneOverlaySpec z;
  // The two alternating markers switch between outside and inside. The third acts whatever the
  // state and also shows the dusk without halls, but with the neon at 0 instead of 0.7.
  z.markers = {{"movepColl2u", ZoneMarker::Acts::atOne, look(1, 0, 0.7), ZoneMarker::Loop::none},
               {"movepColl1s", ZoneMarker::Acts::atZero, look(0, 1, 0), ZoneMarker::Loop::none},
               {"movepColl3u", ZoneMarker::Acts::always, look(1, 0, 0), ZoneMarker::Loop::none}};
  // The level opens outside, with the dusk at 1 and the neon at 0.85, slightly stronger than the
  // 0.7 a later return outside gives. Layers count from 1 and the array from 0, hence the k - 1.
  const double initial[6] = {1, 0, 0, 0, 0, 0.85};
  for (std::size_t k = 1; k <= 6; ++k) z.initial.push_back({layer(k), initial[k - 1], 0});
  return z;
}

game::WindZoneSpec wind() {
  game::WindZoneSpec w;
  w.markerTag = SpriteTag::SWRBG;
  // The numbers are SWRBG positions and have to agree with markerNames(): 11 is "winds" and 10 is
  // "windu". Layer 7 is the wind's own and stays out of the zone look.
  w.pairs = {{"winds", "windu", {11}, {10}, layer(7)}};
  return w;
}

game::LockedSlideSpec slide() {
  game::LockedSlideSpec s;
  // Both names are given out in the roster, "asdf" to SLIDET and "slidecollision" to BG3, and the
  // requirements ask for one sprite of each tag.
  s.markers = {{SpriteTag::SLIDET, "asdf", 1, 0}, {SpriteTag::BG3, "slidecollision", 1, 0}};
  s.slides = {{"asdf", 1}};
  s.idleWhileLocked = true;
  return s;
}

game::ZoomTriggerSpec zoom() {
  game::ZoomTriggerSpec z;
  // The "zoomout" and "zoomin" sprites are positions 4 and 5 of MORE2. While the scale is not 1
  // the camera has to allow for it, which dt4Place() does.
  z.farScale = 0.8;
  z.zoomsBack = true;
  return z;
}

}  // namespace

// COLLECT 4 to 6, after the three hearts.
void addCoins(game::LevelConfig& c, const std::string& metal) {
  // Appends, so the hearts must already be in the list. With "silver" and k = 1 this gives
  // position 4, name "dt4silver1" and key "lv13s1". Only the metal's first letter enters the key,
  // so two metals with the same initial would share keys.
  for (std::size_t k = 1; k <= 3; ++k)
    c.collect.push_back({3 + k, CollectSpec::Kind::coin, "dt4" + metal + std::to_string(k),
                         "lv13" + metal.substr(0, 1) + std::to_string(k)});
}

namespace {

// Names all 11 SWRBG sprites: 1 to 8 alternate between outside and inside, 9 is the unconditional
// marker, and 10 and 11 are the wind pair that wind() refers to by number.
std::vector<std::pair<std::size_t, std::string>> markerNames() {
  std::vector<std::pair<std::size_t, std::string>> names;
  for (std::size_t k = 1; k <= 8; ++k) names.emplace_back(k, k % 2 ? "movepColl2u" : "movepColl1s");
  names.emplace_back(9, "movepColl3u");
  names.emplace_back(10, "windu");
  names.emplace_back(11, "winds");
  return names;
}

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "dt4");
  c.document = "dt4b";

  c.sounds = game::standardEffects();
  // Two entries go in together ahead of the standard effects, the theme first and the wind loop on
  // channel 3 behind it. Channel 3 is therefore the one missing from the paused list below.
  c.sounds.insert(c.sounds.begin(), {{"urb4.mp3", 1, 0.5, true}, {"windslide.mp3", 3, 0.3}});
  c.pausedChannels = {1, 8, 10};  // the wind loop is its feature's

  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  using K = RosterStep::Kind;
  // Later steps are drawn over earlier ones, so the screen layers come last and cover the whole
  // level, effects included.
  c.roster = {
      tagStep(SpriteTag::BG3, true, {game::nameAll("slidecollision", "passthru")}),
      tagStep(SpriteTag::SPAWN, true, {}, game::KeptList::spawn),
      tagStep(SpriteTag::BGG2, true, {game::greyTint(120.0 / 255.0)}),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SWRBG, true, {game::namePositions(markerNames())}),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::DEFAULTOVER),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru")}),
      tagStep(SpriteTag::SLIDET, true, {game::nameAll("asdf"), game::bodyForFirst(1, 0.2, 0)}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      tagStep(SpriteTag::MORE2, true,
              {game::namePositions({{1, "out"}, {2, "out"}, {3, "goal"}, {4, "zoomout"}, {5, "zoomin"}}, "passthru")}),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::EFFECT),
      tagStep(SpriteTag::LS2REMOVE, false),
  };

  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""},
               {2, CollectSpec::Kind::heart, "cheart2", ""},
               {3, CollectSpec::Kind::heart, "cheart3", ""}};
  // Has to follow the assignment above, which would otherwise discard the coins. Together they
  // fill COLLECT 1 to 6.
  addCoins(c, "silver");
  c.balls = {{"aball", 551, 252, true},
             {"aball2", -192, 176, false},
             {"aball3", 1174, 863, false},
             {"aball4", 1900, 811, false},
             {"aball5", -1700, -1332, false}};
  c.enemies = game::standardEnemies(5, 17);
  c.startX = 434;
  c.startY = 209;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.follow.right = 27000;
  c.camera.stopRule = true;
  // The level's own placement takes the current scale into account, so the player keeps the same
  // place on screen when the view zooms.
  c.camera.place = dt4Place;
  c.camera.moveParallax = false;

  // The collectibles' animations are the runtime's; the twinkles drift under the level's
  // hold, and the screen layers go with the teardown (the document's pause holds them).
  c.decor = {DecorRow{SpriteTag::SPAWN, 1, 2, true, true},
             DecorRow::removed(SpriteTag::LS2REMOVE, 1, 7)};

  c.revealKey = "owm14anim";
  c.guardKey = "owm14animMall";
  c.guardDelayMs = 214;

  c.features = {game::zoomTriggerFeature(zoom()), game::zoneOverlayFeature(zones()), game::windZoneFeature(wind()),
                game::lockedSlideFeature(slide())};
  // Order is set by hand: the zoom trigger first, coins ahead of the zones and hazards, hearts
  // after the goal, the animation choice last. Both the coin and heart calls read c.collect, so it
  // must be complete by now.
  c.rules = {game::zoomTriggerRule()};
  addCoinRules(c.rules, c.collect);
  // Elements of an initializer list are const, so each rule is copied into the list. "out" is the
  // name the roster gives MORE2 1 and 2.
  for (auto& r : {game::zoneOverlayRule(), game::windZoneRule(), game::hazardsRule(), game::lockedSlideRule(),
                  game::fallOutRule("out"), game::failCheckRule(), game::goalRule()})
    c.rules.push_back(r);
  addHeartRules(c.rules, c.collect);
  c.rules.push_back(game::animationChoiceRule());
  c.playShotMs = 80000;  // halfway up the fire escape, zoomed out, under the dusk and the neon

  auto& req = c.requirements;
  // The counts follow from the tables above: 11 named markers, 6 collectibles from three hearts
  // and three coins, and 7 screen layers from six in the zone look and one for the wind.
  for (auto [tag, n] : {std::pair{SpriteTag::SWRBG, 11}, {SpriteTag::MORE2, 5}, {SpriteTag::COLLECT, 6},
                        {SpriteTag::LS2REMOVE, 7}, {SpriteTag::ABALL, 5}, {SpriteTag::ENEMY, 17}, {SpriteTag::SPAWN, 2},
                        {SpriteTag::BUTTON, 24}, {SpriteTag::MAINCHAR, 1}, {SpriteTag::SLIDET, 1}, {SpriteTag::BG3, 1}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 17; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1attack1", "enemy1defeat"});
  for (std::size_t k = 1; k <= 3; ++k) req.animations("COLLECT", k, {"heartn"});
  req.animations("LS2REMOVE", 7, {"windoverlay"});
  req.parallaxLayers({"Parallax_1"});
  return c;
}

}  // namespace

// Finds the offset for the screen's shape, first match winning, and returns the position that puts
// the player there. With an offset of 400, a scale of 0.8 and the player at 1000, the result is
// 400 - 800 = -400, and the player shows at -400 + 800 = 400. Leaving out the scale would shift
// the player as the view zooms.
game::ViewPoint dt4Place(const game::CameraView& view) {
  static const auto offsets = game::defaultCameraOffsets();
  for (const auto& o : offsets)
    if (game::shapeHolds(o.shape, view.pixels))
      return {o.ox - view.scaleX * view.playerX, o.oy - view.scaleY * view.playerY};
  // If no shape matches, the last entry serves as the default, so the offset list must have at
  // least one.
  return {offsets.back().ox - view.scaleX * view.playerX, offsets.back().oy - view.scaleY * view.playerY};
}

// Built on the first call and shared, unchanged, by all later ones.
std::shared_ptr<const game::LevelConfig> dt4Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
