#include "levels/dt2/dt2chall_level.h"

#include <algorithm>

#include "levels/dt2/dt2_level.h"
#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/features/key_gate.h"

namespace levels {

using game::CollectSpec;
using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;

namespace {

game::LevelConfig make() {
  // Everything the twin does not state differently is the normal level's.
  game::LevelConfig c = *dt2Config();
  setSceneAndTransits(c, "dt2chall");
  c.document = "dt2challenge";

  // The key sound keeps whatever volume channel 2 was last given.
  c.sounds.insert(c.sounds.begin() + 1, game::SoundSpec{"key.wav", 2, std::nullopt, false});

  // The MORE sprites scroll with the level, drawn over FG2 and under the counted HIGH ones.
  const auto fg2 = std::find_if(c.roster.begin(), c.roster.end(), [](const RosterStep& s) {
    return s.kind == RosterStep::Kind::list && s.tag == SpriteTag::FG2;
  });
  c.roster.insert(fg2 + 1, tagStep(SpriteTag::MORE, true, {}, game::KeptList::more));

  c.lives = 1;
  c.heart2Hidden = true;
  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""}};
  addThreeCoins(c, 7, "dt2", "gold", 2);

  // The enemy that hurt the player stays static, and the others stay solid meanwhile.
  c.hurtEnemyTurnsKinematic = false;
  c.enemycollMakesAllSensors = false;

  c.revealKey.clear();
  c.guardKey.clear();

  // MORE 1 the gate's body, MORE 2 and 3 its pictures, MORE 4 the key.
  game::GateKey key;
  key.marker = "keychal";
  key.markerTag = SpriteTag::MORE;
  key.markerPosition = 4;
  key.gateFlag = "keychallenge";
  key.soundFlag = "key1sound";
  key.changes = {SpriteChange::makeSensor(SpriteTag::MORE, 1), SpriteChange::hide(SpriteTag::MORE, 2),
                 SpriteChange::hide(SpriteTag::MORE, 3), SpriteChange::hide(SpriteTag::MORE, 4)};
  game::KeyGateSpec gate;
  gate.keys = {key};
  c.features = {game::keyGateFeature(gate)};

  c.rules = {game::keyGateRule()};
  for (auto& r : game::standardRules(c.collect)) c.rules.push_back(std::move(r));

  c.requirements.sprites(std::string(game::tagName(SpriteTag::MORE)), 4);
  c.playShotMs = 80500;  // under the key's ledge
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> dt2challConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
