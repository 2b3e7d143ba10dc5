/*
 * Builds the configuration of the normal spc5 level once and shares it as a constant object.
 * make() fills a LevelConfig step by step, taking the wind, the slides and the enemies from small
 * helpers, and asks spc5Rules for the contact rules after the collectibles are in, since part of
 * the rules is derived from them. The challenge twin copies the result, changes its own fields and
 * calls spc5Rules again, so an edit in make() reaches the twin unless the twin overwrites that
 * field.
 */
#include "levels/levelJump6spc5/spc5_level.h"

#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/features/crumbling_floor.h"
#include "runtime/features/fall_out_zone.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/features/locked_slide.h"
#include "runtime/role_writers.h"
#include "runtime/features/wind_zone.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::RosterStep;
using game::SpriteTag;

namespace {

// Two zones on one flag and one loop: NORMAL 1 and 2 switch the first overlay, the three
// pairs 3 to 8 the second. Every on marker starts the wind afresh, even where an off
// marker left the loop paused.
game::WindZoneSpec wind() {
  game::WindZoneSpec w;
  w.markerTag = SpriteTag::NORMAL;
  // In each pair the odd NORMAL positions go into the first list and the even ones into the
  // second. A further pair, 9 and 10, would extend both lists and raise the NORMAL count of 8 that
  // make() requires.
  w.pairs = {{"windu", "winds", {1}, {2}, {SpriteTag::LEVELSWITCH, 1}},
             {"windu2", "winds2", {3, 5, 7}, {4, 6, 8}, {SpriteTag::LEVELSWITCH, 2}}};
  w.onAlpha = 0.5;
  w.onReplays = true;
  return w;
}

// "asdf" slides left, "asdf2" (SLIDET 2 to 4) right; every SPAWN sprite ends a slide.
game::LockedSlideSpec slide() {
  game::LockedSlideSpec s;
  s.markers = {{SpriteTag::SLIDET, "asdf", 1, 1}, {SpriteTag::SLIDET, "asdf2", 2, 4}, {SpriteTag::SPAWN, "slidecollision"}};
  // The names repeat those given to the markers above, and the sign is the direction: -1 for left,
  // 1 for right.
  s.slides = {{"asdf", -1}, {"asdf2", 1}};
  return s;
}

}  // namespace

// Needs c.collect filled beforehand. With three coins and two hearts the list comes to 13 rules;
// the twin's hearts are out of play and get none, which leaves it 11.
std::vector<game::ContactRule> spc5Rules(const game::LevelConfig& c) {
  // The zoom markers are named but nothing answers them.
  std::vector<game::ContactRule> r = {game::windZoneRule()};
  addCoinRules(r, c.collect);
  r.push_back(game::crumblingFloorRule());
  r.push_back(game::hazardsRule());
  r.push_back(game::fallOutRule("out"));
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  r.push_back(game::lockedSlideRule());
  addHeartRules(r, c.collect);
  r.push_back(game::animationChoiceRule());
  return r;
}

