/*
 * Builds two configurations for one document, the normal level first and the challenge as an
 * altered copy of it. Marker sprites get their names by position in the roster, and the zone and
 * cloud specs refer to those same names, so the two sides have to agree. The features and the
 * contact rules are made from the same small spec functions. Each mode builds its rules last, once
 * its collectibles are settled, because the rules are derived from them.
 */
#include "levels/dt3/dt3_level.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "levels/level_common.h"
#include "runtime/features/cloud_zone.h"
#include "runtime/contact_rules.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/role_writers.h"
#include "runtime/features/zone_overlay.h"

namespace levels {

using game::CloudMarker;
using game::DecorRow;
using game::OverlayTarget;
using game::RosterStep;
using game::SpriteTag;
using game::ZoneMarker;

namespace {

// The one cloud sprite, at position 1 counted from one. Both cloud markers and the overlay list
// refer to it through this constant, while the decor row and the requirements name the same tag
// and position on their own.
const game::SpriteRef kCloud{SpriteTag::LS2REMOVE, 1};

// SLIDET 1 to 12 the zone markers, 13 to 18 the cloud markers, in pairs along the route; the
// rest keep "asdf" and start a slide.
std::vector<std::pair<std::size_t, std::string>> markerNames() {
  // Odd positions get the first name and even ones the second, so 1 is "movepColl2u", 2 is
  // "movepColl1s", 13 is "cloudfgu" and 18 is "cloudfgs". The strings must match those in zones()
  // and cloud().
  std::vector<std::pair<std::size_t, std::string>> names;
  for (std::size_t k = 1; k <= 12; ++k) names.emplace_back(k, k % 2 ? "movepColl2u" : "movepColl1s");
  for (std::size_t k = 13; k <= 18; ++k) names.emplace_back(k, k % 2 ? "cloudfgu" : "cloudfgs");
  return names;
}

// The zone has nothing to fade here: its markers only flip `ulkona`.
game::ZoneOverlaySpec zones() {
  game::ZoneOverlaySpec z;
  z.markers = {{"movepColl2u", ZoneMarker::Acts::atOne, {}, ZoneMarker::Loop::none},
               {"movepColl1s", ZoneMarker::Acts::atZero, {}, ZoneMarker::Loop::none}};
  return z;
}

// `cloud` 1 is clear sky; "cloudfgu" brings the cloud in, "cloudfgs" takes it away.
game::CloudZoneSpec cloud() {
  using A = OverlayTarget::Animation;
  // The kinds are easy to read backwards: the marker that brings the cloud in is `leave` and takes
  // the sprite to 1, and the one that removes it is `enter` and takes it to 0. They describe
  // leaving and entering the clear sky.
  game::CloudZoneSpec s;
  s.flag = "cloud";
  s.markers = {{"cloudfgu", CloudMarker::Kind::leave, {{kCloud, 1, 100, A::continued}}},
               {"cloudfgs", CloudMarker::Kind::enter, {{kCloud, 0, 100, A::held}}}};
  s.overlays = {kCloud};
  return s;
}

// Puts the zone and cloud rules ahead of the standard ones. It reads c.collect, so call it only
// after the collectibles are set, and call it again whenever they change.
std::vector<game::ContactRule> rules(const game::LevelConfig& c) {
  std::vector<game::ContactRule> r = {game::zoneOverlayRule(), game::cloudZoneRule(cloud())};
  for (auto& rule : game::standardRules(c.collect)) r.push_back(std::move(rule));
  return r;
}

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "dt3");
  c.document = "dt3";
  c.quitFadeMs = 2000;

  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), {"Urb1Theme.mp3", 1, 0.5, true});

  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  using K = RosterStep::Kind;
  // Later steps are drawn over earlier ones, which puts the cloud over the foreground. In the
  // SLIDET step the general name comes first and the positions overwrite it; the other way round,
  // "asdf" would replace every marker name.
  c.roster = {
      tagStep(SpriteTag::MORE),
      tagStep(SpriteTag::BG3),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::DEFAULTOVER),
      tagStep(SpriteTag::HIGH),
      tagStep(SpriteTag::SLIDET, true, {game::nameAll("asdf"), game::namePositions(markerNames())}),
      tagStep(SpriteTag::MORE2, true, {game::namePositions({{1, "out"}, {2, "goal"}}, "passthru")}),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid")}),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru")}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::LS2REMOVE, false),
      tagStep(SpriteTag::EFFECT),
  };

  c.buttons.failedBanner = 27;
  // The last argument separates the modes: false here, true in makeChallenge(). This has to run
  // before rules(c) below.
  sharedDocumentCollect(c, 12, "dt3", false);
  c.balls = {{"aball", 575, 161, true},
             {"aball2", 505, 196, false},
             {"aball3", -2450, -1012, false},
             {"aball4", 490, 160, false},
             {"aball5", -3140, -2371, false}};
  c.enemies = game::standardEnemies(5, 18);
  c.startX = 803;
  c.startY = 218;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;
  // No parallax in this level: the roster has no parallax step and the requirements ask for no
  // layer, so the configured layer name is emptied.
  c.camera.parallaxLayer.clear();

  // The cloud's animation goes on at resume inside the zone or out of it (out of it the
  // cloud is transparent).
  c.decor = {DecorRow::animations(SpriteTag::MORE, 1, 2), DecorRow::animations(SpriteTag::LS2REMOVE, 1, 1)};

  c.revealKey = "owm13anim";
  c.guardKey = "owm13animMall";
  c.guardDelayMs = 213;

  // cloud() is called here and again inside rules(), so the feature and its rule work from equal
  // specs. A change belongs in cloud(), not at one of the two calls.
  c.features = {game::zoneOverlayFeature(zones()), game::cloudZoneFeature(cloud())};
  c.rules = rules(c);
  c.playShotMs = 95500;  // a stomp on the high deck, in the cloud

  auto& req = c.requirements;
  // The 19 SLIDET sprites are the 18 named markers plus one that stays "asdf" for the slide. The
  // 18 enemies match the count given to standardEnemies() and the animation loop below.
  for (auto [tag, n] : {std::pair{SpriteTag::MORE, 2}, {SpriteTag::SLIDET, 19}, {SpriteTag::MORE2, 2},
                        {SpriteTag::BUTTON, 27}, {SpriteTag::COLLECT, 8}, {SpriteTag::ABALL, 5},
                        {SpriteTag::ENEMY, 18}, {SpriteTag::MAINCHAR, 1}, {SpriteTag::LS2REMOVE, 1}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 18; ++k) req.animations("ENEMY", k, {"enemy1attack1", "enemy1run", "enemy1defeat"});
  for (std::size_t k = 1; k <= 2; ++k) req.animations("COLLECT", k, {"heartn"});
  req.animations("LS2REMOVE", 1, {"cloudoverlay"});
  return c;
}

