#include <algorithm>

#include "levels/level_common.h"
#include "levels/levelJump2spc1fx/spc1_level.h"
#include "runtime/features/key_gate.h"

namespace levels {

using game::CollectSpec;
using game::RosterStep;
using game::SpriteTag;

namespace {

bool isList(const RosterStep& s, SpriteTag tag) { return s.kind == RosterStep::Kind::list && s.tag == tag; }

game::LevelConfig make() {
  // Everything the twin does not state differently is the normal level's.
  game::LevelConfig c = *spc1Config();
  setSceneAndTransits(c, "levelJump2spc1fxChal");
  c.document = "spc1Challenge";

  // The key sound keeps whatever volume channel 2 was last given.
  c.sounds.insert(c.sounds.begin() + 1, game::SoundSpec{"key.wav", 2, std::nullopt, false});

  // The key scrolls with the level, drawn between the button sheet and the enemies; the
  // twin has no BGG2 decor.
  auto& roster = c.roster;
  const auto buttons = std::find_if(roster.begin(), roster.end(), [](const RosterStep& s) { return s.kind == RosterStep::Kind::buttons; });
  roster.insert(buttons + 1, RosterStep{RosterStep::Kind::list, SpriteTag::MORE, true, game::KeptList::more, {}});
  roster.erase(std::remove_if(roster.begin(), roster.end(), [](const RosterStep& s) { return isList(s, SpriteTag::BGG2); }),
               roster.end());

  c.lives = 1;
  c.heart2Hidden = true;
  c.collect = {{1, CollectSpec::Kind::outOfPlay, "cheart", ""},
               {2, CollectSpec::Kind::outOfPlay, "cheart2", ""},
               {3, CollectSpec::Kind::outOfPlay, "cheart3", ""},
               {4, CollectSpec::Kind::outOfPlay, "cheart4", ""},
               {5, CollectSpec::Kind::coin, "spc1gold1", "lv17g1"},
               {6, CollectSpec::Kind::coin, "spc1gold2", "lv17g2"},
               {7, CollectSpec::Kind::coin, "spc1gold3", "lv17g3"}};

  // The first harmful contact defeats: no enemy changes body, no window of sensors.
  c.hurtEnemyTurnsKinematic = false;
  c.enemycollMakesAllSensors = false;

  c.revealKey.clear();
  c.guardKey.clear();

  // The key opens nothing: it only goes, with its sound once.
  game::KeyGateSpec gate;
  gate.keys = {{.marker = "keychal",
                .markerTag = SpriteTag::MORE,
                .markerPosition = 1,
                .gateFlag = "keychallenge",
                .soundFlag = "key1sound",
                .changes = {game::SpriteChange::hide(SpriteTag::MORE, 1)}}};
  c.features.insert(c.features.begin() + 1, game::keyGateFeature(gate));

  c.rules = spc1Rules(c, true);

  c.requirements.sprites(std::string(game::tagName(SpriteTag::MORE)), 1);
  c.playShotMs = 64000;  // down the shaft
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> spc1ChalConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
