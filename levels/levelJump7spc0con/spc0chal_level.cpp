#include "levels/levelJump7spc0con/spc0_level.h"

#include <algorithm>

#include "levels/level_common.h"
#include "levels/levelJump7spc0con/spc0_parts.h"
#include "runtime/role_writers.h"

namespace levels {

using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;

namespace {

game::LevelConfig make() {
  // Everything the twin does not state differently is the normal level's.
  game::LevelConfig c = *spc0Config();
  setSceneAndTransits(c, "levelJump7spc0conChal");
  c.document = "spc0conChallenge";

  // Louder music, and no heart, field or hurt sound.
  std::erase_if(c.sounds, [](const game::SoundSpec& s) {
    return s.file == "heart.wav" || s.file == "field.wav" || s.file == "charcollision.wav";
  });
  c.sounds.front().volume = 0.5;

  auto step = [&c](SpriteTag tag) {
    return std::find_if(c.roster.begin(), c.roster.end(),
                        [tag](const RosterStep& s) { return s.kind == RosterStep::Kind::list && s.tag == tag; });
  };
  // The rising floor's own pictures wait hidden.
  step(SpriteTag::CAR)->roles.push_back(game::changePositions({SpriteChange::hide(SpriteTag::CAR, 179).through(180)}));
  // The keys over the slide are decor only.
  c.roster.insert(step(SpriteTag::SLIDET) + 1, tagStep(SpriteTag::BG2, true, {game::namePositions({{4, "key1wht"}, {3, "key2grn"}})}));

  c.lives = 1;
  c.heart2Hidden = true;
  c.collect.clear();
  addThreeCoins(c, 16, "spc0", "gold", 1);  // no heart
  c.startX = 1100;

  c.decor = spc0Decor(true);

  c.revealKey.clear();
  c.guardKey.clear();

  c.features = spc0Features(true);
  c.rules = spc0Rules(c);

  c.requirements.sprites(std::string(game::tagName(SpriteTag::CAR)), 180);
  c.requirements.sprites(std::string(game::tagName(SpriteTag::BG2)), 4);
  c.playShotMs = 78000;  // riding the rising floor up to the goal's ledge
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> spc0ChalConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
