#include "levels/dt2/dt2_level.h"

#include "runtime/contact_rules.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/role_writers.h"
#include "transit/transit_table.h"

namespace levels {

using game::CollectSpec;
using game::KeptList;
using game::RosterStep;
using game::ScreenShape;
using game::SpriteTag;

namespace {

RosterStep list(SpriteTag tag, bool intoView, KeptList keep = KeptList::none, std::vector<game::RoleWriter> roles = {}) {
  return {RosterStep::Kind::list, tag, intoView, keep, std::move(roles)};
}
RosterStep special(RosterStep::Kind kind, SpriteTag tag, bool intoView = true) { return {kind, tag, intoView, KeptList::none, {}}; }

game::LevelConfig make() {
  game::LevelConfig c;
  c.scene = "dt2";
  c.document = "dt2";
  const auto t = transit::levelTransits("dt2");
  c.loadScene = std::string(t.load);
  c.reloadScene = std::string(t.reload);
  c.returnScene = std::string(t.toMap);

  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), {"mallp1.mp3", 1, 0.35, true});

  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();

  using K = RosterStep::Kind;
  c.roster = {
      list(SpriteTag::LEVELSWITCH, false),
      list(SpriteTag::NORMAL, false),
      list(SpriteTag::SPAWN, true, KeptList::spawn),
      list(SpriteTag::CHALLENGE, true, KeptList::challenge),
      list(SpriteTag::BG3, true),
      list(SpriteTag::BGG2, true, KeptList::none, {game::greyTint(120.0 / 255.0)}),
      list(SpriteTag::BG2, true),
      list(SpriteTag::SWRBG, true),
      list(SpriteTag::DEFAULT_TAG, true),
      list(SpriteTag::TESTBG, true),
      list(SpriteTag::DEFAULTOVER, true),
      list(SpriteTag::HIGH, false, KeptList::high),
      list(SpriteTag::JUMPLTF, true, KeptList::none, {game::nameAll("jumpltf", "passthru")}),
      list(SpriteTag::SOLID, true, KeptList::none, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      list(SpriteTag::MOVEP, true, KeptList::none, {game::nameAll("movep", "passthru")}),
      list(SpriteTag::MORE2, true, KeptList::none, {game::namePositions({{1, "out"}, {2, "goal"}}, "passthru")}),
      list(SpriteTag::SLIDET, true, KeptList::none, {game::nameAll("asdf"), game::bodyForFirst(1, 0.2, 0)}),
      special(K::buttons, SpriteTag::BUTTON, false),
      special(K::collect, SpriteTag::COLLECT),
      special(K::balls, SpriteTag::ABALL),
      special(K::enemies, SpriteTag::ENEMY),
      special(K::player, SpriteTag::MAINCHAR),
      special(K::parallax, SpriteTag::DEFAULT_TAG),
      list(SpriteTag::FG, true),
      list(SpriteTag::FG2, true),
      special(K::countedHigh, SpriteTag::LS2REMOVE),
      list(SpriteTag::EFFECT, true),
  };

  c.hud = game::standardHud();

  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""},
               {2, CollectSpec::Kind::coin, "dt2silver1", "lv7s1"},
               {3, CollectSpec::Kind::coin, "dt2silver2", "lv7s2"},
               {4, CollectSpec::Kind::coin, "dt2silver3", "lv7s3"}};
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

  c.revealKey = "owm8anim";
  c.guardKey = "owm8animMall";
  c.guardDelayMs = 210;

  c.rules = game::standardRules(c.collect);

  auto& req = c.requirements;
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

std::shared_ptr<const game::LevelConfig> dt2Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
