#include "levels/level_common.h"

#include "runtime/extra_heart.h"
#include "transit/transit_table.h"

namespace levels {

using game::CollectSpec;

game::RosterStep tagStep(game::SpriteTag tag, bool intoView, std::vector<game::RoleWriter> roles, game::KeptList keep) {
  return {game::RosterStep::Kind::list, tag, intoView, keep, std::move(roles)};
}

game::RosterStep specialStep(game::RosterStep::Kind kind, game::SpriteTag tag, bool intoView) {
  return {kind, tag, intoView, game::KeptList::none, {}};
}

void setSceneAndTransits(game::LevelConfig& c, const std::string& scene) {
  c.scene = scene;
  const auto t = transit::levelTransits(scene);
  c.loadScene = std::string(t.load);
  c.reloadScene = std::string(t.reload);
  c.returnScene = std::string(t.toMap);
}

void sharedDocumentCollect(game::LevelConfig& c, int level, const std::string& prefix, bool challenge) {
  const auto in = challenge ? CollectSpec::Kind::outOfPlay : CollectSpec::Kind::heart;
  c.collect = {{1, in, "cheart", ""}, {2, in, "cheart2", ""}};
  const std::string lv = "lv" + std::to_string(level);
  for (int k = 1; k <= 3; ++k) {
    const auto n = std::to_string(k);
    const std::size_t silver = 2 + static_cast<std::size_t>(k);
    if (challenge)
      c.collect.push_back({silver, CollectSpec::Kind::outOfPlay, "", ""});
    else
      c.collect.push_back({silver, CollectSpec::Kind::coin, prefix + "silver" + n, lv + "s" + n});
  }
  for (int k = 1; k <= 3; ++k) {
    const auto n = std::to_string(k);
    const std::size_t gold = 5 + static_cast<std::size_t>(k);
    if (challenge)
      c.collect.push_back({gold, CollectSpec::Kind::coin, prefix + "gold" + n, lv + "g" + n});
    else
      c.collect.push_back({gold, CollectSpec::Kind::outOfPlay, "", ""});
  }
  const std::size_t first = challenge ? 24 : 21;
  for (std::size_t i = 0; i < 3; ++i) c.buttons.coinMarks[i] = first + i;
  c.buttons.spares = {12, 14, 16};
  for (std::size_t i = 0; i < 3; ++i) c.buttons.spares.push_back((challenge ? 21 : 24) + i);
}

void addCoinRules(std::vector<game::ContactRule>& rules, const std::vector<CollectSpec>& collect) {
  for (const auto& coin : collect)
    if (coin.kind == CollectSpec::Kind::coin) rules.push_back(game::coinRule(coin));
}

void addHeartRules(std::vector<game::ContactRule>& rules, const std::vector<CollectSpec>& collect) {
  for (const auto& heart : collect)
    if (heart.kind == CollectSpec::Kind::heart) rules.push_back(game::heartRule(heart));
}

void addCoins(game::LevelConfig& c, const std::string& name, const std::string& key) {
  for (int k = 1; k <= 3; ++k) {
    const auto n = std::to_string(k);
    c.collect.push_back({static_cast<std::size_t>(2 + k), game::CollectSpec::Kind::coin, name + n, key + n});
  }
}

}  // namespace levels