namespace {

// Enemies 1 to 6 take two stomps, their second one sounding twice; 7 to 10 one, their
// defeat shown at the stomp.
std::vector<game::EnemySpec> enemies() {
  auto e = game::standardEnemies(5, 10);
  // Index 5 is enemy 6, as the list counts from 0. The assignment replaces the whole entry, so it
  // has to come before the loops, or the flag set there for that enemy would be lost.
  e[5] = {1, 6, "test6time", "test6time6", "test6time6"};
  for (std::size_t k = 0; k < 6; ++k) e[k].secondStompSound = true;
  for (std::size_t k = 6; k < 10; ++k) e[k].defeatAtStomp = true;
  return e;
}

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "levelJump6spc5");
  c.document = "spc5";

  // The music keeps the volume the map left on its channel.
  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), {{"SpcTheme.mp3", 1, std::nullopt, true}, {"windslide.mp3", 3, 0.3}});

  c.backdrop = {"earth3bxs.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  using K = RosterStep::Kind;
  c.roster = {
      tagStep(SpriteTag::BG3),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::RANDOM2T),
      tagStep(SpriteTag::CAR, true, {game::nameAll("", "passthru")}),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::MORE2, true,
              {game::namePositions({{1, "out"}, {2, "out"}, {3, "goal"}, {4, "zoomout"}, {5, "zoomin"}}, "passthru")}),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      tagStep(SpriteTag::SLIDET, true, {game::bodyAt(2, 1, 0, 0)}),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::player, SpriteTag::MAINCHAR),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::SPAWN),
      tagStep(SpriteTag::NORMAL),
      tagStep(SpriteTag::LEVELSWITCH, false),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::EFFECT),
  };

  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""}, {2, CollectSpec::Kind::heart, "cheart2", ""}};
  // Appends, so it must follow the assignment above. The coins take COLLECT 3 to 5, behind the two
  // hearts, with keys lv21s1 to lv21s3.
  addThreeCoins(c, 21, "spc5", "silver");
  c.balls = {{"aball", -1490, -1178, true},  {"aball2", 550, 179, false},   {"aball3", -1500, -1202, false},
             {"aball4", 1140, -926, false},  {"aball5", -2451, -1780, false}, {"aball6", -455, -1393, false}};
  c.enemies = enemies();
  c.startX = -75;
  c.startY = 272;
  c.playerScale = 1;
  c.hurtSoundInWindow = true;
  c.rightReleaseFacesRight = false;
  // "jumpltf", "solid" and "movep" repeat names the roster writes; its CAR step writes an empty
  // name, so "car1" to "car3" do not come from there.
  c.groundNames = {"jumpltf", "solid", "car1", "car2", "car3", "movep"};

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;
  c.camera.parallaxLayer = "Parallax_1";

  // Each range ends within the count required below for its tag: COLLECT 5, LEVELSWITCH 2,
  // RANDOM2T 8, BG2 32. A longer range needs a larger count.
  c.decor = {DecorRow::animations(SpriteTag::COLLECT, 1, 5),     DecorRow::animations(SpriteTag::LEVELSWITCH, 1, 2),
             DecorRow::animations(SpriteTag::RANDOM2T, 1, 8),    DecorRow::animations(SpriteTag::BG2, 6, 10),
             DecorRow::animations(SpriteTag::BG2, 26, 32),       DecorRow::paths(SpriteTag::BG2, 1, 32)};

  c.revealKey = "owm22anim";
  c.guardKey = "owm22animMall";
  c.guardDelayMs = 222;

  c.features = {game::windZoneFeature(wind()), game::crumblingFloorFeature(game::supportedPairs(3)),
                game::lockedSlideFeature(slide())};
  c.rules = spc5Rules(c);

  auto& req = c.requirements;
  // The first element spells out std::pair so that the list has a type to deduce; the bare braces
  // after it convert to that type. The counts are plain ints there, hence the cast.
  for (auto [tag, n] : {std::pair{SpriteTag::CAR, 9}, {SpriteTag::MORE2, 5}, {SpriteTag::COLLECT, 5}, {SpriteTag::ABALL, 6},
                        {SpriteTag::SLIDET, 4}, {SpriteTag::ENEMY, 10}, {SpriteTag::SPAWN, 10}, {SpriteTag::NORMAL, 8},
                        {SpriteTag::LEVELSWITCH, 2}, {SpriteTag::BUTTON, 24}, {SpriteTag::BG2, 32}, {SpriteTag::RANDOM2T, 8},
                        {SpriteTag::SOLID, 1}, {SpriteTag::MAINCHAR, 1}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 10; ++k) req.animations("ENEMY", k, {"enemy1defeat"});
  // Enemies 1 to 6, the ones that take two stomps, are in both loops and so need their attack and
  // run besides the defeat.
  for (std::size_t k = 1; k <= 6; ++k) req.animations("ENEMY", k, {"enemy1attack1", "enemy1run"});
  req.parallaxLayers({"Parallax_1"});
  c.playShotMs = 58500;  // the stomp on enemy 6 on the tower, in the second wind
  return c;
}

}  // namespace

// The static is built on the first call, and later calls return the same object. Being const, it
// has to be copied before a variant can change it.
std::shared_ptr<const game::LevelConfig> spc5Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
