/*
 * Helpers that the level configurations share: they make roster steps, fill in scene names, lay
 * out collectibles and turn collectibles into contact rules. The functions that fill a config
 * change the one passed in, some by replacing a field and some by appending to it, so the order of
 * calls matters. The rule helpers read the collectibles a level has already listed.
 */
#include "levels/level_common.h"

#include "map/shipped_spots.h"
#include "runtime/features/extra_heart.h"
#include "transit/transit_table.h"

namespace levels {

using game::CollectSpec;

game::RosterStep tagStep(game::SpriteTag tag, bool intoView, std::vector<game::RoleWriter> roles, game::KeptList keep) {
  return {game::RosterStep::Kind::list, tag, intoView, keep, std::move(roles)};
}

game::RosterStep specialStep(game::RosterStep::Kind kind, game::SpriteTag tag, bool intoView) {
  return {kind, tag, intoView, game::KeptList::none, {}};
}

// Overwrites all four scene fields, so a variant made from a copied config calls it again with its
// own scene name.
void setSceneAndTransits(game::LevelConfig& c, const std::string& scene) {
  c.scene = scene;
  const auto t = transit::levelTransits(scene);
  c.loadScene = std::string(t.load);
  c.reloadScene = std::string(t.reload);
  c.returnScene = std::string(t.toMap);
}

int spotOf(const std::string& scene) {
  const std::string_view load = transit::levelTransits(scene).load;
  // The test for an empty load keeps a scene without a load transit from matching a row whose own
  // load field is empty.
  auto launches = [load](const worldmap::SpotRow& r) { return !load.empty() && (r.load == load || r.loadChallenge == load); };
  for (const worldmap::SpotRow& r : worldmap::laterSpots())
    if (launches(r)) return r.spot;
  // A row the map refused still names the number its level's keys are meant for.
  for (const worldmap::SpotRow& r : worldmap::shippedSpotRows())
    if (launches(r)) return r.spot;
  return 0;
}

// Appends without clearing. For level 21, "spc5", "silver" and first 3, k = 1 gives COLLECT 3,
// "spc5silver1" and the key "lv21s1". The metal must not be empty, since its first letter goes
// into the key.
void addThreeCoins(game::LevelConfig& c, int level, const std::string& prefix, const std::string& metal, std::size_t first) {
  for (int k = 1; k <= 3; ++k) {
    const auto n = std::to_string(k);
    c.collect.push_back({first - 1 + static_cast<std::size_t>(k), CollectSpec::Kind::coin, prefix + metal + n,
                         "lv" + std::to_string(level) + metal.front() + n});
  }
}

// Replaces c.collect, then adds six coin entries in either mode, so the positions do not depend on
// the variant: with two hearts silver is at 3 to 5 and gold at 6 to 8, with one heart each sits
// one lower.
void sharedDocumentCollect(game::LevelConfig& c, int level, const std::string& prefix, bool challenge, int hearts) {
  const auto in = challenge ? CollectSpec::Kind::outOfPlay : CollectSpec::Kind::heart;
  c.collect = {{1, in, "cheart", ""}};
  if (hearts == 2) c.collect.push_back({2, in, "cheart2", ""});
  const std::string lv = "lv" + std::to_string(level);
  const auto lastHeart = static_cast<std::size_t>(hearts);
  for (int k = 1; k <= 3; ++k) {
    const auto n = std::to_string(k);
    const std::size_t silver = lastHeart + static_cast<std::size_t>(k);
    if (challenge)
      c.collect.push_back({silver, CollectSpec::Kind::outOfPlay, "", ""});
    else
      c.collect.push_back({silver, CollectSpec::Kind::coin, prefix + "silver" + n, lv + "s" + n});
  }
  for (int k = 1; k <= 3; ++k) {
    const auto n = std::to_string(k);
    const std::size_t gold = lastHeart + 3 + static_cast<std::size_t>(k);
    if (challenge)
      c.collect.push_back({gold, CollectSpec::Kind::coin, prefix + "gold" + n, lv + "g" + n});
    else
      c.collect.push_back({gold, CollectSpec::Kind::outOfPlay, "", ""});
  }
  // The two triples swap roles: normally 21 to 23 are marks and 24 to 26 spares, in the twin the
  // reverse.
  const std::size_t first = challenge ? 24 : 21;
  for (std::size_t i = 0; i < 3; ++i) c.buttons.coinMarks[i] = first + i;
  c.buttons.spares = {12, 14, 16};
  for (std::size_t i = 0; i < 3; ++i) c.buttons.spares.push_back((challenge ? 21 : 24) + i);
}

// Keeps the order of `collect` and skips other kinds; a list without coins adds nothing.
void addCoinRules(std::vector<game::ContactRule>& rules, const std::vector<CollectSpec>& collect) {
  for (const auto& coin : collect)
    if (coin.kind == CollectSpec::Kind::coin) rules.push_back(game::coinRule(coin));
}

void addHeartRules(std::vector<game::ContactRule>& rules, const std::vector<CollectSpec>& collect) {
  for (const auto& heart : collect)
    if (heart.kind == CollectSpec::Kind::heart) rules.push_back(game::heartRule(heart));
}

}  // namespace levels
