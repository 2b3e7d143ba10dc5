#include "levels/levelJump7spc0con/spc0_parts.h"

#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/features/enemy_idle.h"
#include "runtime/features/fall_out_zone.h"
#include "runtime/features/key_gate.h"

namespace levels {

using game::CrumblingFloor;
using game::DecorRow;
using game::SpriteChange;
using game::SpriteTag;

namespace {

constexpr double kRiseSpeed = -145;

std::size_t at(int p) { return static_cast<std::size_t>(p); }

// One floor on `tag`: bodies first..first+bodies-1 (the first `named` of them carry the
// name), then two crumble pieces and two pictures.
CrumblingFloor unit(int k, SpriteTag tag, int first, int named, int bodies) {
  const int crumble = first + bodies;
  CrumblingFloor f;
  f.name = "car" + std::to_string(k);
  for (int i = 0; i < named; ++i) f.named.push_back({tag, at(first + i)});
  f.tested = {tag, at(crumble)};
  f.soundFlag = "flash" + std::to_string(k);
  game::CollapseStep crumbleStep{250, {SpriteChange::continueAnimation(tag, at(crumble)).through(at(crumble + 1))},
                                 "fallingSpcFloors2.wav", 22 + (k - 1) % 8};
  game::CollapseStep sink{850,
                          {SpriteChange::hide(tag, at(crumble)).through(at(crumble + 3)),
                           SpriteChange::velocityY(tag, at(first), spc0SinkSpeed(k)).through(at(first + bodies - 1))},
                          "", 0};
  f.stages = {{crumbleStep, false}, {sink, false}};
  return f;
}

// The twin's "car47" on CAR 176 to 180: it shows its own two pictures and rises with them.
CrumblingFloor risingFloor() {
  CrumblingFloor f;
  f.name = "car47";
  f.named = {{SpriteTag::CAR, 176}};
  f.soundFlag = "flash47";
  game::CollapseStep crumbleStep{250, {SpriteChange::continueAnimation(SpriteTag::CAR, 177).through(178)}, "fallingSpcFloors2.wav", 22};
  game::CollapseStep rise{850,
                          {SpriteChange::hide(SpriteTag::CAR, 177).through(178), SpriteChange::show(SpriteTag::CAR, 179).through(180),
                           SpriteChange::velocityY(SpriteTag::CAR, 176, kRiseSpeed),
                           SpriteChange::velocityY(SpriteTag::CAR, 179, kRiseSpeed).through(180)},
                          "", 0};
  f.stages = {{crumbleStep, false}, {rise, false}};
  return f;
}

}  // namespace

double spc0SinkSpeed(int k) {
  if (k <= kCarFloors) return 45;
  if (k <= 37) return 3;
  if (k == 44) return 10;
  return 5;
}

game::CrumblingFloorSpec spc0Floors(bool challenge) {
  game::CrumblingFloorSpec spec;
  if (challenge) spec.floors.push_back(risingFloor());
  for (int k = 1; k <= kCarFloors; ++k) spec.floors.push_back(unit(k, SpriteTag::CAR, 5 * k - 4, 1, 1));
  for (int k = kCarFloors + 1; k <= kFloors; ++k) spec.floors.push_back(unit(k, SpriteTag::SWRBG, 9 * (k - 36) + 1, 3, 5));
  if (challenge) {
    // The twin's floor 1 waits on its first picture, and floor 10 also stirs the second
    // crumble piece of floor 9, which floor 9's own sink hides.
    auto& one = spec.floors[1];
    one.tested = {SpriteTag::CAR, 4};
    auto& ten = spec.floors[10];
    ten.stages[0].step.changes.push_back(SpriteChange::continueAnimation(SpriteTag::CAR, 43));
  }
  return spec;
}

std::vector<DecorRow> spc0Decor(bool challenge) {
  std::vector<DecorRow> rows = {DecorRow::animations(SpriteTag::HIGH, 2, 2)};
  for (int j = 0; j < kFloors - kCarFloors; ++j) rows.push_back(DecorRow::animations(SpriteTag::SWRBG, at(9 * j + 6), at(9 * j + 9)));
  for (int k = 1; k <= kCarFloors; ++k) rows.push_back(DecorRow::animations(SpriteTag::CAR, at(5 * k - 3), at(5 * k)));
  if (challenge) {
    DecorRow rising = DecorRow::animations(SpriteTag::CAR, 177, 180);
    rising.removedByTeardown = false;
    rows.push_back(rising);
  }
  rows.push_back(DecorRow::removed(SpriteTag::SWRBG, 1, 99));
  rows.push_back(DecorRow::removed(SpriteTag::CAR, 1, 175));
  rows.push_back(DecorRow::removed(SpriteTag::HIGH, 1, 2));
  rows.push_back(DecorRow::removed(SpriteTag::ABALL, 1, 6));
  return rows;
}

std::vector<game::FeatureSpec> spc0Features(bool challenge) {
  // Touching "highwater" shows the reveal for good: a key without a flag, so every contact
  // repeats the one show.
  game::GateKey key;
  key.marker = "highwater";
  key.markerTag = SpriteTag::HIGH;
  key.markerPosition = 1;
  key.changes = {SpriteChange::show(SpriteTag::HIGH, 2)};
  game::KeyGateSpec reveal;
  reveal.keys = {key};
  // The enemy that defeats the player holds the ABALL sprite of its number, if there is one.
  game::EnemyIdleSpec idle;
  idle.enemies = game::idleEnemies(1, 6, false);
  for (auto& e : idle.enemies) e.heldBall = static_cast<std::size_t>(e.enemy);
  return {game::keyGateFeature(reveal), game::crumblingFloorFeature(spc0Floors(challenge)), game::enemyIdleFeature(idle)};
}

std::vector<game::ContactRule> spc0Rules(const game::LevelConfig& c) {
  std::vector<game::ContactRule> r;
  addCoinRules(r, c.collect);
  r.push_back(game::keyGateRule());
  r.push_back(game::crumblingFloorRule());
  r.push_back(game::hazardsRule());
  r.push_back(game::fallOutRule("out"));
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  r.push_back(game::slideRule());
  r.push_back(game::slideEndedRule());
  r.push_back(game::animationChoiceRule());
  return r;
}

}  // namespace levels
