#pragma once
// What the levels' configurations write alike.
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/contact_rules.h"
#include "runtime/level_config.h"

namespace levels {

// A roster step of a tag list, into the view unless said otherwise.
game::RosterStep tagStep(game::SpriteTag tag, bool intoView = true, std::vector<game::RoleWriter> roles = {},
                         game::KeptList keep = game::KeptList::none);
// One of the build's special steps (buttons, collectibles, balls, enemies, player, parallax).
game::RosterStep specialStep(game::RosterStep::Kind kind, game::SpriteTag tag, bool intoView = true);

// The scene's name and its load, reload and return transits.
void setSceneAndTransits(game::LevelConfig& c, const std::string& scene);

// The collectibles of a document both variants share: COLLECT 1 the heart, 2 the extra heart
// (where `hearts` is 2), then three silver coins and three gold ones (named "<prefix>silverK"
// and "<prefix>goldK", keyed lvNsK and lvNgK). The normal variant takes the silver coins and
// the hearts, the twin the gold coins, its marks at BUTTON 24 to 26; each leaves the other's
// out of play and their marks among the spares.
void sharedDocumentCollect(game::LevelConfig& c, int level, const std::string& prefix, bool challenge, int hearts = 2);

// The number of the spot after the game's own 22 that launches the scene: the row of
// map/later_spots.h whose load scene, in either mode, is the scene's load transit. 0 where no
// row does, so that the level's keys name no spot and the suite says which.
int spotOf(const std::string& scene);

// Three coins at COLLECT `first` to `first` + 2 (3 to 5 by default), named "<prefix><metal>K"
// and keyed lv<level><metal's initial>K, appended to `collect`.
void addThreeCoins(game::LevelConfig& c, int level, const std::string& prefix, const std::string& metal,
                   std::size_t first = 3);

// The rules of the coins, and of the hearts, of `collect`, in COLLECT order, added to a level's
// own rule list where its order puts them.
void addCoinRules(std::vector<game::ContactRule>& rules, const std::vector<game::CollectSpec>& collect);
void addHeartRules(std::vector<game::ContactRule>& rules, const std::vector<game::CollectSpec>& collect);

}  // namespace levels
