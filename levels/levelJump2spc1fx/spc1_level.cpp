/*
 * Builds the normal configuration of a level with a zoom trigger, wind, a two-way slide and
 * rollers that move with a beacon cycle. The builder fills in one config object, then adds the
 * features and the ordered contact rules that drive them. Roster names and marker positions tie
 * sprites to features, so they must be kept in step. The rule list is a separate function with a
 * challenge flag, and it reads the collectibles, which therefore have to be set first.
 */
#include "levels/levelJump2spc1fx/spc1_level.h"

#include "levels/level_common.h"
#include "levels/levelJump2spc1fx/meteo_cycle.h"
#include "runtime/contact_rules.h"
#include "runtime/features/fall_out_zone.h"
#include "runtime/features/key_gate.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/features/locked_slide.h"
#include "runtime/role_writers.h"
#include "runtime/features/roller_hazard.h"
#include "runtime/features/wind_zone.h"
#include "runtime/features/zoom_trigger.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::RosterStep;
using game::SpriteTag;

namespace {

// Two overlays, each switched by two stretches of markers: NORMAL 1 to 4 the first, 5 to 8
// the second. Each on marker plays the wind once.
game::WindZoneSpec wind() {
  // NORMAL 1 to 8 are used up without overlap, four per overlay, which is the count the
  // requirements state.
  game::WindZoneSpec w;
  w.markerTag = SpriteTag::NORMAL;
  w.pairs = {{"windu", "winds", {1, 3}, {2, 4}, {SpriteTag::LEVELSWITCH, 1}},
             {"windu2", "winds2", {5, 7}, {6, 8}, {SpriteTag::LEVELSWITCH, 2}}};
  w.looped = false;
  return w;
}

// Down the shaft both ways: "asdf" to the left, "asdf2" to the right, each ended by a
// "slidecollision" at its foot.
game::LockedSlideSpec slide() {
  game::LockedSlideSpec s;
  // Two markers start each direction: SLIDET 1 and 2 push left (-1), 3 and 4 push right (1). A
  // name has to be spelled the same in both lists to get its direction.
  s.markers = {{SpriteTag::SLIDET, "asdf", 1, 2}, {SpriteTag::SLIDET, "asdf2", 3, 4}, {SpriteTag::SPAWN, "slidecollision"}};
  s.slides = {{"asdf", -1}, {"asdf2", 1}};
  return s;
}

// The markers act, but the view stays at scale 1 under the camera's own placement.
game::ZoomTriggerSpec zoom() {
  game::ZoomTriggerSpec z;
  z.farScale = z.nearScale = 1;
  z.zoomsBack = true;
  return z;
}

}  // namespace

// The order is the order of testing. The roller switch must precede the roller hazard, because it
// asks for two lives and the hazard takes one: tested afterwards, a hit at two lives would already
// read as one. The hazards, the rollers and the fall all stand before the fail check, so a defeat
// from them can be seen during the same contact.
std::vector<game::ContactRule> spc1Rules(const game::LevelConfig& c, bool challenge) {
  std::vector<game::ContactRule> r = {game::zoomTriggerRule()};
  if (challenge) r.push_back(game::keyGateRule());
  r.push_back(game::windZoneRule());
  addCoinRules(r, c.collect);
  r.push_back(game::hazardsRule());
  if (!challenge) r.push_back(rollerSwitchRule());  // the twin's rollers never change type
  r.push_back(game::rollerHazardRule());
  r.push_back(game::fallOutRule());
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  r.push_back(game::lockedSlideRule());
  addHeartRules(r, c.collect);
  r.push_back(game::animationChoiceRule());
  return r;
}

