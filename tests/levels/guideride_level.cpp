#include "tests/levels/guideride_level.h"

#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/role_writers.h"

namespace levels {

namespace {

game::LevelConfig make() {
  using game::SpriteTag;
  using K = game::RosterStep::Kind;
  game::LevelConfig c;
  setSceneAndTransits(c, "guideride");
  c.document = "guideride";
  c.sounds = game::standardEffects();
  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.roster = {
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid")}),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru")}),
      tagStep(SpriteTag::MORE2, true, {game::namePositions({{1, "out"}, {2, "goal"}}, "passthru")}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
  };
  c.hud = game::standardHud();
  // The coins are keyed by the spot its row gives it.
  addThreeCoins(c, spotOf("guideride"), "guideride", "silver", 1);
  c.enemies = game::standardEnemies(0, 1);
  c.rules = game::standardRules(c.collect);
  c.startX = 100;  // where the document's player stands
  c.startY = 255;
  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;

  auto& req = c.requirements;
  // The sprites the document must hold, by tag, and the animations the code plays.
  const std::pair<SpriteTag, std::size_t> sprites[] = {
      {SpriteTag::BUTTON, 24},
      {SpriteTag::COLLECT, 3},
      {SpriteTag::ENEMY, 1},
      {SpriteTag::MAINCHAR, 1},
      {SpriteTag::MORE2, 2},
      {SpriteTag::MOVEP, 1},
  };
  for (auto [tag, n] : sprites) req.sprites(std::string(game::tagName(tag)), n);
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  req.animations("ENEMY", 1, {"enemy1attack1", "enemy1run", "enemy1defeat"});
  c.playShotMs = 1500;  // on the start floor, coin 1 taken, the guard still out of view ahead
  c.playShotShows = {"MAINCHAR", 1};  // what that moment shows; name your own moment's sprite
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> guiderideConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
