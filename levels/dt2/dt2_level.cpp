/*
 * Fills one level configuration field by field and hands it out as a single shared, immutable
 * object. The code runs no game logic itself: sounds, roster, collectibles, camera, rules and
 * requirements are plain data for the runtime to read. Later fields depend on earlier ones, since
 * the contact rules are built from the finished collect list. The challenge twin copies this
 * result and changes only what differs, so an edit here reaches both modes.
 */
#include "levels/dt2/dt2_level.h"

#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/role_writers.h"
#include "runtime/save_keys.h"

namespace levels {

using game::CollectSpec;
using game::KeptList;
using game::RosterStep;
using game::ScreenShape;
using game::SpriteTag;

namespace {

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "dt2");
  c.document = "dt2";

  c.sounds = game::standardEffects();
  // The theme goes in front of the standard effects. The challenge twin inserts its key sound at
  // begin() + 1, directly behind this entry, so it counts on the theme being first.
  c.sounds.insert(c.sounds.begin(), {"mallp1.mp3", 1, 0.35, true});

  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();

  using K = RosterStep::Kind;
  // Order matters: a later step is drawn over an earlier one. The twin searches this list for the
  // FG2 list step and inserts its MORE sprites right after it, so that step has to stay.
  c.roster = {
      tagStep(SpriteTag::LEVELSWITCH, false),
      tagStep(SpriteTag::NORMAL, false),
      tagStep(SpriteTag::SPAWN, true, {}, KeptList::spawn),
      tagStep(SpriteTag::CHALLENGE, true, {}, KeptList::challenge),
      tagStep(SpriteTag::BG3),
      tagStep(SpriteTag::BGG2, true, {game::greyTint(120.0 / 255.0)}),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::DEFAULTOVER),
      tagStep(SpriteTag::HIGH, false, {}, KeptList::high),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru")}),
      tagStep(SpriteTag::MORE2, true, {game::namePositions({{1, "out"}, {2, "goal"}}, "passthru")}),
      tagStep(SpriteTag::SLIDET, true, {game::nameAll("asdf"), game::bodyForFirst(1, 0.2, 0)}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      specialStep(K::countedHigh, SpriteTag::LS2REMOVE),
      tagStep(SpriteTag::EFFECT),
  };

  c.hud = game::standardHud();

  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""}};
  // Adds to the list assigned just above, so the assignment has to come first or it would wipe the
  // coins. One heart and three coins make the 4 COLLECT sprites required below.
  addThreeCoins(c, 7, "dt2", "silver", 2);
  c.balls = {{"aball", 551, 145, true},
             {"aball2", -2000, -1702, false},
             {"aball3", -2305, -2608, false},
             {"aball4", 551, 200, false},
             {"aball5", -4000, -3612, false}};
  c.enemies = game::standardEnemies(5, 12);

  c.decor = {game::DecorRow::animations(SpriteTag::HIGH, 1, 4), game::DecorRow::animations(SpriteTag::CHALLENGE, 1, 4),
             game::DecorRow::paths(SpriteTag::SPAWN, 1, 15)};

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = false;  // level 7 keeps its camera for the whole scene

  // The unlock handshake of the next location, 8.
  c.revealKey = game::revealKey(8);
  c.guardKey = game::firstClearGuardKey(8);
  c.guardDelayMs = 210;

  // Built from the collect list as it stands now; a collectible added after this line would get no
  // rule.
  c.rules = game::standardRules(c.collect);

  auto& req = c.requirements;
  // Only the first entry spells out std::pair, and the braced ones take their type from it. The
  // counts have to follow the tables above: 12 enemies, 5 balls, and 15, 4 and 4 sprites for the
  // decor rows.
  for (auto [tag, n] : {std::pair{SpriteTag::BUTTON, 24}, {SpriteTag::COLLECT, 4}, {SpriteTag::ABALL, 5},
                        {SpriteTag::ENEMY, 12}, {SpriteTag::MAINCHAR, 1}, {SpriteTag::MORE2, 2},
                        {SpriteTag::SPAWN, 15}, {SpriteTag::HIGH, 4}, {SpriteTag::CHALLENGE, 4}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 12; ++k) req.animations("ENEMY", k, {"enemy1attack1", "enemy1run", "enemy1defeat"});
  req.parallaxLayers({"Parallax_1"});
  c.playShotMs = 15000;  // a stomp on the first storey
  return c;
}

}  // namespace

// Built on the first call and then shared by every caller. It is const, so a variant has to copy
// it before changing anything, as the challenge twin does.
std::shared_ptr<const game::LevelConfig> dt2Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
