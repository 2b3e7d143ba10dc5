/*
 * Collects the level configurations in one list and registers a scene for each. On the way a
 * config is checked against the tables it depends on: the transit rows, the save-key catalogue and
 * the map's spots. The check functions return text and change nothing; registerLevelScene() logs
 * what they find and registers the scene whatever they report. The transit check goes first,
 * because the coin check finds the level's spot through its load scene.
 */
#include "levels/register_levels.h"

#include <algorithm>

#include "engine/core/log.h"
#include "map/map_tables.h"
#include "transit/transit_table.h"
#include "runtime/features/story_hook.h"
#include "runtime/save_keys.h"

#include "levels/constr/constr_level.h"
#include "levels/dt1/dt1_level.h"
#include "levels/constr2/constr2_level.h"
#include "levels/dt2/dt2_level.h"
#include "levels/dt2/dt2chall_level.h"
#include "levels/levelJump1swrFx/swr1_level.h"
#include "levels/levelJump2l2/swr2_level.h"
#include "levels/levelJump2spc1fx/spc1_level.h"
#include "levels/levelJump6spc5/spc5_level.h"
#include "levels/levelJump4spc3ao1/spc3_level.h"
#include "levels/levelJump5spc4/spc4_level.h"
#include "levels/dt3/dt3_level.h"
#include "levels/dt4/dt4_level.h"
#include "levels/dt4/dt4challenge_level.h"
#include "levels/mallp1/mallp1_level.h"
#include "levels/sky1/sky1_level.h"
#include "levels/mallp2/mallp2_level.h"
#include "levels/levelJump7spc0con/spc0_level.h"
#include "levels/levelJump3spc2/spc2_level.h"
#include "levels/sky2/sky2_level.h"
#include "levels/spc6spc/spc6spc_level.h"
#include "levels/urb1/urb1_level.h"
#include "levels/urb2/urb2_level.h"
#include "levels/urb4/urb4_level.h"
#include "levels/spc7f/spc7f_level.h"
#include "levels/urb3/urb3_level.h"