namespace {

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "levelJump2spc1fx");
  c.document = "spc1";

  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), {{"SpcTheme.mp3", 1, std::nullopt, true}, {"windslide.mp3", 3, 0.3}});
  c.pausedChannels = {1, 8, 10};  // channel 3 is the wind zone's

  c.backdrop = {"earth3bxs.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  using K = RosterStep::Kind;
  // LS2REMOVE carries four different roles by position, with the fall zone at 1, the goal at 2 and
  // the zoom markers at 3 and 4. Both wind overlays start at alpha 0, so they are invisible until
  // the wind feature raises them.
  c.roster = {
      tagStep(SpriteTag::BG3),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::MORE2),
      tagStep(SpriteTag::CHALLENGE),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::LS2REMOVE, true, {game::namePositions({{1, "out"}, {2, "goal"}, {3, "zoomout"}, {4, "zoomin"}}, "passthru")}),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::RANDOM2T),
      tagStep(SpriteTag::CAR),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      tagStep(SpriteTag::SLIDET),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::SPAWN),
      tagStep(SpriteTag::NORMAL),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::LEVELSWITCH, false, {game::alphaPositions({1, 2}, 0)}),
      tagStep(SpriteTag::DEFAULTOVER),
      tagStep(SpriteTag::BGG2),
      tagStep(SpriteTag::EFFECT),
  };

  c.buttons.failedBanner = 24;
  // The coins' save keys are written out one by one, "lv17s1" to "lv17s3". Changing one would
  // separate the coin from progress already stored under it.
  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""},
               {2, CollectSpec::Kind::heart, "cheart2", ""},
               {3, CollectSpec::Kind::heart, "cheart3", ""},
               {4, CollectSpec::Kind::heart, "cheart4", ""},
               {5, CollectSpec::Kind::coin, "spc1silver1", "lv17s1"},
               {6, CollectSpec::Kind::coin, "spc1silver2", "lv17s2"},
               {7, CollectSpec::Kind::coin, "spc1silver3", "lv17s3"}};
  c.balls = {{"aball", 573, 186, true},        {"aball2", -323, -665, false}, {"aball3", 2326, 2865, false},
             {"aball4", -1558, -1159, false}, {"aball5", 3545, 3204, false}, {"aball6", -1792, -1216, false}};
  c.enemies = game::standardEnemies(5, 17);
  // Index 5 is ENEMY 6, replaced as a whole after standardEnemies set up the list. It names ball 6
  // and its own timers, which makes it the sixth attacker beside the standard five, hence the loop
  // to 6 in the requirements.
  c.enemies[5] = {1, 6, "test6time", "test6time6", "test6time6"};
  c.startX = 43;
  c.startY = 272;
  c.playerScale = 1;
  c.hurtSoundInWindow = true;
  c.rightReleaseFacesRight = false;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;
  c.camera.parallaxLayer = "Parallax_1";

  // The beacons stay drawn until the scene goes, the cycle switching them meanwhile.
  DecorRow beacons = DecorRow::animations(SpriteTag::DEFAULTOVER, 1, 4);
  // Set on a named row because the factory's result has to be changed before it is copied into the
  // list.
  beacons.removedByTeardown = false;
  DecorRow satellites = DecorRow::animations(SpriteTag::CHALLENGE, 1, 12);
  satellites.holdPath = true;
  c.decor = {beacons,
             DecorRow::animations(SpriteTag::LEVELSWITCH, 1, 2),
             DecorRow::animations(SpriteTag::RANDOM2T, 1, 20),
             satellites,
             DecorRow::paths(SpriteTag::MORE2, 1, 24),
             DecorRow::removed(SpriteTag::BUTTON, 1, 23)};

  c.revealKey = "owm18anim";
  c.guardKey = "owm18animMall";
  c.guardDelayMs = 218;

  // The hazard's range 5 to 10 is the same as that of the rollers whose body type the meteo cycle
  // swaps. If rollers are added or moved, both places must change, as well as the DEFAULTOVER
  // count of 14, which reaches the last beacon.
  c.features = {game::zoomTriggerFeature(zoom()),
                game::windZoneFeature(wind()),
                meteoCycleFeature(),
                game::rollerHazardFeature({SpriteTag::DEFAULTOVER, 5, 10}),
                game::lockedSlideFeature(slide())};

  // Has to follow the collectibles, since the coin and heart rules are made from c.collect as it
  // stands now.
  c.rules = spc1Rules(c, false);

  auto& req = c.requirements;
  for (auto [tag, n] : {std::pair{SpriteTag::MORE2, 24}, {SpriteTag::CHALLENGE, 12}, {SpriteTag::RANDOM2T, 20},
                        {SpriteTag::LS2REMOVE, 4}, {SpriteTag::COLLECT, 7}, {SpriteTag::ABALL, 6}, {SpriteTag::SLIDET, 4},
                        {SpriteTag::BUTTON, 24}, {SpriteTag::ENEMY, 17}, {SpriteTag::MAINCHAR, 1}, {SpriteTag::NORMAL, 8},
                        {SpriteTag::LEVELSWITCH, 2}, {SpriteTag::DEFAULTOVER, 14}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  // All 17 enemies need a defeat animation, but just the first six need running and attacking
  // ones.
  for (std::size_t k = 1; k <= 17; ++k) req.animations("ENEMY", k, {"enemy1defeat"});
  for (std::size_t k = 1; k <= 6; ++k) req.animations("ENEMY", k, {"enemy1attack1", "enemy1run"});
  req.parallaxLayers({"Parallax_1"});
  c.playShotMs = 79300;  // in the pocket, the rollers down and the beacons lit
  return c;
}

}  // namespace

// The static local is built at the first call, and later callers share the same constant object.
std::shared_ptr<const game::LevelConfig> spc1Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