game::LevelConfig makeChallenge() {
  // A fresh copy of the normal level, so nothing changed below reaches the object dt3Config()
  // returns. Features, roster, camera and balls carry over unless restated here.
  game::LevelConfig c = make();
  setSceneAndTransits(c, "dt3challenge");
  c.lives = 1;
  c.heart2Hidden = true;
  sharedDocumentCollect(c, 12, "dt3", true);
  // The first piece of ground asks for a body, which the document already gave it.
  auto solid = std::find_if(c.roster.begin(), c.roster.end(), [](const RosterStep& s) { return s.tag == SpriteTag::SOLID; });
  // make() lists exactly one SOLID step, which is what lets the search result be used directly.
  // The new role is appended, so it stands after the naming role already there.
  solid->roles.push_back(game::bodyForFirst(1, 0.2, 0));
  c.hurtEnemyTurnsKinematic = false;
  c.enemycollMakesAllSensors = false;
  // Empty keys drop the map reveal and its guard that make() filled in; only the normal mode keeps
  // them.
  c.revealKey.clear();
  c.guardKey.clear();
  // The copied rules were derived from the normal mode's collectibles, so they are built again
  // from the list set above.
  c.rules = rules(c);
  return c;
}

}  // namespace

// Built once on the first call, then the same object is returned each time.
std::shared_ptr<const game::LevelConfig> dt3Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

// Holds its own object, built separately from the normal one; asking for this mode does not create
// or touch the other.
std::shared_ptr<const game::LevelConfig> dt3challengeConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(makeChallenge());
  return config;
}

}  // namespace levels