namespace levels {

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. The list order is the order in which scenes are registered and their log lines appear.
const std::vector<std::shared_ptr<const game::LevelConfig>>& allLevelConfigs() {
  static const std::vector<std::shared_ptr<const game::LevelConfig>> configs = {
      urb1Config(),
      urb1ChalConfig(),
      urb2Config(),
      urb2ChalConfig(),
      mallp1Config(),
      mallp1ChalConfig(),
      mallp2Config(),
      mallp2ChalConfig(),
      urb4Config(),
      urb4ChallConfig(),
      urb3Config(),
      urb3ChalConfig(),
      dt1Config(),
      dt1challengeConfig(),
      dt2Config(),
      dt2challConfig(),
      constrConfig(),
      constr1ChallengeConfig(),
      constr2Config(),
      constr2ChalConfig(),
      swr1Config(),
      swr1ChalConfig(),
      swr2Config(),
      swr2ChalConfig(),
      dt3Config(),
      dt3challengeConfig(),
      dt4Config(),
      dt4challengeConfig(),
      sky2Config(),
      sky2ChalConfig(),
      spc1Config(),
      spc1ChalConfig(),
      sky1Config(),
      sky1ChalConfig(),
      spc0Config(),
      spc0ChalConfig(),
      spc5Config(),
      spc5ChalConfig(),
      spc3Config(),
      spc3ChalConfig(),
      spc4Config(),
      spc4ChallengeConfig(),
      spc6spcConfig(),
      spc2Config(),
      spc2ChalConfig(),
      spc7fConfig(),
      spc7f2Config(),
  };
  return configs;
}

void registerLevelScenes(engine::SceneManager& scenes) {
  for (const auto& config : allLevelConfigs()) registerLevelScene(scenes, config);
}

void registerLevelScene(engine::SceneManager& scenes, std::shared_ptr<const game::LevelConfig> config) {
  const std::string missing = missingTransits(*config);
  if (!missing.empty()) {
    // Its spot, and so its coins' keys, are found by its load row: what they would say follows from this.
    engine::logLine("level " + config->scene + ": " + missing);
  } else {
    for (const auto& key : keysOutsideTheCatalogue(*config))
      engine::logLine("level " + config->scene + ": " + key + " is not in the save-key catalogue; nothing saves it");
    for (const auto& coin : coinsKeyedForAnotherSpot(*config)) engine::logLine("level " + config->scene + ": " + coin);
  }
  // The lambda holds its own shared_ptr, so the config lives as long as the scene can still be
  // made; each call builds a new LevelScene from it.
  scenes.registerScene(config->scene, [config](engine::Engine& e) { return std::make_unique<game::LevelScene>(e, config); });
}

std::vector<std::string> keysOutsideTheCatalogue(const game::LevelConfig& c) {
  std::vector<std::string> out;
  auto check = [&out](const std::string& key, const std::string& what) {
    // An empty key means there is nothing to save, so it is passed over and not reported.
    if (!key.empty() && !game::findSaveKey(key)) out.push_back("the key \"" + key + "\" of " + what);
  };
  for (const auto& k : c.collect) {
    // Whatever is not a mark is labelled a coin, hearts too; a heart with an empty key, as in
    // mallp2, never gets a line.
    const std::string what = (k.kind == game::CollectSpec::Kind::markFromKey ? "mark " : "coin ") + k.myName;
    check(k.saveKey, what);
    for (const auto& further : k.furtherKeys) check(further, what);
  }
  check(c.revealKey, "revealKey");
  check(c.guardKey, "guardKey");
  for (const auto& k : c.saveKeys) check(k.key, "saveKeys");
  for (const auto& k : game::storyHookKeys(c.storyHook)) check(k.key, "storyHook");
  return out;
}

std::string missingTransits(const game::LevelConfig& c) {
  std::string rows;
  // The list holds pointers, so the scene names are not copied. An empty name counts as missing
  // without a lookup. With load and return absent, rows becomes "load, return".
  for (const auto& [scene, kind] : {std::pair{&c.loadScene, "load"}, {&c.reloadScene, "reload"}, {&c.returnScene, "return"}})
    if (scene->empty() || !transit::findTransit(*scene)) rows += std::string(rows.empty() ? "" : ", ") + kind;
  if (rows.empty()) return "";
  return "the transit table has no " + rows + " row for it (transit/transit_table.cpp: " + c.scene + "load, " +
         c.scene + "reload, " + c.scene + "return), so nothing enters or leaves it and its spot cannot be found";
}

std::vector<std::string> coinsKeyedForAnotherSpot(const game::LevelConfig& c) {
  const worldmap::LaunchRow* launch = nullptr;
  // There is no break, so if several rows share the load scene, the last one counts. An empty
  // loadScene matches nothing.
  for (const auto& r : worldmap::launchTable())
    if (!c.loadScene.empty() && r.loadScene == c.loadScene) launch = &r;
  const worldmap::SensorRow* own = launch ? worldmap::spotSensor(launch->spot) : nullptr;
  if (!own) return {};  // not launched from the map (a level's second part): no marks of its own
  // The mode is taken from the launch row, not from the config: a challenge row compares with the
  // gold keys, another with the silver.
  const auto& keys = launch->challenge ? own->gold : own->silver;
  // A spot that shows no marks (the bridge top) keeps no coins of its own to hold a key to.
  if (std::all_of(keys.begin(), keys.end(), [](const std::string& k) { return k.empty(); })) return {};
  auto listed = [](const std::array<std::string, 3>& in, const std::string& key) {
    return std::find(in.begin(), in.end(), key) != in.end();
  };
  std::vector<std::string> out;
  for (const auto& k : c.collect) {
    if (k.kind != game::CollectSpec::Kind::coin || k.saveKey.empty() || listed(keys, k.saveKey)) continue;
    std::string whose;
    // Searches the other spots, in both modes. A gold key of the level's own spot used in its
    // normal mode is still reported, but without a spot named. If several spots list the key, the
    // last one is named.
    for (const auto& r : worldmap::sensorTable())
      if (r.spot != launch->spot && (listed(r.silver, k.saveKey) || listed(r.gold, k.saveKey)))
        whose = ", a key of spot " + std::to_string(r.spot);
    std::string shown;
    for (const auto& key : keys)
      if (!key.empty()) shown += (shown.empty() ? "" : ", ") + key;
    // With marks a, b and c on spot 3 and coin x saving d, a key of spot 5, the line starts: coin
    // x saves "d", a key of spot 5, not one of its own spot 3's marks (a, b, c).
    out.push_back("coin " + k.myName + " saves \"" + k.saveKey + "\"" + whose + ", not one of its own spot " +
                  std::to_string(launch->spot) + "'s marks (" + (shown.empty() ? "none" : shown) +
                  "): key it by its spot (levels::spotOf)");
  }
  return out;
}

}  // namespace levels
